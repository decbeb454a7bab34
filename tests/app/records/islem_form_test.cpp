// The transaction record form on a real database, driven through its widgets.
#include "tests/app/records/islemtestsupport.h"

#include "app/forms/formmessages.h"
#include "app/forms/windowmessage.h"
#include "app/records/dbmaskedit.h"
#include "app/records/k_islemmenuf.h"
#include "app/records/k_islemturf.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

namespace zv::records::test {
namespace {

using data::DataSetState;
using data::Field;

class IslemFormu : public IslemFixture
{};

TEST_F(IslemFormu, FeeFollowsTheTypeCommissionTheAccountAndTheTotalEveryAmount)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    // Applied at the start with no amount yet: only the fixed part.
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 1.5);
    EXPECT_EQ(metin(*form, "ACIKLAMA_MAKBUZ"), QStringLiteral("FATURA MAKBUZU"));

    yaz(EditADISOYADI(*form), QStringLiteral("AHMET KAYA"));
    yaz(CalcTUTARANA(*form), QStringLiteral("100"));
    // Typing the amount changes the total only.
    EXPECT_DOUBLE_EQ(CalcTUTARUCRET(*form)->value(), 1.5);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 101.5);
    ayril(CalcTUTARANA(*form));

    sec(ComboISLEMTURU(*form), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 3.5);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 103.5);
    EXPECT_DOUBLE_EQ(CalcTUTARTOPLAM(*form)->value(), 103.5);

    sec(ComboTAHSILATTIPI(*form), QStringLiteral("3"));
    gir(ComboTAHSILATHESABI(*form));
    EXPECT_EQ(ComboTAHSILATHESABI(*form)->values(), QStringList{QStringLiteral("1")});
    sec(ComboTAHSILATHESABI(*form), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_KOMISYON"), 1.75);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 105.25);

    // A changed amount leaves fee and commission alone.
    yaz(CalcTUTARANA(*form), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(CalcTUTARUCRET(*form)->value(), 3.5);
    EXPECT_DOUBLE_EQ(CalcTUTARKOMISYON(*form)->value(), 1.75);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 205.25);
    yaz(CalcTUTARANA(*form), QStringLiteral("100"));

    yaz(DBEditTESISATNO(*form), QStringLiteral("555"));
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();

    const double kod = alan(*form, "BLKODU");
    EXPECT_GT(kod, 0);
    const QVariantList kayit =
        satir(QStringLiteral("TUTAR_ANA, TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, MAKBUZ_NO, KAYDEDEN, "
                             "DEGISTIREN, TARIH, TAHSILAT_TIPI, TAHSILAT_HESABI_BLKODU, TAHSIL_EDILDI, ODENDI, "
                             "YAZDIRILDI, BLITKODU, DEGISTIRME_TARIHI, ADI_SOYADI, TESISAT_NO"),
              kod);
    ASSERT_EQ(kayit.size(), 17);
    EXPECT_DOUBLE_EQ(kayit[0].toDouble(), 100);
    EXPECT_DOUBLE_EQ(kayit[1].toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(kayit[2].toDouble(), 1.75);
    EXPECT_DOUBLE_EQ(kayit[3].toDouble(), 105.25);
    EXPECT_EQ(kayit[4].toString(), QStringLiteral("00001"));
    EXPECT_EQ(kayit[5].toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(kayit[6].toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(kayit[7].toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(kayit[8].toInt(), 3);
    EXPECT_EQ(kayit[9].toInt(), 1);
    EXPECT_EQ(kayit[10].toInt(), 1);
    EXPECT_EQ(kayit[11].toInt(), 1);
    EXPECT_EQ(kayit[12].toInt(), 0);
    EXPECT_EQ(kayit[13].toInt(), 1);
    EXPECT_EQ(kayit[14].toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(kayit[15].toString(), QStringLiteral("AHMET KAYA"));
    EXPECT_EQ(kayit[16].toString(), QStringLiteral("555"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelKAYDEDEN"))->text(), QStringLiteral("Kaydeden : SYSDBA"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelDEGISTIREN"))->text(),
              QStringLiteral("Değiştiren : SYSDBA - 10.05.2024"));
    // The key came from ISLEM_GEN.
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 0) FROM RDB$DATABASE")), QString::number(kod, 'f', 0));
}

TEST_F(IslemFormu, FreeOfChargeGivesNoFeeAndUntickingReckonsItAgain)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    ASSERT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 3.5);

    QTest::mouseClick(DBCheckBox1(*form), Qt::LeftButton);
    EXPECT_TRUE(DBCheckBox1(*form)->isChecked());
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 0);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 100);
    EXPECT_FALSE(CalcTUTARUCRET(*form)->isEnabled());

    QTest::mouseClick(DBCheckBox1(*form), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 3.5);
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("12345")) << "unticking keeps the installation number";
    EXPECT_TRUE(CalcTUTARUCRET(*form)->isEnabled());

    QTest::mouseClick(DBCheckBox1(*form), Qt::LeftButton);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    const QVariantList kayit = satir(QStringLiteral("TUTAR_UCRET, BEDELSIZ, TUTAR_TOPLAM"), alan(*form, "BLKODU"));
    ASSERT_EQ(kayit.size(), 3);
    EXPECT_DOUBLE_EQ(kayit[0].toDouble(), 0);
    EXPECT_EQ(kayit[1].toInt(), 1);
    EXPECT_DOUBLE_EQ(kayit[2].toDouble(), 100);
}

