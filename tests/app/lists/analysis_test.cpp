// The two analyses on a seeded database: their statements, the rows, the zero
// rows hidden, negative sums kept, the time of day narrowing the dates, the
// headings and the unassigned rows, and the totals.
#include "app/lists/analysisstatements.h"
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/forms/listfill.h"
#include "app/lists/listcommon.h"
#include "tests/app/lists/liststestsupport.h"
#include "tests/support/fbtestdb.h"

#include "library/filters/kvfiltreedit.h"
#include "platform/core/guard.h"
#include "platform/data/field.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QCheckBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <memory>

namespace zv::lists::test {
namespace {

// A row as text: the label, then each number column with its value
// (empty cells left out).
QString satirMetni(const data::DataSet& d, const QString& etiket, const QStringList& alanlar)
{
    QString metin = d.fieldByName(etiket).asString().trimmed();
    for (const QString& alan : alanlar) {
        const data::Field& f = d.fieldByName(alan);
        if (!f.isNull())
            metin += QLatin1Char(' ') + alan + QLatin1Char('=') + QString::number(f.asFloat());
    }
    return metin;
}

QStringList satirlar(data::DataSet& d, const QString& etiket, const QStringList& alanlar)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << satirMetni(d, etiket, alanlar);
    return out;
}

const QStringList kIslemAlanlari = {"SAYI_ISLEM",           "TUTAR_ANA",    "TUTAR_UCRET",
                                    "TUTAR_KOMISYON",       "TUTAR_TOPLAM", "TUTAR_TAHSILEDILDI",
                                    "TUTAR_TAHSILEDILMEDI", "TUTAR_ODENDI", "TUTAR_ODENMEDI"};
const QStringList kOdmTahAlanlari = {"SAYI_TAHSILAT", "TUTAR_TAHSILAT", "SAYI_ODEME", "TUTAR_ODEME"};

TEST(AnalizSorgulari, EachPartIsFollowedByTheFilterCodes)
{
    const QString filtre = QStringLiteral(" AND ISLEM.TARIH>='1.Mar.2024'");
    const QStringList sorgular = islemAnaliziSorgulari(QStringLiteral("7"), filtre);
    ASSERT_EQ(sorgular.size(), 6);
    EXPECT_EQ(sorgular[0], QStringLiteral("SELECT COUNT(BLKODU) AS SAYI FROM ISLEM WHERE BLITKODU=7\r\n") + filtre);
    EXPECT_EQ(sorgular[5],
              QStringLiteral("SELECT SUM(TUTAR_TOPLAM) AS ODENMEDI FROM ISLEM WHERE BLITKODU=7 AND "
                             "COALESCE(ODENDI,0)=0\r\n")
                  + filtre);
    EXPECT_EQ(islemAnaliziSorgulari(QStringLiteral("7"), {})[0],
              QStringLiteral("SELECT COUNT(BLKODU) AS SAYI FROM ISLEM WHERE BLITKODU=7"));
    const QStringList hesap = hesapSatiriSorgusu(QStringLiteral("5"), filtre).split(QStringLiteral("\r\n"));
    ASSERT_EQ(hesap.size(), 8);
    EXPECT_EQ(
        hesap[0],
        QStringLiteral("SELECT 1 TURU, COUNT(BLKODU) FROM ISLEM WHERE TAHSIL_EDILDI=1 AND TAHSILAT_HESABI_BLKODU=5"));
    EXPECT_EQ(hesap[1], filtre);
    EXPECT_EQ(hesap[6],
              QStringLiteral(
                  "UNION ALL SELECT 4 TURU, SUM(TUTAR_TOPLAM) FROM ISLEM WHERE ODENDI=1 AND ODEME_HESABI_BLKODU=5"));
    EXPECT_EQ(belirtilmemisSatirSorgusu(3, {}).split(QStringLiteral("\r\n"))[1],
              QStringLiteral("UNION ALL SELECT 2 TURU, COUNT(BLKODU) FROM ISLEM WHERE ODENDI=1 AND ODEME_HESABI_BLKODU "
                             "IS NULL AND ODEME_TIPI=3"));
    EXPECT_EQ(tipBasligi(3), QStringLiteral(" \u2022 POS İşlemleri"));
    EXPECT_EQ(belirtilmemisBasligi(4), QStringLiteral("          Kredi Kartı Belirtilmemiş Kayıtlar"));
}

template <class Form>
class AnalizTest : public ListsFixture
{
public:
    AnalizTest()
    {
        form = std::make_unique<Form>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->WMDefaultAyarYukle();
    }
    ~AnalizTest() override { form.reset(); }

