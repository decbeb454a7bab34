/*
 * Builds the rows of the payment and collection analysis from one grouped result and a query of
 * the accounts of each kind. The constructor declares the fields of the row table and the totals
 * table and sets the row colours. satirlariDoldur reads the groups once per side into maps by
 * account and by kind, then writes the rows of kinds 1 to 4. BLKODU tells the rows apart: the
 * kind's number on a heading, 0 on the rows below it. The colouring, toplamaGirer and the search
 * for the heading depend on that.
 */
#include "app/lists/f_odmtahanalizif.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/listfill.h"
#include "app/lists/analysisstatements.h"
#include "app/lists/listcommon.h"

#include "library/grid/kvrxdbgrid.h"
#include "platform/data/field.h"
#include "platform/data/query.h"

#include "ui_f_odmtahanalizif.h"

#include <array>
#include <map>

namespace zv::lists {

namespace {

using data::FieldType;

// Written 0xRRGGBB for QColor::fromRgb; the column colours go through gridRengi instead, which
// swaps red and blue.
constexpr unsigned kBaslikRengi = 0xEAF0FF;
constexpr unsigned kSatirRengi = 0xCEDCFF;
constexpr unsigned kSatirYazisi = 0x444444;

// In MemAnaliz this field marks the row's role, while in the HESAP query the same name is the
// account's key.
const QString kBlKodu = QStringLiteral("BLKODU");
const QString kAciklama = QStringLiteral("ACIKLAMA");

// The number columns, in the order of the statement's TURU 1 to 4.
const char* const kDegerler[] = {"SAYI_TAHSILAT", "SAYI_ODEME", "TUTAR_TAHSILAT", "TUTAR_ODEME"};

QString ad(const char* metin)
{
    return QString::fromUtf8(metin);
}

// With `satirlar` false the table gets only the four number fields, as the totals have neither key
// nor description.
void alanlariTanimla(data::MemTable& tablo, bool satirlar)
{
    if (satirlar) {
        tablo.addField(kBlKodu, FieldType::Integer);
        tablo.addField(kAciklama, FieldType::String, 250).setDisplayLabel(QStringLiteral("Açıklama"));
    }
    tablo.addField(QStringLiteral("TUTAR_TAHSILAT"), FieldType::Float)
        .setDisplayLabel(QStringLiteral("Tahsilat Tutarı"));
    tablo.addField(QStringLiteral("TUTAR_ODEME"), FieldType::Float).setDisplayLabel(QStringLiteral("Ödeme Tutarı"));
    adetAlani(tablo, QStringLiteral("SAYI_TAHSILAT"), QStringLiteral("Tah. İşl. Sayısı"));
    adetAlani(tablo, QStringLiteral("SAYI_ODEME"), QStringLiteral("Ödm. İşl. Sayısı"));
}

// The columns stand in another order than kDegerler, which does no harm because values are reached
// by field name.
grid::GridColumns kolonlar(bool aciklamaIle, int renk)
{
    grid::GridColumns out;
    if (aciklamaIle)
        out << kolon(kAciklama, QStringLiteral("Açıklama"), 300, -1, renk);
    out << kolon(QStringLiteral("SAYI_TAHSILAT"), QStringLiteral("Tah. İşl. Sayısı"), 100, -1, renk)
        << kolon(QStringLiteral("TUTAR_TAHSILAT"), QStringLiteral("Tahsilat Tutarı"), 100, -1, renk)
        << kolon(QStringLiteral("SAYI_ODEME"), QStringLiteral("Ödm. İşl. Sayısı"), 100, -1, renk)
        << kolon(QStringLiteral("TUTAR_ODEME"), QStringLiteral("Ödeme Tutarı"), 100, -1, renk);
    return out;
}

} // namespace

TF_OdmTahAnaliziF::TF_OdmTahAnaliziF(QWidget* parent)
    : TAnalizFormu(parent)
    , ui(std::make_unique<Ui::TF_OdmTahAnaliziF>())
{
    // ASRXDBGrid1() finds the grid by its object name, so setupUi has to come first.
    ui->setupUi(this);
    alanlariTanimla(MemAnaliz, true);
    alanlariTanimla(MemAnalizTop, false);
    analiziKur(kolonlar(true, -1), kolonlar(false, kAnalizToplamRengi));
    TKVRXDBGrid* grid = ASRXDBGrid1();
    grid->setOnGetCellParams([grid](GridCellParams& hucre) {
        const QVariant kod = grid->valueAt(hucre.row, kBlKodu);
        // A missing or empty key reads as an ordinary row, not as a heading.
        const bool baslik = kod.isValid() && kod.toInt() != 0;
        if (!baslik) {
            hucre.font.setBold(false);
            if (!hucre.highlight)
                hucre.textColour = QColor::fromRgb(kSatirYazisi);
        }
        // Highlighted cells keep the grid's colours; only the bold type is taken off their
        // ordinary rows above.
        if (!hucre.highlight)
            hucre.background = QColor::fromRgb(baslik ? kBaslikRengi : kSatirRengi);
    });
}

// Defined here, where the Ui class is complete, because unique_ptr cannot delete the type the
// header only declares.
TF_OdmTahAnaliziF::~TF_OdmTahAnaliziF() = default;

QStringList TF_OdmTahAnaliziF::gizlemeAlanlari() const
{
    return {QStringLiteral("TUTAR_TAHSILAT"), QStringLiteral("TUTAR_ODEME")};
}

QStringList TF_OdmTahAnaliziF::toplamAlanlari() const
{
    return {QStringLiteral("TUTAR_TAHSILAT"), QStringLiteral("TUTAR_ODEME"), QStringLiteral("SAYI_TAHSILAT"),
            QStringLiteral("SAYI_ODEME")};
}

bool TF_OdmTahAnaliziF::toplamaGirer(const data::DataSet& satir) const
{
    // The headings already hold their kind's sums.
    return sayiDegeri(satir, kBlKodu) == 0;
}

namespace {

// One side's count and sum of a row; a row without transactions counts 0 and
// has no sum, as the statement per row gives them.
struct Taraf
{
    QVariant sayi = QVariant::fromValue(0);
    // Stays empty until a group brings an amount. Groups of (2, 150.0) and (1, empty) give a count
    // of 3 and a sum of 150.0.
    QVariant tutar;