TEST_F(IslemFormu, AFreeTypeTicksTheBoxAndSavesWithoutAFee)
{
    auto form = yeniForm();
    yeniKayit(*form, 2);
    EXPECT_TRUE(DBCheckBox1(*form)->isChecked());
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_UCRET"), 0);
    yaz(EditADISOYADI(*form), QStringLiteral("VELİ"));
    yaz(DBEditTESISATNO(*form), QStringLiteral("9"));
    yaz(CalcTUTARANA(*form), QStringLiteral("40"));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_DOUBLE_EQ(satir(QStringLiteral("TUTAR_TOPLAM"), alan(*form, "BLKODU")).value(0).toDouble(), 40);
}

// Each check stops the save with its message on its control; the record stays
// in insert and nothing is stored.
struct Bozulma
{
    const char* ad;
    std::function<void(IslemFixture&, TK_IslemF&)> boz;
    const char* mesaj;
    std::function<QWidget*(TK_IslemF&)> kontrol;
};

class KayitKontrolleri
    : public IslemFixture
    , public ::testing::WithParamInterface<int>
{};

const std::vector<Bozulma>& bozulmalar()
{
    static const std::vector<Bozulma> liste = {
        {"makbuz_no", [](IslemFixture&, TK_IslemF& f) { IslemFixture::yaz(EditMAKBUZNO(f), QStringLiteral("   ")); },
         "Makbuz numarasını boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return EditMAKBUZNO(f); }},
        {"tarih", [](IslemFixture&, TK_IslemF& f) { f.Islem_Ds.fieldByName(QStringLiteral("TARIH")).clear(); },
         "Tarihi boş bırakamazsınız.", [](TK_IslemF& f) { return DateEditTARIH(f); }},
        // A date is only a date after 30.12.1899.
        {"tarih_sifir",
         [](IslemFixture&, TK_IslemF& f) {
             f.Islem_Ds.fieldByName(QStringLiteral("TARIH")).setAsDate(QDate(1899, 12, 30));
         },
         "Tarihi boş bırakamazsınız.", [](TK_IslemF& f) { return DateEditTARIH(f); }},
        {"islem_turu", [](IslemFixture&, TK_IslemF& f) { f.Islem_Ds.fieldByName(QStringLiteral("BLITKODU")).clear(); },
         "İşlem türünü boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return ComboISLEMTURU(f); }},
        {"adi_soyadi", [](IslemFixture&, TK_IslemF& f) { IslemFixture::yaz(EditADISOYADI(f), QStringLiteral("  ")); },
         "Müşteri adı soyadını boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return EditADISOYADI(f); }},
        {"tesisat_no", [](IslemFixture&, TK_IslemF& f) { IslemFixture::yaz(DBEditTESISATNO(f), QString()); },
         "Tesisat numarasını boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return DBEditTESISATNO(f); }},
        {"tutar", [](IslemFixture&, TK_IslemF& f) { IslemFixture::yaz(CalcTUTARANA(f), QStringLiteral("0")); },
         "Fatura tutarını boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return CalcTUTARANA(f); }},
        {"ucret", [](IslemFixture&, TK_IslemF& f) { IslemFixture::yaz(CalcTUTARUCRET(f), QString()); },
         "İşlem ücretini boş bırakamazsınız.", [](TK_IslemF& f) -> QWidget* { return CalcTUTARUCRET(f); }},
        {"ayni_makbuz",
         [](IslemFixture& t, TK_IslemF& f) {
             t.db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, MAKBUZ_NO) VALUES (9999, 'MK-Şİ1')"));
             IslemFixture::yaz(EditMAKBUZNO(f), QStringLiteral("mk-şi1"));
         },
         "Aynı makbuz numarası daha önce kullanılmış.", [](TK_IslemF& f) -> QWidget* { return EditMAKBUZNO(f); }},
    };
    return liste;
}

TEST_P(KayitKontrolleri, StopTheSaveWithTheirMessageOnTheirControl)
{
    const Bozulma& durum = bozulmalar()[std::size_t(GetParam())];
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    durum.boz(*this, *form);
    const QString satirlarOnce = tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM"));

    kaydet(*form);

    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(balonMetni(), QString::fromUtf8(durum.mesaj));
    EXPECT_EQ(balonKontrolu(), durum.kontrol(*form));
    // The focus goes to the offending control (or the edit inside it).
    QWidget* odak = QApplication::focusWidget();
    EXPECT_TRUE(odak && (odak == durum.kontrol(*form) || durum.kontrol(*form)->isAncestorOf(odak)))
        << (odak ? odak->objectName().toStdString() : std::string("none"));
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), satirlarOnce);
}

INSTANTIATE_TEST_SUITE_P(Sekiz, KayitKontrolleri, ::testing::Range(0, int(bozulmalar().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(bozulmalar()[std::size_t(info.param)].ad);
                         });

TEST_F(IslemFormu, TheChecksRunInTheirOrder)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    // Name, installation number and amount missing: the name comes first.
    kaydet(*form);
    EXPECT_EQ(balonMetni(), QStringLiteral("Müşteri adı soyadını boş bırakamazsınız."));
    yaz(EditADISOYADI(*form), QStringLiteral("X"));
    kaydet(*form);
    EXPECT_EQ(balonMetni(), QStringLiteral("Tesisat numarasını boş bırakamazsınız."));
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
}

// Every field wrong at once: each check shows its message only once the ones
// before it pass.
TEST_F(IslemFormu, AllEightChecksComeInTheirOrder)
{
    db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, MAKBUZ_NO) VALUES (9999, 'ESKİ')"));
    auto form = yeniForm();
    yeniKayit(*form, 1);
    const auto alanAta = [&](const char* ad, const QVariant& deger) {
        Field& a = form->Islem_Ds.fieldByName(QString::fromLatin1(ad));
        if (deger.isValid())
            a.setValue(deger);
        else
            a.clear();
    };
    alanAta("MAKBUZ_NO", QVariant());
    alanAta("TARIH", QVariant());
    alanAta("BLITKODU", QVariant());
    alanAta("TUTAR_UCRET", QVariant());
    const struct
    {
        const char* mesaj;
        const char* alan;
        QVariant deger;
    } sira[] = {
        {"Makbuz numarasını boş bırakamazsınız.", "MAKBUZ_NO", QStringLiteral("eski")},
        {"Tarihi boş bırakamazsınız.", "TARIH", QDate(2024, 5, 10)},
        {"İşlem türünü boş bırakamazsınız.", "BLITKODU", 1.0},
        {"Müşteri adı soyadını boş bırakamazsınız.", "ADI_SOYADI", QStringLiteral("X")},
        {"Tesisat numarasını boş bırakamazsınız.", "TESISAT_NO", QStringLiteral("1")},
        {"Fatura tutarını boş bırakamazsınız.", "TUTAR_ANA", 100.0},
        {"İşlem ücretini boş bırakamazsınız.", "TUTAR_UCRET", 2.0},
        {"Aynı makbuz numarası daha önce kullanılmış.", "MAKBUZ_NO", QStringLiteral("YENİ")},
    };
    for (const auto& adim : sira) {
        kaydet(*form);
        EXPECT_EQ(balonMetni(), QString::fromUtf8(adim.mesaj));
        ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Insert) << adim.mesaj;
        alanAta(adim.alan, adim.deger);
    }
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
}