    // Filters as "Filtrele" does and waits for the worker's rows.
    void filtrele()
    {
        form->Filtrele();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->analizSuruyor(); }, 60000)) << "the analysis never ended";
    }

    void aralik(QDate bas, QDate son, double basSaat = TKvTimeEdit::emptyTime, double sonSaat = TKvTimeEdit::emptyTime)
    {
        form->DateTARIH1()->setFilterDate(bas);
        form->DateTARIH2()->setFilterDate(son);
        form->TimeSAAT1()->setTime(basSaat);
        form->TimeSAAT2()->setTime(sonSaat);
    }

    // A TELEFON transaction of 0,00 on 5 March 2024, paid through the card
    // account KART: a count without an amount.
    void sifirTutarliIslem()
    {
        this->islem("8, 3, '2024-03-05', '11:00', 'M011', 'VELİ', 'T600', 'F8', 0, 0, 0, 0, 0, NULL, NULL, 1, 4, 4, 0");
    }

    std::unique_ptr<Form> form;
};

using IslemAnaliziTest = AnalizTest<TF_IslemAnaliziF>;
using OdmTahAnaliziTest = AnalizTest<TF_OdmTahAnaliziF>;

TEST_F(IslemAnaliziTest, TypesWithCountsSumsAndSplitsNegativeSumsKept)
{
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), kIslemAlanlari),
              (QStringList{
                  "BAĞIŞ SAYI_ISLEM=1 TUTAR_ANA=50 TUTAR_TOPLAM=50 TUTAR_TAHSILEDILDI=50 TUTAR_ODENDI=50",
                  "FATURA SAYI_ISLEM=5 TUTAR_ANA=630 TUTAR_UCRET=10 TUTAR_KOMISYON=1 TUTAR_TOPLAM=641 "
                  "TUTAR_TAHSILEDILDI=316 TUTAR_TAHSILEDILMEDI=325 TUTAR_ODENDI=406 TUTAR_ODENMEDI=235",
                  "İADE SAYI_ISLEM=1 TUTAR_ANA=-40 TUTAR_TOPLAM=-40 TUTAR_TAHSILEDILDI=-40 TUTAR_ODENDI=-40",
              }));
    form->MemAnalizTop.first();
    EXPECT_EQ(satirMetni(form->MemAnalizTop, QStringLiteral("TUTAR_ANA"), kIslemAlanlari),
              QStringLiteral("640 SAYI_ISLEM=7 TUTAR_ANA=640 TUTAR_UCRET=10 TUTAR_KOMISYON=1 TUTAR_TOPLAM=651 "
                             "TUTAR_TAHSILEDILDI=326 TUTAR_TAHSILEDILMEDI=325 TUTAR_ODENDI=416 TUTAR_ODENMEDI=235"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("3"));
    // The counts show as pieces.
    EXPECT_EQ(form->MemAnalizTop.fieldByName(QStringLiteral("SAYI_ISLEM")).displayText(), QStringLiteral("7 Adet"));
    ASSERT_TRUE(form->MemAnaliz.locate(QStringLiteral("ISLEM_TURU"), QStringLiteral("FATURA")));
    EXPECT_EQ(form->MemAnaliz.fieldByName(QStringLiteral("SAYI_ISLEM")).displayText(), QStringLiteral("5 Adet"));

    // Unticked, the type without transactions shows with its name only.
    form->CheckSIFIR()->click();
    EXPECT_EQ(form->MemAnaliz.recordCount(), 4);
    form->MemAnaliz.last();
    EXPECT_EQ(satirMetni(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), kIslemAlanlari), QStringLiteral("TELEFON"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("4"));
    form->MemAnalizTop.first();
    EXPECT_DOUBLE_EQ(sayiDegeri(form->MemAnalizTop, QStringLiteral("TUTAR_TOPLAM")), 651);
}

TEST_F(IslemAnaliziTest, ARowWithACountButNoAmountIsHiddenAndLeftOutOfTheTotals)
{
    sifirTutarliIslem();
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), {QStringLiteral("SAYI_ISLEM")}),
              (QStringList{"BAĞIŞ SAYI_ISLEM=1", "FATURA SAYI_ISLEM=5", "İADE SAYI_ISLEM=1"}));
    form->MemAnalizTop.first();
    EXPECT_EQ(form->MemAnalizTop.fieldByName(QStringLiteral("SAYI_ISLEM")).displayText(), QStringLiteral("7 Adet"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("3"));

    // Unticked, it shows with its count and is added up.
    form->CheckSIFIR()->click();
    ASSERT_TRUE(form->MemAnaliz.locate(QStringLiteral("ISLEM_TURU"), QStringLiteral("TELEFON")));
    EXPECT_EQ(satirMetni(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), kIslemAlanlari),
              QStringLiteral("TELEFON SAYI_ISLEM=1"));
    form->MemAnalizTop.first();
    EXPECT_EQ(form->MemAnalizTop.fieldByName(QStringLiteral("SAYI_ISLEM")).displayText(), QStringLiteral("8 Adet"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("4"));
}

