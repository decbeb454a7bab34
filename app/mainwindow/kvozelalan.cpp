#include "app/mainwindow/kvozelalan.h"

#include "app/data/recordhelpers.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace zv::mainwindow {

namespace {

const QString kOzelAlan = QStringLiteral("OZELALANTANIM_");

bool aktif(const data::DataSet& veri)
{
    return veri.fieldByName(QStringLiteral("AKTIF")).asString() == QLatin1String("1");
}

// A line of one of the data sets' custom fields.
bool ozelAlanSatiriMi(const QString& satir, const QStringList& veriSetleri)
{
    if (!satir.contains(kOzelAlan))
        return false;
    return std::any_of(veriSetleri.cbegin(), veriSetleri.cend(), [&satir](const QString& veriSeti) {
        return satir.contains(QLatin1Char('[') + veriSeti + QLatin1Char(']'));
    });
}

} // namespace

QString ozelAlanSatiri(const QString& grupKodu, const QString& veriSeti, double alanKodu, const QString& baslik)
{
    return grupKodu + QStringLiteral("||") + veriSeti + QStringLiteral("||") + kOzelAlan + app::anahtarMetni(alanKodu)
        + QLatin1Char('|') + baslik + QStringLiteral("|[") + veriSeti + QLatin1Char(']');
}

void OzelAlanlariEkle(QStringList& alanListesi, const QString& modul, const QStringList& grupKodlari,
                      const QStringList& veriSetleri, data::DataSet& grupQ, data::DataSet& alanQ)
{
    QStringList kopya = alanListesi;
    kopya.removeIf([&veriSetleri](const QString& satir) { return ozelAlanSatiriMi(satir, veriSetleri); });
    const qsizetype cift = std::min(grupKodlari.size(), veriSetleri.size());
    for (qsizetype i = 0; i < cift; ++i) {
        for (grupQ.first(); !grupQ.eof(); grupQ.next()) {
            if (grupQ.fieldByName(QStringLiteral("MODUL")).asString() != modul || !aktif(grupQ))
                continue;
            const int grup = grupQ.fieldByName(QStringLiteral("BLKODU")).asInteger();
            for (alanQ.first(); !alanQ.eof(); alanQ.next()) {
                if (alanQ.fieldByName(QStringLiteral("BLGRUPKODU")).asInteger() != grup || !aktif(alanQ))
                    continue;
                kopya << ozelAlanSatiri(grupKodlari.at(i), veriSetleri.at(i),
                                        alanQ.fieldByName(QStringLiteral("BLKODU")).asFloat(),
                                        alanQ.fieldByName(QStringLiteral("BASLIK")).asString());
            }
        }
    }
    alanListesi = kopya;
}

} // namespace zv::mainwindow