    // Adds a group's count and sum; an empty sum adds nothing, as SUM skips
    // empty amounts.
    void ekle(const QVariant& grupSayisi, const QVariant& grupTutari)
    {
        sayi = sayi.toLongLong() + grupSayisi.toLongLong();
        if (!grupTutari.isNull())
            tutar = tutar.toDouble() + grupTutari.toDouble();
    }
};

// The rows of one side (collected or paid) by account key, and by kind for
// the transactions that name no account.
struct TarafSonuclari
{
    // A group is added to one of the two maps at most, so no transaction counts in both an
    // account's row and the kind's row without an account.
    std::map<app::KayitKodu, Taraf> hesaplar;
    std::map<int, Taraf> tipler;
};

// One side's rows from the statement's groups: the groups with transactions
// of the side added up by the side's account, or by its kind when they name
// no account.
TarafSonuclari tarafOku(const SonucTablosu& sonuc, const QString& taraf)
{
    // The side's name builds the column names: "TAHSILAT" gives SAYI_TAHSILAT, TUTAR_TAHSILAT,
    // TAHSILAT_HESABI and TAHSILAT_TIPI.
    const QString sayiAlani = QStringLiteral("SAYI_") + taraf;
    const QString tutarAlani = QStringLiteral("TUTAR_") + taraf;
    const QString hesapAlani = taraf + QStringLiteral("_HESABI");
    const QString tipAlani = taraf + QStringLiteral("_TIPI");
    TarafSonuclari out;
    for (const QVector<QVariant>& satir : sonuc.satirlar) {
        const QVariant sayi = sonuc.deger(satir, sayiAlani);
        // A group may hold transactions of the other side only; an empty count also reads as 0 and
        // is skipped.
        if (sayi.toLongLong() == 0)
            continue;
        const QVariant tutar = sonuc.deger(satir, tutarAlani);
        const QVariant hesap = sonuc.deger(satir, hesapAlani);
        const QVariant tip = sonuc.deger(satir, tipAlani);
        // The account takes precedence over the kind. Several groups can name the same account, so
        // they are added up; operator[] starts a new key at count 0 without a sum.
        if (!hesap.isNull())
            out.hesaplar[app::kayitKodu(hesap)].ekle(sayi, tutar);
        else if (!tip.isNull())
            out.tipler[tip.toInt()].ekle(sayi, tutar);
    }
    return out;
}

// A key without transactions gives a default Taraf, count 0 and no sum, and leaves the map
// unchanged.
template <class Anahtar>
Taraf bul(const std::map<Anahtar, Taraf>& satirlar, Anahtar anahtar)
{
    const auto satir = satirlar.find(anahtar);
    return satir == satirlar.end() ? Taraf{} : satir->second;
}

} // namespace

// The statement has to bring the columns of both sides, since satirlariDoldur reads both from the
// first result.
QStringList TF_OdmTahAnaliziF::analizSorgulari(const QString& filtre) const
{
    // Both sides of every row in one pass over the range.
    return {odmTahGrupSorgusu(filtre)};
}

void TF_OdmTahAnaliziF::satirlariDoldur(const std::vector<SonucTablosu>& sonuclar)
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    const TarafSonuclari tahsilat = tarafOku(sonuclar.at(0), QStringLiteral("TAHSILAT"));
    const TarafSonuclari odeme = tarafOku(sonuclar.at(0), QStringLiteral("ODEME"));
    for (int tip = 1; tip <= 4; ++tip) {
        MemAnaliz.append();
        // The heading goes in before its rows to stand above them, and gets its sums only once
        // they are known.
        MemAnaliz.fieldByName(kBlKodu).setValue(tip);
        MemAnaliz.fieldByName(kAciklama).setValue(tipBasligi(tip));
        MemAnaliz.post();

        // Starts at zero for each kind and follows the order of kDegerler, as `degerler` below
        // must too.
        std::array<double, 4> toplam{};
        const auto satirEkle = [&](const QString& metin, const Taraf& tah, const Taraf& odm) {
            MemAnaliz.append();
            MemAnaliz.fieldByName(kBlKodu).setValue(0);
            MemAnaliz.fieldByName(kAciklama).setValue(metin);
            const QVariant degerler[] = {tah.sayi, odm.sayi, tah.tutar, odm.tutar};
            for (int i = 0; i < 4; ++i) {
                degerKopyala(MemAnaliz, ad(kDegerler[i]), degerler[i]);
                // Read back from the row so that an empty sum adds 0.
                toplam[i] += sayiDegeri(MemAnaliz, ad(kDegerler[i]));
            }
            MemAnaliz.post();
        };
        // Lists every account of the kind, so one without transactions still gets a row with count
        // 0.
        const std::unique_ptr<data::Query> hesaplar = forms::YeniSorgu(
            QStringLiteral("SELECT * FROM HESAP WHERE HESAP.TIP=%1 ORDER BY TANIM").arg(tip), tr, true);
        for (; !hesaplar->eof(); hesaplar->next()) {
            const app::KayitKodu hesap = app::kayitKodu(hesaplar->fieldByName(kBlKodu).value());
            satirEkle(hesapBasligi(hesaplar->fieldByName(QStringLiteral("TANIM")).asString()),
                      bul(tahsilat.hesaplar, hesap), bul(odeme.hesaplar, hesap));
        }
        // Written for each kind, even when no transaction lacks an account.
        satirEkle(belirtilmemisBasligi(tip), bul(tahsilat.tipler, tip), bul(odeme.tipler, tip));

        // Goes back from the last row to the heading. Only the heading holds `tip`, as the rows
        // below it hold 0.
        if (MemAnaliz.locate(kBlKodu, tip)) {
            MemAnaliz.edit();
            for (int i = 0; i < 4; ++i) {
                data::Field& f = MemAnaliz.fieldByName(ad(kDegerler[i]));
                // The sums are kept as doubles, so counts are rounded back to whole numbers: rows
                // with 3, 2 and 1 make 6.0, stored as 6.
                if (f.dataType() == FieldType::Float)
                    f.setValue(toplam[i]);
                else
                    f.setValue(qRound(toplam[i]));
            }
            MemAnaliz.post();
        }
    }
}

} // namespace zv::lists
