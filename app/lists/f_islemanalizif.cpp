/*
 * Shows one row per transaction type with its count and eight sums, and prepares a separate table
 * for the totals line. The kKolonlar table drives the setup: the constructor derives the fields of
 * both memory tables and both sets of grid columns from it, and toplamAlanlari the names to total.
 * analizSorgulari supplies one grouped statement; satirlariDoldur expects its result first in the
 * list and joins it in memory with the types read from ISLEMTUR. kSonuclar links the two stages,
 * since it fixes the order in which sums are stored and read back.
 */
#include "app/lists/f_islemanalizif.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/listfill.h"
#include "app/lists/analysisstatements.h"
#include "app/lists/listcommon.h"

#include "platform/data/field.h"
#include "platform/data/query.h"

#include "ui_f_islemanalizif.h"

#include <map>
#include <vector>

namespace zv::lists {

namespace {

using data::FieldType;

constexpr int kBeyaz = 0xFFFFFF;
constexpr int kAcik = 0xECF1FF;
constexpr int kKoyu = 0xD7E2FF;

struct AnalizKolonu
{
    const char* ad;
    const char* baslik;
    int genislik;
    int renk;
};

// The order here is the order of the grid columns. A new sum needs an entry here for its field and
// column, and one in kSonuclar to be filled.
const AnalizKolonu kKolonlar[] = {
    {"ISLEM_TURU", "İşlem Türü", 150, kBeyaz},
    {"SAYI_ISLEM", "Adedi", 60, kBeyaz},
    {"TUTAR_ANA", "İşlem Tutarı", 85, kAcik},
    {"TUTAR_UCRET", "İşlem Ücreti", 85, kAcik},
    {"TUTAR_KOMISYON", "Komisyon", 80, kAcik},
    {"TUTAR_TOPLAM", "Toplam Tutar", 90, kKoyu},
    {"TUTAR_TAHSILEDILDI", "Tahsil Edilmiş", 95, kAcik},
    {"TUTAR_TAHSILEDILMEDI", "Tahsil Edilmemiş", 110, kKoyu},
    {"TUTAR_ODENDI", "Ödenmiş", 80, kAcik},
    {"TUTAR_ODENMEDI", "Ödenmemiş", 90, kKoyu},
};

// Each statement's columns, in order, and the row column each one fills.
const std::pair<const char*, const char*> kSonuclar[] = {
    {"ANA", "TUTAR_ANA"},
    {"UCRET", "TUTAR_UCRET"},
    {"KOMISYON", "TUTAR_KOMISYON"},
    {"TOPLAM", "TUTAR_TOPLAM"},
    {"TAHSILEDILDI", "TUTAR_TAHSILEDILDI"},
    {"TAHSILEDILMEDI", "TUTAR_TAHSILEDILMEDI"},
    {"ODENDI", "TUTAR_ODENDI"},
    {"ODENMEDI", "TUTAR_ODENMEDI"},
};

// Titles such as "İşlem Türü" hold letters outside Latin-1, so the bytes are decoded as UTF-8.
QString ad(const char* metin)
{
    return QString::fromUtf8(metin);
}

// The rows' table takes the type name (turIle true); the totals' table leaves it out and holds
// just the count and the sums.
void alanlariTanimla(data::MemTable& tablo, bool turIle)
{
    for (const AnalizKolonu& k : kKolonlar) {
        const QString isim = ad(k.ad);
        if (isim == QLatin1String("ISLEM_TURU")) {
            if (turIle)
                tablo.addField(isim, FieldType::String, 250).setDisplayLabel(ad(k.baslik));
            continue;
        }
        if (isim == QLatin1String("SAYI_ISLEM"))
            adetAlani(tablo, isim, ad(k.baslik));
        else
            tablo.addField(isim, FieldType::Float).setDisplayLabel(ad(k.baslik));
    }
}

} // namespace

TF_IslemAnaliziF::TF_IslemAnaliziF(QWidget* parent)
    : TAnalizFormu(parent)
    , ui(std::make_unique<Ui::TF_IslemAnaliziF>())
{
    ui->setupUi(this);
    alanlariTanimla(MemAnaliz, true);
    alanlariTanimla(MemAnalizTop, false);
    grid::GridColumns satirlar, toplam;
    for (const AnalizKolonu& k : kKolonlar) {
        satirlar << kolon(ad(k.ad), ad(k.baslik), k.genislik, -1, k.renk);
        // Wrapped in QByteArray to compare the text; two plain char pointers would compare
        // addresses.
        if (QByteArray(k.ad) != "ISLEM_TURU")
            toplam << kolon(ad(k.ad), ad(k.baslik), k.genislik, -1, kAnalizToplamRengi);
    }
    analiziKur(satirlar, toplam);
}

// Defined here, where the Ui class is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TF_IslemAnaliziF::~TF_IslemAnaliziF() = default;

QStringList TF_IslemAnaliziF::gizlemeAlanlari() const
{
    return {QStringLiteral("TUTAR_TOPLAM"), QStringLiteral("TUTAR_TAHSILEDILDI"),
            QStringLiteral("TUTAR_TAHSILEDILMEDI"), QStringLiteral("TUTAR_ODENDI"), QStringLiteral("TUTAR_ODENMEDI")};
}

QStringList TF_IslemAnaliziF::toplamAlanlari() const
{
    QStringList alanlar;
    for (const AnalizKolonu& k : kKolonlar)
        if (QByteArray(k.ad) != "ISLEM_TURU")
            alanlar << ad(k.ad);
    return alanlar;
}

QStringList TF_IslemAnaliziF::analizSorgulari(const QString& filtre) const
{
    return {islemAnaliziGrupSorgusu(filtre)};
}

// Works like a left join from ISLEMTUR: a type without transactions still gets a row with just its
// name, while a group whose key matches no type is not shown.
void TF_IslemAnaliziF::satirlariDoldur(const std::vector<SonucTablosu>& sonuclar)
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    // Every type's count and sums in one pass over the range, by type key.
    std::map<app::KayitKodu, std::vector<QVariant>> gruplar;
    const SonucTablosu& sonuc = sonuclar.at(0);
    for (const QVector<QVariant>& satir : sonuc.satirlar) {
        // Both sides pass their key through kayitKodu, so that the lookup below compares like with
        // like.
        std::vector<QVariant>& degerler = gruplar[app::kayitKodu(sonuc.deger(satir, QStringLiteral("BLITKODU")))];
        degerler.push_back(sonuc.deger(satir, QStringLiteral("SAYI")));
        for (const auto& kolon : kSonuclar)
            degerler.push_back(sonuc.deger(satir, ad(kolon.first)));
    }
    const std::unique_ptr<data::Query> turler =
        forms::YeniSorgu(QStringLiteral("SELECT * FROM ISLEMTUR ORDER BY ISLEM_TANIMI"), tr, true);
    for (; !turler->eof(); turler->next()) {
        MemAnaliz.append();
        MemAnaliz.fieldByName(QStringLiteral("ISLEM_TURU"))
            .setValue(turler->fieldByName(QStringLiteral("ISLEM_TANIMI")).asString());
        const app::KayitKodu tur = app::kayitKodu(turler->fieldByName(QStringLiteral("BLKODU")).value());
        if (const auto grup = gruplar.find(tur); grup != gruplar.end()) {
            const std::vector<QVariant>& degerler = grup->second;
            // A count of zero leaves the field unset.
            if (const int sayi = degerler.front().toInt(); sayi > 0)
                MemAnaliz.fieldByName(QStringLiteral("SAYI_ISLEM")).setValue(sayi);
            // Every sum that is not empty, a negative one too.
            int sira = 1;
            // Position 0 holds the count, so the sums start at 1: ANA is read from 1, UCRET from
            // 2, ODENMEDI from 8.
            for (const auto& sonuc : kSonuclar)
                degerKopyala(MemAnaliz, ad(sonuc.second), degerler.at(sira++));
        }
        MemAnaliz.post();
    }
}

} // namespace zv::lists