TEST_F(IslemAnaliziTest, TheDateRangeIncludesBothDaysAndTheTimeNarrowsIt)
{
    aralik(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(islemAnaliziSorgulari(QStringLiteral("1"), form->filtreKodu())[0],
              QStringLiteral("SELECT COUNT(BLKODU) AS SAYI FROM ISLEM WHERE BLITKODU=1\r\n AND "
                             "ISLEM.TARIH>='1.Mar.2024'\r\n AND ISLEM.TARIH<='31.Mar.2024'"));
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), {QStringLiteral("SAYI_ISLEM")}),
              (QStringList{"BAĞIŞ SAYI_ISLEM=1", "FATURA SAYI_ISLEM=3", "İADE SAYI_ISLEM=1"}));

    // From 15 March 14:30 to 31 March 22:00: the 23:00 transaction of the last
    // day and the morning ones before 15 March fall out.
    aralik(QDate(2024, 3, 15), QDate(2024, 3, 31), (14 * 60 + 30) / 1440.0, 22 / 24.0);
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), {QStringLiteral("SAYI_ISLEM")}),
              QStringList{"FATURA SAYI_ISLEM=2"});

    form->Temizle();
    EXPECT_FALSE(form->DateTARIH1()->filterDate().isValid());
    EXPECT_EQ(form->TimeSAAT1()->time(), TKvTimeEdit::emptyTime);
    EXPECT_TRUE(form->filtreKodu().isEmpty());
}

TEST_F(OdmTahAnaliziTest, KindsAccountsAndUnassignedRowsWithTheirTotals)
{
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ACIKLAMA"), kOdmTahAlanlari),
              (QStringList{
                  "\u2022 Nakit İşlemler SAYI_TAHSILAT=2 TUTAR_TAHSILAT=62 SAYI_ODEME=1 TUTAR_ODEME=50",
                  "KASA SAYI_TAHSILAT=2 TUTAR_TAHSILAT=62 SAYI_ODEME=1 TUTAR_ODEME=50",
                  "\u2022 Banka İşlemler SAYI_ODEME=2 TUTAR_ODEME=62",
                  "BANKA A SAYI_ODEME=2 TUTAR_ODEME=62",
                  "\u2022 POS İşlemleri SAYI_TAHSILAT=2 TUTAR_TAHSILAT=254",
                  "POS A SAYI_TAHSILAT=1 TUTAR_TAHSILAT=204",
                  "POS Hesabı Belirtilmemiş Kayıtlar SAYI_TAHSILAT=1 TUTAR_TAHSILAT=50",
                  "\u2022 Kredi Kartı İşlemleri SAYI_ODEME=1 TUTAR_ODEME=304",
                  "Kredi Kartı Belirtilmemiş Kayıtlar SAYI_ODEME=1 TUTAR_ODEME=304",
              }));
    form->MemAnalizTop.first();
    EXPECT_EQ(satirMetni(form->MemAnalizTop, QStringLiteral("SAYI_TAHSILAT"), kOdmTahAlanlari),
              QStringLiteral("4 SAYI_TAHSILAT=4 TUTAR_TAHSILAT=316 SAYI_ODEME=4 TUTAR_ODEME=416"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("5"));
    EXPECT_EQ(form->MemAnalizTop.fieldByName(QStringLiteral("SAYI_ODEME")).displayText(), QStringLiteral("4 Adet"));

    // The grand totals equal the sums of the four headings.
    std::map<QString, double> basliklar;
    for (form->MemAnaliz.first(); !form->MemAnaliz.eof(); form->MemAnaliz.next())
        if (sayiDegeri(form->MemAnaliz, QStringLiteral("BLKODU")) != 0)
            for (const QString& alan : kOdmTahAlanlari)
                basliklar[alan] += sayiDegeri(form->MemAnaliz, alan);
    for (const QString& alan : kOdmTahAlanlari)
        EXPECT_DOUBLE_EQ(basliklar[alan], sayiDegeri(form->MemAnalizTop, alan)) << alan.toStdString();

    // Unticked: every heading, account and unassigned row: 4 + 4 + 4.
    form->CheckSIFIR()->click();
    EXPECT_EQ(form->MemAnaliz.recordCount(), 12);
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("8"));
}

