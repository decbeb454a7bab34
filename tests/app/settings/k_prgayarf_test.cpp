// The program settings form on a real database: the settings row, the receipt
// counter, the backup settings of this computer and the company logo.
#include "app/settings/k_prgayarf.h"

#include "app/data/d_genel.h"
#include "app/forms/formopen.h"
#include "app/forms/receiptnumbers.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/support/filebytes.h"

#include "library/controls/kvwinbutton.h"
#include "library/translation/filesearch.h"
#include "platform/data/dblineedit.h"
#include "platform/image/jpeg.h"
#include "platform/widgets/inputbox.h"
#include "tests/support/scoped.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace zv::settings::test {
namespace {

using app::test::ConnectedModule;
using app::test::MessageBoxRecorder;

using zv::test::InputBoxRecorder;

class PrgAyarTest : public ::testing::Test
{
public:
    PrgAyarTest()
    {
        app::D_Genel = &db.dm();
        session::oturum().ServerModu = true;
        session::oturum().MesajTipi = 1;
        declareAyar(depo);
        depo.setFileName(db.home.path() + QStringLiteral("ayar.ini"));
    }
    ~PrgAyarTest() override
    {
        form.reset();
        session::oturum().ServerModu = false;
    }

    TK_PrgAyarF& ac()
    {
        form = std::make_unique<TK_PrgAyarF>();
        return goster();
    }

    // Opened as the main menu opens it: made and translated by the dialog opener.
    TK_PrgAyarF& menudenAc()
    {
        translation::TFileSearch ceviri;
        const zv::test::ScopedValue cevir(forms::formCevir,
                                          [&ceviri](QWidget& pencere) { ceviri.DilDosyasiYukle(pencere); });
        forms::DialogFormAc(K_PrgAyarF, false);
        form.reset(K_PrgAyarF.data());
        return goster();
    }

    TK_PrgAyarF& goster()
    {
        form->setAyarDeposu(&depo);
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        return *form;
    }

    template <class T>
    T* kontrol(const char* ad)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }

    data::EditableDataSet& ayar() { return db.dm().Ayar_Ds; }
    qlonglong uretec()
    {
        return db.column(QStringLiteral("SELECT GEN_ID(MAKBUZ_NO_GEN, 0) FROM RDB$DATABASE")).value(0).toLongLong();
    }
    QString ayarDegeri(const char* kolon)
    {
        return db.column(QStringLiteral("SELECT %1 FROM AYAR").arg(QLatin1String(kolon))).value(0);
    }

    // Types the company names and saves, as the user does.
    void sirketiKaydet()
    {
        kontrol<data::DBLineEdit>("EditKISAADI")->setFocus();
        QTest::keyClicks(kontrol<data::DBLineEdit>("EditKISAADI"), QStringLiteral("KISA"));
        kontrol<data::DBLineEdit>("EditTICARIUNVANI")->setFocus();
        QTest::keyClicks(kontrol<data::DBLineEdit>("EditTICARIUNVANI"), QStringLiteral("UNVAN"));
        kontrol<TKvWinButton>("BtnKaydet")->click();
    }

    ConnectedModule db;
    TKvStorage depo;
    std::unique_ptr<TK_PrgAyarF> form;
};

TEST_F(PrgAyarTest, AnEmptySettingsTableStartsWithANewRowAndItsDefaults)
{
    ac();
    EXPECT_EQ(ayar().state(), data::DataSetState::Insert);
    EXPECT_EQ(ayar().fieldByName(QStringLiteral("MAKBUZ_OTONO")).asInteger(), 1);
    EXPECT_DOUBLE_EQ(ayar().fieldByName(QStringLiteral("MAKBUZ_NO")).asFloat(), 1);
    EXPECT_EQ(ayar().fieldByName(QStringLiteral("MAKBUZ_BSMKSAYI")).asInteger(), 5);
    EXPECT_EQ(kontrol<QComboBox>("ComboMAKBUZBSMKSAYI")->currentText(), QStringLiteral("5 Basamağa tamamla"));
    EXPECT_EQ(kontrol<QListWidget>("ListBox1")->count(), 4);
    EXPECT_EQ(QApplication::focusWidget(), kontrol<QWidget>("EditKISAADI"));
}

