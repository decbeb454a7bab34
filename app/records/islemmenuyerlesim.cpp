#include "app/records/islemmenuyerlesim.h"

#include <array>

namespace zv::records {

namespace {

constexpr std::array<KutuOlculeri, 3> kOlculer{{
    {10, 140, 100, 75, 8, 20, 15},
    {16, 180, 115, 85, 10, 35, 22},
    {20, 256, 128, 96, 12, 50, 30},
}};

} // namespace

KutuOlculeri kutuOlculeri(int boyut)
{
    if (boyut < 0 || boyut >= int(kOlculer.size()))
        boyut = 0;
    return kOlculer[std::size_t(boyut)];
}

QString siralamaSatiri(int siralama)
{
    switch (siralama) {
    case 0:
        return QStringLiteral("ORDER BY ISLEM_TANIMI");
    case 1:
        return QStringLiteral("ORDER BY UCRET_ORANI,UCRET_TUTARI");
    case 2:
        return QStringLiteral("ORDER BY TAHSILAT_TIPI");
    case 3:
        return QStringLiteral("ORDER BY ODEME_TIPI");
    case 4:
        return QStringLiteral("ORDER BY BLKODU");
    default:
        return {};
    }
}

QPoint KutuIzgarasi::konum(int sira, const KutuOlculeri& olcu) const
{
    if (sutun <= 0)
        return {};
    const int adim = olcu.kenar + olcu.bosluk;
    return {olcu.bosluk + adim * (sira % sutun) + kaydirma, olcu.bosluk + adim * (sira / sutun)};
}

KutuIzgarasi kutuIzgarasi(int genislik, int adet, const KutuOlculeri& olcu)
{
    KutuIzgarasi izgara;
    const int adim = olcu.kenar + olcu.bosluk;
    if (adim <= 0 || adet <= 0 || genislik <= 0)
        return izgara;
    izgara.sutun = genislik / adim;
    if (adet < izgara.sutun)
        izgara.sutun = adet;
    if (izgara.sutun == 0)
        return izgara;
    izgara.satir = adet / izgara.sutun + (adet % izgara.sutun ? 1 : 0);
    izgara.kaydirma = (genislik - adim * izgara.sutun - olcu.bosluk) / 2;
    return izgara;
}

} // namespace zv::records