TEST_F(OdmTahAnaliziTest, AnAccountWithPaymentsOfNoAmountIsHiddenAndLeftOutOfTheTotals)
{
    sifirTutarliIslem();
    aralik(QDate(2024, 3, 1), QDate(2024, 3, 5));
    filtrele();
    // The card heading and the KART row hold a count without an amount.
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ACIKLAMA"), kOdmTahAlanlari),
              (QStringList{
                  "\u2022 Nakit İşlemler SAYI_TAHSILAT=1 TUTAR_TAHSILAT=102",
                  "KASA SAYI_TAHSILAT=1 TUTAR_TAHSILAT=102",
                  "\u2022 Banka İşlemler SAYI_ODEME=1 TUTAR_ODEME=102",
                  "BANKA A SAYI_ODEME=1 TUTAR_ODEME=102",
              }));
    form->MemAnalizTop.first();
    EXPECT_EQ(satirMetni(form->MemAnalizTop, QStringLiteral("SAYI_TAHSILAT"), kOdmTahAlanlari),
              QStringLiteral("1 SAYI_TAHSILAT=1 TUTAR_TAHSILAT=102 SAYI_ODEME=1 TUTAR_ODEME=102"));
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("2"));

    form->CheckSIFIR()->click();
    form->MemAnalizTop.first();
    EXPECT_EQ(form->MemAnalizTop.fieldByName(QStringLiteral("SAYI_ODEME")).displayText(), QStringLiteral("2 Adet"));
}

TEST_F(OdmTahAnaliziTest, NegativeSumsAreShownAndCounted)
{
    aralik(QDate(2024, 3, 10), QDate(2024, 3, 10));
    filtrele();
    EXPECT_EQ(satirlar(form->MemAnaliz, QStringLiteral("ACIKLAMA"), kOdmTahAlanlari),
              (QStringList{
                  "\u2022 Nakit İşlemler SAYI_TAHSILAT=1 TUTAR_TAHSILAT=-40",
                  "KASA SAYI_TAHSILAT=1 TUTAR_TAHSILAT=-40",
                  "\u2022 Banka İşlemler SAYI_ODEME=1 TUTAR_ODEME=-40",
                  "BANKA A SAYI_ODEME=1 TUTAR_ODEME=-40",
              }));
    form->MemAnalizTop.first();
    EXPECT_EQ(satirMetni(form->MemAnalizTop, QStringLiteral("SAYI_TAHSILAT"), kOdmTahAlanlari),
              QStringLiteral("1 SAYI_TAHSILAT=1 TUTAR_TAHSILAT=-40 SAYI_ODEME=1 TUTAR_ODEME=-40"));
}

// Random transactions over the fixture's types and accounts, and some of a type
// or an account that does not exist, with empty flags, kinds and amounts; the
// same every run.
void rastgeleIslemler(ConnectedModule& db, int adet)
{
    std::mt19937 rastgele(33);
    const auto secim = [&](std::initializer_list<const char*> degerler) {
        return QString::fromLatin1(*(degerler.begin() + rastgele() % degerler.size()));
    };
    const auto tutar = [&] {
        return rastgele() % 9 == 0 ? QStringLiteral("NULL")
                                   : QString::number((int(rastgele() % 100000) - 20000) / 100.0, 'f', 2);
    };
    QString blok;
    for (int i = 0; i < adet; ++i) {
        // A block names ISLEM once per statement, up to 255 times.
        if (i % 100 == 0) {
            if (!blok.isEmpty())
                db.execute(blok + QStringLiteral("END"));
            blok = QStringLiteral("EXECUTE BLOCK AS BEGIN ");
        }
        QStringList degerler = {QString::number(100 + i), secim({"1", "1", "2", "4", "5", "NULL"})};
        degerler << QStringLiteral("'%1'").arg(QDate(2024, 2, 20).addDays(int(rastgele() % 60)).toString(Qt::ISODate));
        degerler << QStringLiteral("'%1'").arg(
            QTime(0, 0).addSecs(int(rastgele() % 86400)).toString(QStringLiteral("hh:mm:ss")));
        for (int t = 0; t < 4; ++t)
            degerler << tutar();
        degerler << secim({"1", "1", "0", "NULL"}) << secim({"1", "2", "3", "4", "NULL"})
                 << secim({"1", "2", "3", "4", "99", "NULL", "NULL"});
        degerler << secim({"1", "0", "0", "NULL"}) << secim({"1", "2", "3", "4", "NULL"})
                 << secim({"1", "2", "3", "4", "99", "NULL", "NULL"});
        blok += QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, TUTAR_ANA, TUTAR_UCRET, "
                               "TUTAR_KOMISYON, TUTAR_TOPLAM, TAHSIL_EDILDI, TAHSILAT_TIPI, TAHSILAT_HESABI_BLKODU, "
                               "ODENDI, ODEME_TIPI, ODEME_HESABI_BLKODU) VALUES (")
            + degerler.join(QStringLiteral(", ")) + QStringLiteral("); ");
    }
    db.execute(blok + QStringLiteral("END"));
}