TEST_F(PrgAyarTest, TheCompanyNamesAreRequiredAndTheFormCannotCloseWithoutARow)
{
    MessageBoxRecorder kutular;
    ac();
    kontrol<TKvWinButton>("BtnKaydet")->click();
    ASSERT_FALSE(kutular.boxes.isEmpty());
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Lütfen Firma Kısa adını giriniz!"));
    EXPECT_EQ(ayar().state(), data::DataSetState::Insert);

    // "Hayır" to the save question drops the new row: no row, no closing.
    kutular.answers = {QMessageBox::No};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(kutular.boxes.last().text,
              QStringLiteral("Program Ayarlarını kaydetmeden programı kullanmaya devam edemezsiniz."));
    EXPECT_TRUE(form->isVisible());

    form.reset();
    ac();
    sirketiKaydet();
    EXPECT_EQ(ayar().state(), data::DataSetState::Browse);
    EXPECT_EQ(ayarDegeri("KISAADI"), QStringLiteral("KISA"));
    EXPECT_EQ(ayarDegeri("TICARIUNVANI"), QStringLiteral("UNVAN"));
    EXPECT_TRUE(form->close());
}

// Opened from the menu and closed with no change, the form asks nothing and
// writes nothing: with the settings row kept open from before and with it read
// anew (as after a restart), also when the row holds an address of two lines.
TEST_F(PrgAyarTest, OpenedAndClosedUntouchedItAsksNothingAndWritesNothing)
{
    MessageBoxRecorder kutular;
    ac();
    kontrol<QWidget>("MemoADRES")->setFocus();
    QTest::keyClicks(kontrol<QWidget>("MemoADRES"), QStringLiteral("Cadde 1"));
    QTest::keyClick(kontrol<QWidget>("MemoADRES"), Qt::Key_Return);
    QTest::keyClicks(kontrol<QWidget>("MemoADRES"), QStringLiteral("Ankara"));
    sirketiKaydet();
    ASSERT_EQ(ayar().state(), data::DataSetState::Browse);
    ASSERT_TRUE(form->close());
    ASSERT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    const QString surum = ayarDegeri("RDB$RECORD_VERSION");

    for (const bool yenidenOku : {false, true}) {
        SCOPED_TRACE(yenidenOku ? "read anew" : "kept open");
        form.reset();
        if (yenidenOku)
            ayar().close();
        menudenAc();
        QApplication::processEvents();
        EXPECT_EQ(ayar().state(), data::DataSetState::Browse);
        EXPECT_FALSE(kontrol<TKvWinButton>("BtnKaydet")->isEnabled());
        EXPECT_FALSE(kontrol<TKvWinButton>("BtnVazgec")->isEnabled());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << "Esc closes";
        EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
        EXPECT_EQ(ayarDegeri("RDB$RECORD_VERSION"), surum) << "the row is not written";
        EXPECT_FALSE(QFile::exists(depo.fileName())) << "no backup setting written";
    }

    // A real change asks.
    form.reset();
    menudenAc();
    kontrol<QWidget>("EditYETKILISI")->setFocus();
    QTest::keyClicks(kontrol<QWidget>("EditYETKILISI"), QStringLiteral("X"));
    EXPECT_TRUE(kontrol<TKvWinButton>("BtnKaydet")->isEnabled());
    kutular.answers = {QMessageBox::No};
    EXPECT_TRUE(form->close());
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes.first().text, QStringLiteral("Kayıt üzerindeki değişiklikleri kaydetmek ister misiniz?"));
}

