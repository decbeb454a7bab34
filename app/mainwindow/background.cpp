#include "app/mainwindow/background.h"

#include "app/program/caption.h"

#include <QEvent>
#include <QFont>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace zv::mainwindow {

TArkaPlanResmi::TArkaPlanResmi(QMdiArea& alan, QObject* parent)
    : QObject(parent)
    , m_alan(alan)
{
    setObjectName(QStringLiteral("Image1"));
    m_alan.viewport()->installEventFilter(this);
}

namespace {

QImage varsayilanResmiCiz()
{
    constexpr int genislik = 640;
    constexpr int yukseklik = 300;
    QImage resim(genislik, yukseklik, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    QPainter boya(&resim);
    boya.setRenderHint(QPainter::Antialiasing);
    boya.setRenderHint(QPainter::TextAntialiasing);

    QFont ad(QStringLiteral("Tahoma"));
    ad.setBold(true);
    ad.setPixelSize(120);
    QLinearGradient renk(0, 40, 0, 190);
    renk.setColorAt(0.0, QColor(0xC9, 0xDA, 0xF0));
    renk.setColorAt(1.0, QColor(0x9F, 0xBC, 0xE0));
    boya.setFont(ad);
    boya.setPen(QPen(QBrush(renk), 1));
    boya.drawText(QRect(0, 30, genislik, 170), Qt::AlignCenter, program::kProduct);

    QFont uretici(QStringLiteral("Tahoma"));
    uretici.setPixelSize(34);
    uretici.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    boya.setFont(uretici);
    boya.setPen(QColor(0xB4, 0xC8, 0xE4));
    boya.drawText(QRect(0, 200, genislik, 60), Qt::AlignCenter, program::kMaker);
    return resim;
}

} // namespace

QImage TArkaPlanResmi::varsayilanResim()
{
    // Drawn once: the main window sets it when made and again with its
    // arguments.
    static const QImage resim = varsayilanResmiCiz();
    return resim;
}

void TArkaPlanResmi::setResim(const QImage& resim)
{
    m_resim = resim;
    yenile();
}

QRect TArkaPlanResmi::resimAlani(const QSize& alanBoyu) const
{
    if (m_resim.isNull() || alanBoyu.isEmpty())
        return {};
    QSize boy = m_resim.size();
    if (boy.width() > alanBoyu.width() || boy.height() > alanBoyu.height())
        boy.scale(alanBoyu, Qt::KeepAspectRatio);
    return QRect(QPoint((alanBoyu.width() - boy.width()) / 2, (alanBoyu.height() - boy.height()) / 2), boy);
}

bool TArkaPlanResmi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_alan.viewport() && event->type() == QEvent::Resize)
        yenile();
    return QObject::eventFilter(watched, event);
}

void TArkaPlanResmi::yenile()
{
    const QSize boy = m_alan.viewport()->size();
    const QRect yer = resimAlani(boy);
    if (yer.isEmpty()) {
        m_alan.setBackground(Qt::white);
        return;
    }
    // The area's brush is one canvas of the viewport's size, so the picture
    // stays centred instead of being tiled.
    QPixmap tuval(boy);
    tuval.fill(Qt::white);
    QPainter boya(&tuval);
    boya.setRenderHint(QPainter::SmoothPixmapTransform);
    boya.drawImage(yer, m_resim);
    boya.end();
    m_alan.setBackground(QBrush(tuval));
}

} // namespace zv::mainwindow