// A value as the test compares it: to a ten-thousandth, which a sum added up in
// another order still gives; a zero as the analysis' rows keep it, empty.
QString deger(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toDouble() == 0 ? QStringLiteral("-")
                                                           : QString::number(v.toDouble(), 'f', 4);
}

QStringList tumSatirlar(data::DataSet& d, const QString& etiket, const QStringList& alanlar)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next()) {
        QString metin = d.fieldByName(etiket).asString().trimmed();
        for (const QString& alan : alanlar)
            metin += QLatin1Char(' ') + deger(d.fieldByName(alan).value());
        out << metin;
    }
    return out;
}

struct Aralik
{
    QDate bas;
    QDate son;
};
const Aralik kAraliklar[] = {
    {{}, {}},
    {QDate(2024, 3, 1), QDate(2024, 3, 31)},
    {QDate(2024, 3, 10), QDate(2024, 3, 10)},
    {QDate(2025, 1, 1), QDate(2025, 1, 31)},
};

// Every type's row as the six statements per type give it.
QStringList islemAnaliziEskiSatirlar(const QString& filtre)
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    QStringList out;
    const auto turler = forms::YeniSorgu(QStringLiteral("SELECT * FROM ISLEMTUR ORDER BY ISLEM_TANIMI"), tr, true);
    for (; !turler->eof(); turler->next()) {
        QString metin = turler->fieldByName(QStringLiteral("ISLEM_TANIMI")).asString();
        const QStringList sorgular =
            islemAnaliziSorgulari(QString::number(turler->fieldByName(QStringLiteral("BLKODU")).asInteger()), filtre);
        for (qsizetype i = 0; i < sorgular.size(); ++i) {
            const auto sorgu = forms::YeniSorgu(sorgular.at(i), tr, true);
            for (int c = 0; c < sorgu->fieldCount(); ++c) {
                const QVariant v = sorgu->field(c).value();
                metin += QLatin1Char(' ') + (i == 0 && v.toInt() == 0 ? QStringLiteral("-") : deger(v));
            }
        }
        out << metin;
    }
    return out;
}

// The rows of the four kinds as the four-part statement per row gives them,
// each heading with its kind's sums.
QStringList odmTahEskiSatirlar(const QString& filtre)
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    QStringList out;
    for (int tip = 1; tip <= 4; ++tip) {
        QStringList satirlar;
        std::array<double, 4> toplam{};
        const auto ekle = [&](const QString& metin, const QString& sql) {
            std::array<QVariant, 4> degerler;
            const auto sorgu = forms::YeniSorgu(sql, tr, true);
            for (; !sorgu->eof(); sorgu->next())
                degerler.at(sorgu->field(0).asInteger() - 1) = sorgu->field(1).value();
            // The form's columns: collected count and sum, paid count and sum.
            QString satir = metin.trimmed();
            for (int i : {0, 2, 1, 3}) {
                satir += QLatin1Char(' ') + deger(degerler.at(i));
                toplam.at(i) += degerler.at(i).toDouble();
            }
            satirlar << satir;
        };
        const auto hesaplar = forms::YeniSorgu(
            QStringLiteral("SELECT * FROM HESAP WHERE HESAP.TIP=%1 ORDER BY TANIM").arg(tip), tr, true);
        for (; !hesaplar->eof(); hesaplar->next())
            ekle(hesaplar->fieldByName(QStringLiteral("TANIM")).asString(),
                 hesapSatiriSorgusu(QString::number(hesaplar->fieldByName(QStringLiteral("BLKODU")).asInteger()),
                                    filtre));
        ekle(belirtilmemisBasligi(tip), belirtilmemisSatirSorgusu(tip, filtre));
        QString baslik = tipBasligi(tip).trimmed();
        for (int i : {0, 2, 1, 3})
            baslik += QLatin1Char(' ') + deger(toplam.at(i));
        out << baslik << satirlar;
    }
    return out;
}