TEST_F(PrgAyarTest, TheNextReceiptNumberSetsTheCounterAtOnceAndTheRowFollowsTheCounter)
{
    MessageBoxRecorder kutular;
    InputBoxRecorder sorular;
    ac();
    sirketiKaydet();
    ASSERT_EQ(ayar().state(), data::DataSetState::Browse);
    QToolButton* dugme = kontrol<QToolButton>("BtnMAKBUZNO");

    // The same number changes nothing.
    sorular.answers = {QStringLiteral("1")};
    dugme->click();
    EXPECT_EQ(ayar().state(), data::DataSetState::Browse);
    EXPECT_EQ(uretec(), 0);
    EXPECT_EQ(sorular.asked.last().prompt, QStringLiteral("Yeni makbuz numarasını giriniz"));
    EXPECT_EQ(sorular.asked.last().text, QStringLiteral("1"));

    // Anything but a whole number of 0 or more is refused and asked again; the
    // generator never sees the typed text.
    sorular.answers = {QStringLiteral("12,5"), QStringLiteral("7; DROP"), QStringLiteral("-3"), QStringLiteral("500")};
    dugme->click();
    EXPECT_EQ(kutular.boxes.size(), 3);
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Yanlış değer girdiniz !\nRakamsal değer giriniz..."));
    EXPECT_EQ(uretec(), 500) << "set at once";
    EXPECT_EQ(kontrol<QLineEdit>("EditMAKBUZNO")->text(), QStringLiteral("500"));

    // "Vazgeç" keeps the counter, and the row shows what the counter gives next.
    kontrol<TKvWinButton>("BtnVazgec")->click();
    EXPECT_EQ(ayar().state(), data::DataSetState::Browse);
    EXPECT_EQ(uretec(), 500);
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("500"));
    EXPECT_EQ(kontrol<QLineEdit>("EditMAKBUZNO")->text(), QStringLiteral("500"));
    EXPECT_EQ(forms::SiradakiMakbuzNo(db.dm()), 500);

    // Saved, the row stores the counter's next number even when receipts were
    // numbered in between.
    sorular.answers = {QStringLiteral("640")};
    dugme->click();
    QString numara;
    forms::MakbuzNoOlustur(db.dm(), QStringLiteral("MAKBUZ"), {}, {}, 0, 1, numara);
    EXPECT_EQ(numara, QStringLiteral("640"));
    kontrol<TKvWinButton>("BtnKaydet")->click();
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("641"));

    // Closed without saving: the same.
    sorular.answers = {QStringLiteral("700")};
    dugme->click();
    kutular.answers = {QMessageBox::No};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("700"));
}

// A number set lower and then given up ("Vazgeç") leaves the counter below the
// row; the row keeps its number and the next receipt takes it, not the lower
// one. Saved, the lower number is the user's choice and holds.
TEST_F(PrgAyarTest, ALowerNumberGivenUpLeavesTheRowAndTheNextReceiptWhereTheyWere)
{
    MessageBoxRecorder kutular;
    InputBoxRecorder sorular;
    db.execute(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO 12"));
    ac();
    sirketiKaydet();
    ASSERT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("12"));
    QToolButton* dugme = kontrol<QToolButton>("BtnMAKBUZNO");

    sorular.answers = {QStringLiteral("2")};
    dugme->click();
    EXPECT_EQ(uretec(), 2);
    kontrol<TKvWinButton>("BtnVazgec")->click();
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("12"));
    EXPECT_EQ(kontrol<QLineEdit>("EditMAKBUZNO")->text(), QStringLiteral("12"));
    EXPECT_EQ(forms::SiradakiMakbuzNo(db.dm()), 12);
    QString numara;
    forms::MakbuzNoOlustur(db.dm(), QStringLiteral("MAKBUZ"), {}, {}, 0, 1, numara);
    EXPECT_EQ(numara, QStringLiteral("12"));
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("13"));

    sorular.answers = {QStringLiteral("5")};
    dugme->click();
    kontrol<TKvWinButton>("BtnKaydet")->click();
    EXPECT_EQ(ayarDegeri("MAKBUZ_NO"), QStringLiteral("5"));
    forms::MakbuzNoOlustur(db.dm(), QStringLiteral("MAKBUZ"), {}, {}, 0, 1, numara);
    EXPECT_EQ(numara, QStringLiteral("5"));
}

TEST_F(PrgAyarTest, OnAClientTheReceiptPageCannotBeReached)
{
    session::oturum().ServerModu = false;
    ac();
    QListWidget* liste = kontrol<QListWidget>("ListBox1");
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(2)->text(), QStringLiteral("Yedekleme"));
}

