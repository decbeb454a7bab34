#include "library/general/kvgenel.h"

#include "library/general/kvcomponentgenel.h"
#include "platform/data/query.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/image/jpeg.h"
#include "platform/text/turkish.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <stdexcept>

namespace zv::general {

QChar BuyukKarakter(QChar sign)
{
    // Searches upper-case both sides, so the apostrophe becomes 0 on both alike.
    return sign == u'\'' ? QChar(0) : zv::text::turkishUpperLetter(sign);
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

void YaziKatmaniEkle(QImage& picture, int row, const QString& text, const QString& fontName, int fontSize, int opacity)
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

namespace {

// Where a clause keyword stands in a line as a word outside quoted text; -1 if not.
qsizetype clausePosition(const QString& line, const QString& keyword)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || !line.mid(i).startsWith(keyword))
            continue;
        const bool wordBefore = i > 0 && (line[i - 1].isLetterOrNumber() || line[i - 1] == u'_');
        const qsizetype end = i + keyword.size();
        const bool wordAfter = end < line.size() && (line[end].isLetterOrNumber() || line[end] == u'_');
        if (!wordBefore && !wordAfter)
            return i;
    }
    return -1;
}

// Cuts the first clause of the keyword from its line, and the line when nothing
// else is left on it. Only the clause goes: a condition that merely holds the
// word in a typed value, or stands before the clause on the same line, stays.
void cutClause(QStringList& lines, const QString& keyword)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype at = clausePosition(lines[i], keyword);
        if (at < 0)
            continue;
        const QString rest = lines[i].left(at);
        if (rest.trimmed().isEmpty())
            lines.removeAt(i);
        else
            lines[i] = rest;
        return;
    }
}

} // namespace

QStringList KayitSayisiSatirlari(const QStringList& selectLines, const QString& table, const QString& field)
{
    QStringList lines = selectLines;
    for (const char* keyword : {"ORDER BY", "GROUP BY", "DESC"})
        cutClause(lines, QString::fromLatin1(keyword));
    const QString head = QStringLiteral("SELECT COUNT(%1) FROM %2").arg(field, table);
    if (lines.isEmpty())
        lines.append(head);
    else
        lines[0] = head;
    return lines;
}

int KayitSayisi(const QStringList& countLines, zv::fb::Transaction& transaction, const SayimCalistirici& runner)
{
    const bool started = !transaction.active();
    int count = -1;
    try {
        if (started)
            transaction.start();
        zv::fb::Statement statement(transaction);
        statement.prepare(countLines.join(QStringLiteral("\r\n")));
        const auto run = [&] {
            statement.execute();
            if (statement.fetch())
                count = statement.value(0).toInt();
        };
        if (runner)
            runner(run);
        else
            run();
    } catch (...) {
        count = -1;
    }
    if (started) {
        try {
            if (transaction.active())
                transaction.commit();
        } catch (...) {
            count = -1;
        }
    }
    return count;
}

int KayitSayisi(const zv::data::SqlDataSet& dataSet, zv::fb::Transaction& transaction, const QString& table,
                const QString& field)
{
    return KayitSayisi(KayitSayisiSatirlari(dataSet.selectLines(), table, field), transaction);
}

std::unique_ptr<zv::data::Query> SorguAc(const QString& sql, zv::fb::Transaction& transaction)
{
    auto query = std::make_unique<zv::data::Query>(transaction);
    query->setSql(sql);
    query->open();
    return query;
}

} // namespace zv::general