// One statement over the range gives every row and total that the statements
// per type give, on random transactions, at every range.
TEST_F(IslemAnaliziTest, OneGroupedStatementGivesTheRowsOfTheStatementsPerType)
{
    rastgeleIslemler(db, 400);
    form->CheckSIFIR()->setChecked(false);
    for (const Aralik& a : kAraliklar) {
        SCOPED_TRACE(a.bas.toString().toStdString());
        aralik(a.bas, a.son);
        this->filtrele();
        EXPECT_EQ(tumSatirlar(form->MemAnaliz, QStringLiteral("ISLEM_TURU"), kIslemAlanlari),
                  islemAnaliziEskiSatirlar(form->filtreKodu()));
    }
}

TEST_F(OdmTahAnaliziTest, OneGroupedStatementGivesTheRowsOfTheStatementsPerRow)
{
    rastgeleIslemler(db, 400);
    form->CheckSIFIR()->setChecked(false);
    const QStringList alanlar = {"SAYI_TAHSILAT", "TUTAR_TAHSILAT", "SAYI_ODEME", "TUTAR_ODEME"};
    for (const Aralik& a : kAraliklar) {
        SCOPED_TRACE(a.bas.toString().toStdString());
        aralik(a.bas, a.son);
        this->filtrele();
        EXPECT_EQ(tumSatirlar(form->MemAnaliz, QStringLiteral("ACIKLAMA"), alanlar),
                  odmTahEskiSatirlar(form->filtreKodu()));
    }
}

// The analyses read on a worker with an attachment of their own: while they
// run the wait panel shows and the interface thread serves its events (a timer
// fires, the window repaints), a second "Filtrele" is refused, and the rows
// come when the work has ended. The grouped statements read ISLEM in storage
// order at every range: no index serves their grouping.
template <class Form>
void runsOnItsWorkerWithTheWindowLive(AnalizTest<Form>& t, int satirSayisi)
{
    rastgeleIslemler(t.db, 50);
    auto& form = *t.form;
    form.CheckSIFIR()->setChecked(false);
    int tiklar = 0;
    QTimer tik;
    QObject::connect(&tik, &QTimer::timeout, [&] { ++tiklar; });
    tik.start(0);
    form.Filtrele();
    EXPECT_TRUE(form.analizSuruyor());
    const auto panel = [&form] {
        return form.template findChild<QWidget*>(QStringLiteral("PanelFILTRE"), Qt::FindDirectChildrenOnly);
    };
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isHidden()) << "the wait panel shows";
    form.Filtrele();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.analizSuruyor(); }, 60000));
    EXPECT_GT(tiklar, 0) << "the interface served its events during the run";
    EXPECT_TRUE(panel()->isHidden()) << "the wait panel is gone";
    EXPECT_EQ(form.MemAnaliz.recordCount(), satirSayisi);
    EXPECT_FALSE(t.db.dm().Ana_Tr.active() && t.db.dm().Ana_Tr.openCursors() > 0);
}

TEST_F(IslemAnaliziTest, RunsOnItsWorkerWithTheWindowLive)
{
    runsOnItsWorkerWithTheWindowLive(*this, 4);
}

TEST_F(OdmTahAnaliziTest, RunsOnItsWorkerWithTheWindowLive)
{
    // Four kinds, each a heading, its one account and its transactions that
    // name no account.
    runsOnItsWorkerWithTheWindowLive(*this, 12);
}

// A window closed while its analysis runs waits for the worker, which writes
// only to what it shares; the next window runs its own.
TEST_F(IslemAnaliziTest, AWindowClosedWhileItsAnalysisRunsLeavesTheNextOneSound)
{
    rastgeleIslemler(db, 50);
    form->Filtrele();
    ASSERT_TRUE(form->analizSuruyor());
    form.reset();
    form = std::make_unique<TF_IslemAnaliziF>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    form->WMDefaultAyarYukle();
    form->CheckSIFIR()->setChecked(false);
    filtrele();
    EXPECT_EQ(form->MemAnaliz.recordCount(), 4);
}

// What reaches the program's error handler while this object lives: the
// texts of the exceptions, in order.
class HataKaydi
{
public:
    HataKaydi()
    {
        setExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                metinler << QString::fromUtf8(x.what());
            }
        });
    }
    ~HataKaydi() { setExceptionHandler({}); }
    HataKaydi(const HataKaydi&) = delete;
    HataKaydi& operator=(const HataKaydi&) = delete;

    QStringList metinler;
};