TEST_F(IslemFormu, TheTypesMaskShowsTheMaskedInstallationBox)
{
    auto form = yeniForm();
    yeniKayit(*form, 3);
    EXPECT_TRUE(JvDBMaskEdit1(*form)->isVisible());
    EXPECT_FALSE(DBEditTESISATNO(*form)->isVisible());
    EXPECT_EQ(form->tesisatKutusu(), JvDBMaskEdit1(*form));
    yaz(EditADISOYADI(*form), QStringLiteral("X"));
    kaydet(*form);
    EXPECT_EQ(balonMetni(), QStringLiteral("Tesisat numarasını boş bırakamazsınız."));
    EXPECT_EQ(balonKontrolu(), JvDBMaskEdit1(*form));

    sec(ComboISLEMTURU(*form), QStringLiteral("1"));
    EXPECT_FALSE(JvDBMaskEdit1(*form)->isVisible());
    EXPECT_TRUE(DBEditTESISATNO(*form)->isVisible());
}

TEST_F(IslemFormu, WithoutTheInsertRightNoKeyAndNoReceiptNumberIsUsed)
{
    session::oturum().SysdbaMi = false;
    session::oturum().KullaniciAdi = QStringLiteral("AYSE");
    session::oturum().KullaniciYetkileri = {QStringLiteral("ISLEMDUZENLE"), QStringLiteral("ISLEMSIL")};
    const QString anahtar = tekDeger(QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 0) FROM RDB$DATABASE"));
    const QString makbuz = tekDeger(QStringLiteral("SELECT GEN_ID(MAKBUZ_NO_GEN, 0) FROM RDB$DATABASE"));
    const QString ayardaki = tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR"));

    auto form = yeniForm();
    forms::MesajGonder(form.get(), forms::WM_DEFAULTAYARYUKLE, 1, 1);
    zv::forms::test::settle();

    EXPECT_NE(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_TRUE(balonMetni().contains(QStringLiteral("Kayıt eklemek için yetkiniz yok.")))
        << balonMetni().toStdString();
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 0) FROM RDB$DATABASE")), anahtar);
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT GEN_ID(MAKBUZ_NO_GEN, 0) FROM RDB$DATABASE")), makbuz);
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), ayardaki);

    // With the right the same message starts a numbered record.
    session::oturum().KullaniciYetkileri << QStringLiteral("ISLEMEKLE");
    forms::MesajGonder(form.get(), forms::WM_DEFAULTAYARYUKLE, 1, 1);
    zv::forms::test::settle();
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("00001"));
    EXPECT_EQ(metin(*form, "KAYDEDEN"), QStringLiteral("AYSE"));
}

