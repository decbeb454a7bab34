#include "library/general/kvgenel.h"

#include "library/general/kvcomponentgenel.h"
#include "platform/image/jpeg.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <stdexcept>

QChar BuyukKarakter(QChar sign)
{
    switch (sign.unicode()) {
    case u'i': return QChar(u'İ');
    case u'ı': return QChar(u'I');
    case u'ç': return QChar(u'Ç');
    case u'ğ': return QChar(u'Ğ');
    case u'ö': return QChar(u'Ö');
    case u'ü': return QChar(u'Ü');
    case u'ş': return QChar(u'Ş');
    case u'\'': return QChar(0);
    default: break;
    }
    if (sign >= u'a' && sign <= u'z')
        return QChar(sign.unicode() - (u'a' - u'A'));
    return sign;
}

QString BuyukHarfCevir(const QString& text)
{
    QString result = text;
    for (QChar& sign : result)
        sign = BuyukKarakter(sign);
    return result;
}

namespace {

QImage readPicture(const QString& fileName, const char* format)
{
    QImageReader reader(fileName, format);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(fileName, reader.errorString()).toStdString());
    return image;
}

} // namespace

void ResimYukle(const QString& fileName, zv::image::JpegImage& image)
{
    const QFileInfo info(fileName);
    if (!info.exists()) {
        BilgiGoster(QStringLiteral("Resim dosyasi bulunamadi."));
        return;
    }
    const QString extension = info.suffix().toLower();
    if (extension == u"bmp") {
        image.assign(readPicture(fileName, "bmp"));
    } else if (extension == u"gif") {
        image.assign(readPicture(fileName, "gif"));
    } else if (extension == u"jpg" || extension == u"jpeg") {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || !image.loadJpeg(file.readAll()))
            throw std::runtime_error(QStringLiteral("%1: JPEG okunamadı").arg(fileName).toStdString());
    } else {
        BilgiGoster(QStringLiteral("Taninmayan resim formati."));
    }
}

void BmpJpegCevir(const QString& sourceFile, const QString& targetFile)
{
    const QFileInfo info(sourceFile);
    if (!info.exists() || QStringLiteral(".") + info.suffix().toLower() != u".bmp")
        return;
    const QByteArray jpeg = zv::image::encodeJpeg(readPicture(sourceFile, "bmp"));
    QFile target(targetFile);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(jpeg) != jpeg.size())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(targetFile, target.errorString()).toStdString());
}

void YaziKatmaniEkle(QImage& picture, int row, const QString& text, const QString& fontName,
                     int fontSize, int opacity)
{
    QImage layer(picture.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QFont font(fontName);
    font.setBold(true);
    font.setPointSize(fontSize);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int x = (layer.width() - metrics.horizontalAdvance(text)) / 2;
        const int baseline = row + metrics.ascent();
        painter.setPen(QColor(0x7F, 0x7F, 0x7F));
        painter.drawText(x + 2, baseline + 2, text);
        painter.setPen(Qt::white);
        painter.drawText(x, baseline, text);
    }
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setOpacity(qBound(0, opacity, 255) / 255.0);
    painter.drawImage(0, 0, layer);
}

void EnterTab(QWidget* form, int& key)
{
    key = 0;
    QWidget* active = form ? form->focusWidget() : QApplication::focusWidget();
    if (!active)
        return;
    // Posted, as a key press would arrive; Qt takes ownership of the event.
    QApplication::postEvent(active, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}