// The rows of the window as text, every column: the texts, then the numbers
// as deger() gives them.
template <class Form>
QStringList pencereSatirlari(Form& form)
{
    QStringList out;
    for (form.MemAnaliz.first(); !form.MemAnaliz.eof(); form.MemAnaliz.next()) {
        QStringList hucreler;
        for (int i = 0; i < form.MemAnaliz.fieldCount(); ++i) {
            const QVariant v = form.MemAnaliz.field(i).value();
            hucreler << (v.typeId() == QMetaType::QString ? v.toString() : deger(v));
        }
        out << hucreler.join(QLatin1Char('|'));
    }
    return out;
}

// The runs of a window read through one attachment of its own, made by the
// first run and kept: the next run gives the same rows through it, and it goes
// with the window.
template <class Form>
void keepsOneAttachmentForItsRuns(AnalizTest<Form>& t)
{
    rastgeleIslemler(t.db, 50);
    fb::Attachment& ana = t.db.dm().Ana_DB.attachment();
    EXPECT_TRUE(zv::test::otherAttachments(ana).isEmpty());
    t.form->CheckSIFIR()->setChecked(false);
    t.filtrele();
    const QStringList ilk = pencereSatirlari(*t.form);
    const QStringList kendisi = zv::test::otherAttachments(ana);
    ASSERT_EQ(kendisi.size(), 1);
    for (int i = 0; i < 2; ++i) {
        t.filtrele();
        EXPECT_EQ(pencereSatirlari(*t.form), ilk);
        EXPECT_EQ(zv::test::otherAttachments(ana), kendisi) << "the next run attached anew";
    }
    t.form.reset();
    EXPECT_TRUE(zv::test::otherAttachments(ana).isEmpty()) << "the window left its attachment behind";
}

TEST_F(IslemAnaliziTest, KeepsOneAttachmentForItsRunsAndLetsItGoWithTheWindow)
{
    keepsOneAttachmentForItsRuns(*this);
}

TEST_F(OdmTahAnaliziTest, KeepsOneAttachmentForItsRunsAndLetsItGoWithTheWindow)
{
    keepsOneAttachmentForItsRuns(*this);
}

// The transaction analysis, whose reading can be made one that does not end
// in any test's time: a count over the engine's field table joined with itself
// five times.
class SonuGelmeyenAnaliz : public TF_IslemAnaliziF
{
public:
    bool sonsuz = false;

protected:
    QStringList analizSorgulari(const QString& filtre) const override
    {
        if (!sonsuz)
            return TF_IslemAnaliziF::analizSorgulari(filtre);
        return {QStringLiteral("SELECT COUNT(*) AS SAYI FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D, "
                               "RDB$FIELDS E")};
    }
};

using SonuGelmeyenAnalizTest = AnalizTest<SonuGelmeyenAnaliz>;

// Closing DATA.FDB's connection, as a restore or a maintenance does before it
// needs the database free, takes the window's own attachment with it, also
// when a run is under way: the run is stopped, so that the database is free at
// once and not when the reading would have ended, and abandoned (nothing is
// reported and the window keeps the rows it showed); the runs after the
// connection is opened again attach anew.
TEST_F(SonuGelmeyenAnalizTest, ClosingTheDatabaseConnectionTakesTheWindowsAttachmentWithIt)
{
    enum class Ne { Arada, Okurken, SonsuzOkurken };
    app::DbConnection& ana = db.dm().Ana_DB;
    form->CheckSIFIR()->setChecked(false);
    filtrele();
    const QStringList satirlar = pencereSatirlari(*form);
    ASSERT_FALSE(satirlar.isEmpty());
    const std::pair<Ne, const char*> durumlar[] = {
        {Ne::Arada, "between runs"},
        {Ne::Okurken, "while a run is under way"},
        {Ne::SonsuzOkurken, "while a run that would not end is under way"},
    };
    for (const auto& [ne, ad] : durumlar) {
        SCOPED_TRACE(ad);
        const HataKaydi kayit;
        if (ne != Ne::Arada) {
            form->sonsuz = ne == Ne::SonsuzOkurken;
            form->Filtrele();
            ASSERT_TRUE(form->analizSuruyor());
        }
        ana.close();
        ASSERT_EVENTUALLY(!form->analizSuruyor(), 60000) << "the run was not stopped";
        EXPECT_TRUE(zv::test::attachmentsTo(ana.params).isEmpty()) << "the database is still in use";
        EXPECT_EQ(kayit.metinler, QStringList{});
        EXPECT_EQ(pencereSatirlari(*form), satirlar);

        ana.open();
        form->sonsuz = false;
        filtrele();
        EXPECT_EQ(pencereSatirlari(*form), satirlar);
        EXPECT_EQ(zv::test::otherAttachments(ana.attachment()).size(), 1);
    }
}