TEST_F(IslemFormu, TwoWindowsSavingAtOnceStoreBothRows)
{
    auto birinci = yeniForm();
    auto ikinci = yeniForm();
    yeniKayit(*birinci, 1);
    yeniKayit(*ikinci, 1);
    doldur(*birinci, QStringLiteral("BİRİNCİ"), QStringLiteral("1"));
    doldur(*ikinci, QStringLiteral("İKİNCİ"), QStringLiteral("2"));
    EXPECT_NE(alan(*birinci, "BLKODU"), alan(*ikinci, "BLKODU"));
    EXPECT_NE(metin(*birinci, "MAKBUZ_NO"), metin(*ikinci, "MAKBUZ_NO"));

    kaydet(*ikinci);
    kaydet(*birinci);
    EXPECT_EQ(birinci->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(ikinci->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();

    EXPECT_EQ(db.column(QStringLiteral("SELECT ADI_SOYADI FROM ISLEM ORDER BY ADI_SOYADI")),
              (QStringList{QStringLiteral("BİRİNCİ"), QStringLiteral("İKİNCİ")}));
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(DISTINCT MAKBUZ_NO) FROM ISLEM")), QStringLiteral("2"));
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(DISTINCT BLKODU) FROM ISLEM")), QStringLiteral("2"));
}

// The drop-down lists keep their items from record to record. A type the
// program's type card stores shows at the next record; one another computer
// added shows when the user enters the box.
TEST_F(IslemFormu, TheTypeListRefillsWhenTypesWereStoredOrTheUserEntersTheBox)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    const int once = ComboISLEMTURU(*form)->count();
    ASSERT_GT(once, 0);
    db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (50, 'DIŞARIDAN', 1)"));
    form->Islem_Ds.cancel();
    form->Islem_Ds.insert();
    EXPECT_EQ(ComboISLEMTURU(*form)->count(), once) << "a new record reads no list";
    emit ComboISLEMTURU(*form)->entered();
    EXPECT_EQ(ComboISLEMTURU(*form)->count(), once + 1);

    db.execute(QStringLiteral("SET GENERATOR ISLEMTUR_GEN TO 100"));
    QPointer<TK_IslemTurF> kart = new TK_IslemTurF;
    kart->WMDefaultAyarYukle();
    kart->IslemTur_Ds().append();
    kart->IslemTur_Ds().fieldByName(QStringLiteral("ISLEM_TANIMI")).setAsString(QStringLiteral("KARTTAN"));
    kart->IslemTur_Ds().fieldByName(QStringLiteral("BEDELSIZ")).setAsInteger(1);
    kart->IslemTur_Ds().post();
    delete kart.data();

    form->Islem_Ds.cancel();
    form->Islem_Ds.insert();
    EXPECT_EQ(ComboISLEMTURU(*form)->count(), once + 2);
    EXPECT_GE(ComboISLEMTURU(*form)->findText(QStringLiteral("KARTTAN")), 0);
}

// Each window follows the settings store it reads from: a window opened later
// with other choices does not change what an earlier one does after a save.
TEST_F(IslemFormu, AWindowOpenedLaterDoesNotChangeTheAfterSaveChoiceOfAnother)
{
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("1"));
    auto form = yeniForm();
    yeniKayit(*form, 1);

    settings::TKvStorage baskaAyarlar;
    settings::declareAyar(baskaAyarlar);
    baskaAyarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("0"));
    auto oteki = yeniForm();
    oteki->Kayit.setAyarDeposu(&baskaAyarlar);
    yeniKayit(*oteki, 1);

    QApplication::setActiveWindow(form.get());
    doldur(*form);
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert) << "the first window starts a new record";
    EXPECT_EQ(form->Kayit.SonIslemler.kodlar().size(), 1);

    QApplication::setActiveWindow(oteki.get());
    doldur(*oteki, QStringLiteral("ÖTEKİ"), QStringLiteral("T-2"));
    kaydet(*oteki);
    EXPECT_EQ(oteki->Islem_Ds.state(), DataSetState::Browse) << "the other stays on its saved record";
    EXPECT_EQ(metin(*oteki, "ADI_SOYADI"), QStringLiteral("ÖTEKİ"));
}