TEST_F(PrgAyarTest, BackupSettingsAreSavedAndPutBackOnlyThroughTheirButtons)
{
    depo.setStoredValue(u"YEDEKDIZIN", QStringLiteral("/yedek/eski"));
    depo.setStoredValue(u"YEDEKTURU", QStringLiteral("1"));
    depo.setStoredValue(u"OTOYEDEK", QStringLiteral("True"));
    depo.saveValues();
    const QByteArray dosya = zv::test::readFileBytes(depo.fileName());
    ac();
    auto* dizin = kontrol<QLineEdit>("EditYEDEKDIZIN");
    auto* kaydet = kontrol<TKvWinButton>("BtnYedekKaydet");
    EXPECT_EQ(dizin->text(), QStringLiteral("/yedek/eski"));
    EXPECT_TRUE(kontrol<QRadioButton>("RadioHAFTALIK")->isChecked());
    EXPECT_FALSE(kaydet->isEnabled());

    dizin->clear();
    kontrol<QRadioButton>("RadioAYLIK")->setChecked(true);
    EXPECT_TRUE(kaydet->isEnabled());
    kontrol<TKvWinButton>("BtnYedekIptal")->click();
    EXPECT_EQ(dizin->text(), QStringLiteral("/yedek/eski"));
    EXPECT_TRUE(kontrol<QRadioButton>("RadioHAFTALIK")->isChecked());
    EXPECT_EQ(zv::test::readFileBytes(depo.fileName()), dosya) << "nothing written";

    dizin->setText(QStringLiteral("/yedek/yeni"));
    kontrol<QCheckBox>("CheckOTOYEDEK")->setChecked(false);
    EXPECT_FALSE(kontrol<QWidget>("GroupYEDEKTURU")->isEnabled());
    kaydet->click();
    TKvStorage okunan;
    declareAyar(okunan);
    okunan.setFileName(depo.fileName());
    EXPECT_EQ(okunan.getStoredValue(u"YEDEKDIZIN"), QStringLiteral("/yedek/yeni"));
    EXPECT_EQ(okunan.getStoredValue(u"OTOYEDEK"), QStringLiteral("False"));
    EXPECT_FALSE(kaydet->isEnabled());
}

TEST_F(PrgAyarTest, ANewLogoReplacesTheOldOneAndAFailedOneKeepsIt)
{
    MessageBoxRecorder kutular;
    QImage resim(40, 20, QImage::Format_RGB32);
    resim.fill(Qt::red);
    const QString birinci = db.home.path() + QStringLiteral("logo1.jpg");
    const QString ikinci = db.home.path() + QStringLiteral("logo2.jpg");
    ASSERT_TRUE(resim.save(birinci, "JPG"));
    resim.fill(Qt::blue);
    ASSERT_TRUE(resim.save(ikinci, "JPG"));
    const auto satirlar = [this] {
        fb::Transaction tr(db.dm().Dosya_DB.attachment());
        fb::Statement sorgu(tr, QStringLiteral("SELECT DOSYAADI FROM DOSYA WHERE BAGKODU='FIRMALOGO'"));
        sorgu.execute();
        QStringList adlar;
        while (sorgu.fetch())
            adlar << sorgu.value(0).toString().trimmed();
        return adlar;
    };
    int degisti = 0;
    const zv::test::ScopedValue logoDegisti(FirmaLogosuDegisti, [&degisti] { ++degisti; });
    const zv::test::ScopedValue secici(TK_PrgAyarF::resimSecici());

    ac();
    QString secilen = birinci;
    TK_PrgAyarF::resimSecici() = [&secilen](QWidget*) { return secilen; };
    form->ResimEkle();
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("logo1.jpg")});
    secilen = ikinci;
    form->ResimEkle();
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("logo2.jpg")}) << "exactly one logo row";
    EXPECT_FALSE(kontrol<QLabel>("ImageLOGO")->pixmap().isNull());
    EXPECT_EQ(degisti, 2);

    // A file that cannot be stored (not a readable bitmap) keeps the logo.
    const QString bozuk = db.home.path() + QStringLiteral("bozuk.bmp");
    zv::test::writeFileBytes(bozuk, "BMbozuk");
    secilen = bozuk;
    EXPECT_ANY_THROW(form->ResimEkle());
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("logo2.jpg")});

    kutular.answers = {QMessageBox::No};
    form->ResimSil();
    EXPECT_EQ(satirlar().size(), 1);
    kutular.answers = {QMessageBox::Yes};
    form->ResimSil();
    EXPECT_TRUE(satirlar().isEmpty());
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Resmi kaldırmak istediğinizden emin misiniz."));
    EXPECT_EQ(kutular.boxes.last().defaultButton, QMessageBox::No);
}

} // namespace
} // namespace zv::settings::test