// A window closed while its run reads stops the run instead of waiting for
// its end; the database is free afterwards and the next window reads.
TEST_F(SonuGelmeyenAnalizTest, AWindowClosedWhileItsAnalysisRunsStopsIt)
{
    fb::Attachment& ana = db.dm().Ana_DB.attachment();
    form->CheckSIFIR()->setChecked(false);
    filtrele();
    const QStringList satirlar = pencereSatirlari(*form);
    const HataKaydi kayit;
    form->sonsuz = true;
    form->Filtrele();
    ASSERT_TRUE(form->analizSuruyor());
    form.reset();
    EXPECT_TRUE(zv::test::otherAttachments(ana).isEmpty()) << "the window left its attachment behind";
    EXPECT_EQ(kayit.metinler, QStringList{});

    form = std::make_unique<SonuGelmeyenAnaliz>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    form->WMDefaultAyarYukle();
    form->CheckSIFIR()->setChecked(false);
    filtrele();
    EXPECT_EQ(pencereSatirlari(*form), satirlar);
}

// A run that fails gives the engine's error; the next run attaches anew and
// gives the rows: after the window's attachment was shut down from outside
// (a server restarted, an administrator), and after an attach that failed (a
// database that could not be reached).
TEST_F(OdmTahAnaliziTest, ARunAfterADatabaseErrorAttachesAnew)
{
    HataKaydi kayit;
    const auto hatalar = [&kayit] { return std::exchange(kayit.metinler, {}); };
    fb::Attachment& ana = db.dm().Ana_DB.attachment();
    form->CheckSIFIR()->setChecked(false);
    filtrele();
    const QStringList satirlar = pencereSatirlari(*form);
    const fb::ConnectParams baglanti = db.dm().Ana_DB.params;
    struct Durum
    {
        const char* ad;
        std::function<void()> boz;
        const char* hata;
    };
    const Durum durumlar[] = {
        {"the attachment shut down",
         [&] {
             for (const QString& kod : zv::test::otherAttachments(ana))
                 db.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=") + kod);
         },
         "shutdown"},
        {"an attach that fails",
         [&] {
             form.reset();
             db.dm().Ana_DB.params.database += QStringLiteral(".YOK");
             form = std::make_unique<TF_OdmTahAnaliziF>();
             form->setAttribute(Qt::WA_DeleteOnClose, false);
             form->show();
             form->WMDefaultAyarYukle();
             form->CheckSIFIR()->setChecked(false);
         },
         ".YOK"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.boz();
        EXPECT_EQ(hatalar(), QStringList{}) << "before the run";
        filtrele();
        const QStringList hata = hatalar();
        ASSERT_EQ(hata.size(), 1);
        EXPECT_TRUE(hata.first().contains(QLatin1String(d.hata), Qt::CaseInsensitive)) << hata.first().toStdString();
        db.dm().Ana_DB.params = baglanti;
        filtrele();
        EXPECT_EQ(hatalar(), QStringList{});
        EXPECT_EQ(pencereSatirlari(*form), satirlar);
        EXPECT_EQ(zv::test::otherAttachments(ana).size(), 1);
    }
}

TEST(AnalizSorgulari, TheGroupingReadsIslemInStorageOrderAtEveryRange)
{
    ConnectedModule db;
    fb::Transaction tr(db.dm().Ana_DB.attachment());
    const QString araliklar[] = {QString(),
                                 QStringLiteral(" AND ISLEM.TARIH>='1.1.2024' AND ISLEM.TARIH<='31.12.2024'")};
    for (const QString& filtre : araliklar) {
        SCOPED_TRACE(filtre.toStdString());
        const QStringList sorgular = {islemAnaliziGrupSorgusu(filtre), odmTahGrupSorgusu(filtre)};
        for (const QString& sorgu : sorgular) {
            fb::Statement ifade(tr, sorgu, fb::ParamStyle::Positional);
            EXPECT_FALSE(ifade.plan().contains(QLatin1String(" ORDER "))) << ifade.plan().toStdString();
        }
    }
    tr.commit();
}

} // namespace
} // namespace zv::lists::test