TEST_F(IslemFormu, AfterASaveTheSettingDecidesWhatComesNext)
{
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("1"));
    auto form = yeniForm();
    yeniKayit(*form, 3);
    sec(ComboISLEMTURU(*form), QStringLiteral("1"));
    doldur(*form);
    kaydet(*form);
    // A new record of the type just saved.
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(alan(*form, "BLITKODU"), 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("00002"));
    EXPECT_EQ(balonMetni(), QStringLiteral("Yeni işlem bilgilerini giriniz."));
    EXPECT_EQ(form->Kayit.SonIslemler.kodlar().size(), 1);

    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    QPointer<TK_IslemF> kapanacak = form.release();
    kapanacak->setAttribute(Qt::WA_DeleteOnClose);
    kapanacak->WMDefaultAyarYukle(1, 1);
    doldur(*kapanacak);
    kaydet(*kapanacak);
    zv::forms::test::settle();
    EXPECT_TRUE(kapanacak.isNull()) << "the window closes after the save";
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), QStringLiteral("2"));
}

TEST_F(IslemFormu, ANewRecordTakesTheTypeSavedLastAndTheServerDate)
{
    session::oturum().SunucuTarihSaati = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    // No type given: the first of the list.
    form->Islem_Ds.insert();
    EXPECT_EQ(alan(*form, "BLITKODU"), 1);
    EXPECT_EQ(form->Islem_Ds.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2025, 1, 2));
    form->Islem_Ds.cancel();
    session::oturum().SunucuTarihSaati = QDateTime(QDate(2025, 1, 3), QTime(8, 0));
    yeniKayit(*form, 2);
    EXPECT_EQ(alan(*form, "BLITKODU"), 2);
    EXPECT_EQ(form->Islem_Ds.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2025, 1, 3))
        << "the date of the moment, not the one read before";
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_ANA"), 0);
    EXPECT_EQ(int(alan(*form, "TAHSIL_EDILDI")), 1);
    EXPECT_EQ(int(alan(*form, "ODENDI")), 1);
    EXPECT_EQ(int(alan(*form, "YAZDIRILDI")), 0);
}

TEST_F(IslemFormu, ANewRecordTakesTheWorkingDateShownAtThatMoment)
{
    TK_IslemMenuF menu;
    K_IslemMenuF = &menu;
    menu.setCalismaTarihi(QDate(2024, 6, 1));
    auto form = yeniForm();
    yeniKayit(*form, 1);
    EXPECT_EQ(form->Islem_Ds.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2024, 6, 1));
    form->Islem_Ds.cancel();

    menu.setCalismaTarihi(QDate(2024, 6, 2));
    yeniKayit(*form, 1);
    EXPECT_EQ(form->Islem_Ds.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2024, 6, 2));
    form->Islem_Ds.cancel();

    menu.setCalismaTarihi(QDate());
    yeniKayit(*form, 1);
    EXPECT_EQ(form->Islem_Ds.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2024, 5, 10))
        << "an empty working date gives the server date";
    form->Islem_Ds.cancel();
    K_IslemMenuF = nullptr;
}

