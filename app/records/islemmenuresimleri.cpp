#include "app/records/islemmenuresimleri.h"

#include "platform/image/jpeg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zv::records {

namespace {

QPixmap bosResim(int kenar)
{
    QPixmap resim(kenar, kenar);
    resim.fill(Qt::transparent);
    return resim;
}

QPixmap kutuResmi(const QColor& ust, const QColor& alt, const QColor& kenarRengi)
{
    constexpr int kKenar = 256;
    QPixmap resim = bosResim(kKenar);
    QPainter boya(&resim);
    boya.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gecis(0, 0, 0, kKenar);
    gecis.setColorAt(0, ust);
    gecis.setColorAt(1, alt);
    boya.setBrush(gecis);
    boya.setPen(QPen(kenarRengi, 3));
    boya.drawRoundedRect(QRectF(2, 2, kKenar - 4, kKenar - 4), 18, 18);
    return resim;
}

} // namespace

QPixmap secilmemisKutuResmi()
{
    return kutuResmi(QColor(0xFF, 0xFF, 0xFF), QColor(0xF2, 0xF2, 0xF2), QColor(0xDD, 0xDD, 0xDD));
}

QPixmap seciliKutuResmi()
{
    return kutuResmi(QColor(0xF4, 0xFA, 0xFF), QColor(0xD6, 0xEA, 0xFF), QColor(0x00, 0x73, 0xE6));
}

QPixmap logoCerceveResmi()
{
    constexpr int kKenar = 100;
    QPixmap resim = bosResim(kKenar);
    QPainter boya(&resim);
    boya.setRenderHint(QPainter::Antialiasing);
    QRadialGradient golge(kKenar / 2.0, kKenar / 2.0, kKenar / 2.0);
    golge.setColorAt(0.80, QColor(0xFF, 0xFF, 0xFF));
    golge.setColorAt(1.00, QColor(0xE4, 0xE4, 0xE4));
    boya.setBrush(golge);
    boya.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 2));
    boya.drawEllipse(QRectF(2, 2, kKenar - 4, kKenar - 4));
    return resim;
}

QPixmap logosuzResim()
{
    constexpr int kKenar = 96;
    QPixmap resim = bosResim(kKenar);
    QPainter boya(&resim);
    boya.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner and a few lines: a receipt with no picture.
    QPainterPath sayfa;
    sayfa.moveTo(24, 12);
    sayfa.lineTo(60, 12);
    sayfa.lineTo(74, 26);
    sayfa.lineTo(74, 84);
    sayfa.lineTo(24, 84);
    sayfa.closeSubpath();
    boya.setBrush(QColor(0xF7, 0xF7, 0xF7));
    boya.setPen(QPen(QColor(0x99, 0x99, 0x99), 2));
    boya.drawPath(sayfa);
    boya.drawLine(QPointF(60, 12), QPointF(60, 26));
    boya.drawLine(QPointF(60, 26), QPointF(74, 26));
    boya.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 3));
    for (int y = 40; y <= 72; y += 10)
        boya.drawLine(QPointF(32, y), QPointF(66, y));
    return resim;
}

QImage islemTuruLogosu(const QByteArray& veri)
{
    if (veri.isEmpty())
        return {};
    if (image::looksLikeJpeg(veri)) {
        QImage resim = image::decodeJpeg(veri);
        if (!resim.isNull())
            return resim;
    }
    return QImage::fromData(veri);
}

} // namespace zv::records