TEST_F(IslemFormu, ChangingTheCollectionKindDropsTheAccountAndItsCommission)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    sec(ComboTAHSILATTIPI(*form), QStringLiteral("3"));
    gir(ComboTAHSILATHESABI(*form));
    sec(ComboTAHSILATHESABI(*form), QStringLiteral("1"));
    ASSERT_DOUBLE_EQ(alan(*form, "TUTAR_KOMISYON"), 1.75);

    sec(ComboTAHSILATTIPI(*form), QStringLiteral("1"));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_HESABI_BLKODU")).isNull());
    EXPECT_EQ(ComboTAHSILATHESABI(*form)->count(), 0);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_KOMISYON"), 0);
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 103.5);

    sec(ComboODEMETIPI(*form), QStringLiteral("1"));
    gir(ComboODEMEHESABI(*form));
    sec(ComboODEMEHESABI(*form), QStringLiteral("2"));
    sec(ComboODEMETIPI(*form), QStringLiteral("2"));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("ODEME_HESABI_BLKODU")).isNull());

    // Unticking "Müşteriden Tahsil Edildi" hides the group and drops the commission.
    sec(ComboTAHSILATTIPI(*form), QStringLiteral("3"));
    gir(ComboTAHSILATHESABI(*form));
    sec(ComboTAHSILATHESABI(*form), QStringLiteral("1"));
    QTest::mouseClick(CheckTAHSILEDILDI(*form), Qt::LeftButton);
    EXPECT_FALSE(GroupTAHSILAT(*form)->isVisible());
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_TIPI")).isNull());
    EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_KOMISYON"), 0);
}

// Counts the times a widget is hidden.
class GizlenmeSayaci : public QObject
{
public:
    int sayi = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        sayi += event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

TEST_F(IslemFormu, TheCollectionAndPaymentGroupsFollowTheBoxesIntoANewRecord)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    CheckTAHSILEDILDI(*form)->click();
    CheckODENDI(*form)->click();
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse);
    EXPECT_EQ(int(alan(*form, "TAHSIL_EDILDI")), 0);
    EXPECT_EQ(int(alan(*form, "ODENDI")), 0);
    EXPECT_FALSE(CheckODENDI(*form)->isChecked());
    EXPECT_FALSE(GroupTAHSILAT(*form)->isVisible());
    EXPECT_FALSE(GroupODEME(*form)->isVisible());

    // A new record ticks both boxes and shows both groups again.
    form->Islem_Ds.insert();
    EXPECT_TRUE(CheckTAHSILEDILDI(*form)->isChecked());
    EXPECT_TRUE(CheckODENDI(*form)->isChecked());
    EXPECT_TRUE(GroupTAHSILAT(*form)->isVisible());
    EXPECT_TRUE(GroupODEME(*form)->isVisible());
    doldur(*form);
    kaydet(*form);

    // From a row with both ticked the groups stay in place while the next
    // record starts blank: the card is not laid out anew for a moment's blank.
    GizlenmeSayaci gizlenme;
    GroupTAHSILAT(*form)->installEventFilter(&gizlenme);
    GroupODEME(*form)->installEventFilter(&gizlenme);
    form->Islem_Ds.insert();
    EXPECT_EQ(gizlenme.sayi, 0);
    EXPECT_TRUE(GroupTAHSILAT(*form)->isVisible());
    EXPECT_TRUE(GroupODEME(*form)->isVisible());
    EXPECT_EQ(int(alan(*form, "TAHSIL_EDILDI")), 1);
    EXPECT_EQ(int(alan(*form, "ODENDI")), 1);
}

TEST_F(IslemFormu, AWindowBroughtForwardUsesUpTheHandedOverKey)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    const double kod = alan(*form, "BLKODU");

    session::oturum().AcilacakKayitKodu = kod;
    forms::MesajGonder(form.get(), forms::WM_DATASETLOCATE);
    zv::forms::test::settle();
    EXPECT_EQ(session::oturum().AcilacakKayitKodu, 0);

    // A window opened with a handed-over key shows that record and clears it.
    session::oturum().AcilacakKayitKodu = kod;
    auto ikinci = yeniForm();
    ikinci->WMDefaultAyarYukle(0, 0);
    EXPECT_EQ(alan(*ikinci, "BLKODU"), kod);
    EXPECT_EQ(KVFormHeader1(*ikinci)->title(), QStringLiteral("İşlem Kayıt [AHMET KAYA]"));
    EXPECT_EQ(session::oturum().AcilacakKayitKodu, 0);
    auto ucuncu = yeniForm();
    ucuncu->WMDefaultAyarYukle(0, 0);
    EXPECT_TRUE(ucuncu->Islem_Ds.isEmpty());
    EXPECT_EQ(KVFormHeader1(*ucuncu)->title(), QStringLiteral("Yeni İşlem"));
}

TEST_F(IslemFormu, TheStoredTotalIsAlwaysTheSumAndEmptyAmountsAreStoredAsZero)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    yaz(CalcTUTARKOMISYON(*form), QString());
    ayril(CalcTUTARKOMISYON(*form));
    // A total that no longer matches the amounts (set behind the edits' back).
    form->Islem_Ds.fieldByName(QStringLiteral("TUTAR_TOPLAM")).setAsFloat(999);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    const QVariantList kayit = satir(QStringLiteral("TUTAR_KOMISYON, TUTAR_TOPLAM"), alan(*form, "BLKODU"));
    ASSERT_EQ(kayit.size(), 2);
    EXPECT_TRUE(kayit[0].isValid());
    EXPECT_DOUBLE_EQ(kayit[0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(kayit[1].toDouble(), 103.5);
}

TEST_F(IslemFormu, EditingAndDeletingNeedTheirRightsAndDeletingAsks)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    const double kod = alan(*form, "BLKODU");
    ASSERT_EQ(form->Kayit.SonIslemler.kodlar(), QStringList{QString::number(kod, 'f', 0)});

    session::oturum().SysdbaMi = false;
    session::oturum().KullaniciYetkileri = {QStringLiteral("ISLEMEKLE")};
    yaz(EditADISOYADI(*form), QStringLiteral("DEĞİŞİK"));
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse);
    EXPECT_TRUE(balonMetni().contains(QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")));
    BiDiDBNavigator1(*form)->button(NavigateBtn::Delete)->click();
    EXPECT_TRUE(balonMetni().contains(QStringLiteral("Kayıt silmek için yetkiniz yok.")));
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), QStringLiteral("1"));

    session::oturum().KullaniciYetkileri << QStringLiteral("ISLEMSIL");
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::No);
        BiDiDBNavigator1(*form)->button(NavigateBtn::Delete)->click();
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].text, QStringLiteral("Bu kaydi silmek istediğinizden emin misiniz?"));
    }
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), QStringLiteral("1"));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Yes);
        BiDiDBNavigator1(*form)->button(NavigateBtn::Delete)->click();
    }
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), QStringLiteral("0"));
    EXPECT_TRUE(form->Kayit.SonIslemler.bos());
}

TEST_F(IslemFormu, TheCommandsCarryTheirCaptionsAndKeys)
{
    auto form = yeniForm();
    const struct
    {
        const char* ad;
        const char* metin;
        QKeySequence tus;
    } komutlar[] = {
        {"IslemAra", "İşlem Ara", QKeySequence(Qt::Key_F5)},
        {"MakbuzYazdir", "Makbuz", QKeySequence(Qt::Key_F4)},
        {"Kisayollar", "Kısayollar", QKeySequence(Qt::Key_F12)},
        {"Kapat", "Kapat", QKeySequence(Qt::Key_Escape)},
        {"DsPrior", "Önceki Kayıt", QKeySequence()},
        {"DsNext", "Sonraki Kayıt", QKeySequence()},
    };
    for (const auto& k : komutlar) {
        QAction* komut = eylem(*form, QString::fromLatin1(k.ad));
        ASSERT_NE(komut, nullptr) << k.ad;
        EXPECT_EQ(komut->text(), QString::fromUtf8(k.metin)) << k.ad;
        if (!k.tus.isEmpty()) {
            EXPECT_EQ(komut->shortcut(), k.tus) << k.ad;
        }
    }
}

TEST_F(IslemFormu, TheTotalIsCaptionedInItsGroup)
{
    auto form = yeniForm();
    const auto* grup = form->findChild<QGroupBox*>(QStringLiteral("GroupTOPLAM"));
    ASSERT_NE(grup, nullptr);
    const QLabel* baslik = nullptr;
    for (const QLabel* etiket : grup->findChildren<QLabel*>())
        if (etiket->text() == QStringLiteral("Toplam Tutar"))
            baslik = etiket;
    ASSERT_NE(baslik, nullptr) << "no \"Toplam Tutar\" caption in the group";
    const QWidget* toplam = grup->findChild<QWidget*>(QStringLiteral("CalcTUTARTOPLAM"));
    ASSERT_NE(toplam, nullptr);
    EXPECT_EQ(baslik->buddy(), toplam);
    EXPECT_LT(baslik->geometry().top(), toplam->geometry().top()) << "the caption stands above the total";
}

// Enter moves through the main fields in their order; from the amount it goes
// to the fee only while the fee can be typed.
TEST_F(IslemFormu, EnterMovesThroughTheMainFields)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    const auto enter = [](QWidget* kontrol) {
        kontrol->setFocus();
        QTest::keyClick(kontrol, Qt::Key_Return);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enter(ComboISLEMTURU(*form)), EditADISOYADI(*form));
    EXPECT_EQ(enter(EditADISOYADI(*form)), DBEditTESISATNO(*form));
    EXPECT_EQ(enter(DBEditTESISATNO(*form)), EditFATURANO(*form));
    EXPECT_EQ(enter(EditFATURANO(*form)), CalcTUTARANA(*form));
    EXPECT_EQ(enter(CalcTUTARANA(*form)), CalcTUTARUCRET(*form));
    EXPECT_EQ(enter(CalcTUTARUCRET(*form)), EditADISOYADI(*form));
    EXPECT_EQ(enter(EditMAKBUZNO(*form)), EditADISOYADI(*form));
    QTest::mouseClick(DBCheckBox1(*form), Qt::LeftButton);
    ASSERT_FALSE(CalcTUTARUCRET(*form)->isEnabled());
    EXPECT_EQ(enter(CalcTUTARANA(*form)), EditADISOYADI(*form));
    // A type with a mask: the name box leads to the masked box.
    sec(ComboISLEMTURU(*form), QStringLiteral("3"));
    EXPECT_EQ(enter(EditADISOYADI(*form)), JvDBMaskEdit1(*form));
    EXPECT_EQ(enter(JvDBMaskEdit1(*form)), EditFATURANO(*form));
}

TEST_F(IslemFormu, CancellingANewRecordStillUsesItsReceiptNumber)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("00001"));
    BiDiDBNavigator1(*form)->button(NavigateBtn::Cancel)->click();
    EXPECT_TRUE(form->Islem_Ds.isEmpty());
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("00002"));
}

// Counts the changes of a box's text and of a check box's state.
struct DegisimSayaci
{
    int metin = 0;
    int isaret = 0;
};

// A new record shows in the boxes once, with its defaults: the boxes do not go
// blank first. One whose key cannot be drawn is given up, and the boxes go on
// following the records after it.
TEST_F(IslemFormu, ANewRecordShowsOnceWithItsDefaultsAndAFailedOneLeavesTheBoxesFollowing)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();

    DegisimSayaci sayac;
    QObject::connect(EditMAKBUZNO(*form), &QLineEdit::textChanged, [&sayac] { ++sayac.metin; });
    QObject::connect(CheckTAHSILEDILDI(*form), &QCheckBox::toggled, [&sayac] { ++sayac.isaret; });
    form->Islem_Ds.insert();
    EXPECT_EQ(EditMAKBUZNO(*form)->text(), QStringLiteral("00002"));
    EXPECT_EQ(sayac.metin, 1) << "the receipt box went from one number to the next";
    EXPECT_EQ(sayac.isaret, 0) << "the collected box stayed ticked";
    EXPECT_TRUE(EditADISOYADI(*form)->text().isEmpty());
    BiDiDBNavigator1(*form)->button(NavigateBtn::Cancel)->click();

    // Without its generator the key cannot be drawn (the window's key statement
    // is prepared by its first new record).
    auto ikinci = yeniForm();
    ikinci->WMDefaultAyarYukle(0, 0);
    db.execute(QStringLiteral("DROP SEQUENCE ISLEM_GEN"));
    EXPECT_ANY_THROW(ikinci->Islem_Ds.insert());
    EXPECT_NE(ikinci->Islem_Ds.state(), DataSetState::Insert);
    db.execute(QStringLiteral("CREATE SEQUENCE ISLEM_GEN"));
    db.execute(QStringLiteral("ALTER SEQUENCE ISLEM_GEN RESTART WITH 100"));
    yeniKayit(*ikinci, 1);
    ASSERT_EQ(ikinci->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(EditMAKBUZNO(*ikinci)->text(), metin(*ikinci, "MAKBUZ_NO"));
    EXPECT_FALSE(EditMAKBUZNO(*ikinci)->text().isEmpty());
    EXPECT_TRUE(CheckTAHSILEDILDI(*ikinci)->isChecked());
}

} // namespace
} // namespace zv::records::test
