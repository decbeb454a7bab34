/*
 * Drives the window for transaction types through its buttons, edits and combo boxes, then reads
 * the ISLEMTUR table back, so that what the user sees and what is stored are checked together.
 * Rows a test needs go into the table first; ac() then opens the window and collects its widgets,
 * and ui(), ds() and alan() all refer to that open window. Message boxes are recorded in kutular
 * and answered from its prepared answers, so a reply has to be set before the step that asks. Two
 * further fixtures build on the common one: one adds a file chooser and a picture folder for the
 * logo, the other adds priced rows and a way to run steps inside the modal bulk change panel.
 */
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/program/folders.h"
#include "app/records/dbmaskedit.h"
#include "app/records/k_islemturf.h"

#include "library/controls/bididbnavigator.h"
#include "platform/core/guard.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/balloonhint.h"

#include "tests/app/records/recordcardfixture.h"

#include "library/grid/kvrxdbgrid.h"
#include "library/controls/kvspeedbutton.h"
#include "platform/data/dbcheckbox.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dbnumberedit.h"
#include "tests/support/scoped.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <memory>

namespace zv::records {
namespace {

using forms::test::settle;

// The form's widgets, found by their names.
struct Denetimler
{
    explicit Denetimler(QWidget& f)
    {
        // The ASSERT sits in a lambda, so a failure leaves the lambda and not the constructor: the
        // missing widget is reported by name, its pointer stays null and the remaining lookups
        // still run.
        auto bul = [&f](auto*& w, const char* ad) {
            // The class to look for is taken from the pointer's own type, so a widget with the
            // right name but another class counts as missing too.
            w = f.findChild<std::remove_reference_t<decltype(*w)>*>(QLatin1String(ad));
            ASSERT_NE(w, nullptr) << ad;
        };
        bul(DBEdit1, "DBEdit1");
        bul(EditUCRETORANI, "EditUCRETORANI");
        bul(EditUCRETTUTARI, "EditUCRETTUTARI");
        bul(EditTESISATNO, "EditTESISATNO");
        bul(EditHAZIRTESISATNO, "EditHAZIRTESISATNO");
        bul(MaskEditHAZIRTESISATNO, "MaskEditHAZIRTESISATNO");
        bul(ComboTAHSILATTIPI, "ComboTAHSILATTIPI");
        bul(ComboTAHSILATHESABI, "ComboTAHSILATHESABI");
        bul(ComboODEMETIPI, "ComboODEMETIPI");
        bul(ComboODEMEHESABI, "ComboODEMEHESABI");
        bul(DBCheckBox1, "DBCheckBox1");
        bul(DBImage1, "DBImage1");
        bul(KvSpeedButton2, "KvSpeedButton2");
        bul(KvSpeedButton4, "KvSpeedButton4");
        bul(BiDiDBNavigator1, "BiDiDBNavigator1");
        bul(PanelTOPLU, "PanelTOPLU");
        bul(CalcTOPLUORAN, "CalcTOPLUORAN");
        bul(CalcTOPLUTUTAR, "CalcTOPLUTUTAR");
        bul(CheckTOPLUBEDELSIZ, "CheckTOPLUBEDELSIZ");
        bul(TopluDegisiklik, "TopluDegisiklik");
        bul(TopluDegistir, "TopluDegistir");
        bul(TopluVazgec, "TopluVazgec");
    }

    // The form owns all of these; the pointers are good for as long as the form lives.
    data::DBLineEdit* DBEdit1 = nullptr;
    data::DBNumberEdit* EditUCRETORANI = nullptr;
    data::DBNumberEdit* EditUCRETTUTARI = nullptr;
    data::DBLineEdit* EditTESISATNO = nullptr;
    data::DBLineEdit* EditHAZIRTESISATNO = nullptr;
    DBMaskEdit* MaskEditHAZIRTESISATNO = nullptr;
    data::DBComboBox* ComboTAHSILATTIPI = nullptr;
    data::DBComboBox* ComboTAHSILATHESABI = nullptr;
    data::DBComboBox* ComboODEMETIPI = nullptr;
    data::DBComboBox* ComboODEMEHESABI = nullptr;
    data::DBCheckBox* DBCheckBox1 = nullptr;
    QLabel* DBImage1 = nullptr;
    TKvSpeedButton* KvSpeedButton2 = nullptr;
    TKvSpeedButton* KvSpeedButton4 = nullptr;
    TBiDiDBNavigator* BiDiDBNavigator1 = nullptr;
    QWidget* PanelTOPLU = nullptr;
    QDoubleSpinBox* CalcTOPLUORAN = nullptr;
    QDoubleSpinBox* CalcTOPLUTUTAR = nullptr;
    QCheckBox* CheckTOPLUBEDELSIZ = nullptr;
    QAction* TopluDegisiklik = nullptr;
    QAction* TopluDegistir = nullptr;
    QAction* TopluVazgec = nullptr;
};

class IslemTurFormu : public test::KayitKartiTesti<TK_IslemTurF>
{
protected:
    // The file chooser belongs to the class and not to one form, so it outlives the test. It is
    // replaced here so that a path picked by one test does not reach the next.
    void TearDown() override
    {
        KayitKartiTesti::TearDown();
        TK_IslemTurF::setDosyaSecici([](QWidget*, const QString&) { return QString(); });
    }

    // Hides the inherited ac() to collect the widgets once the form exists. ui() dereferences
    // denetimler, so it may be used after this call and not before.
    void ac()
    {
        KayitKartiTesti::ac();
        denetimler = std::make_unique<Denetimler>(*form);
    }

    Denetimler& ui() { return *denetimler; }
    data::EditableDataSet& ds() { return form->IslemTur_Ds(); }
    // Looks the field up in the current row at the time of the call, so the same name gives
    // another value after locate() or next().
    data::Field& alan(const char* ad) { return ds().fieldByName(QLatin1String(ad)); }

    std::unique_ptr<Denetimler> denetimler;
};

TEST_F(IslemTurFormu, NewTypeTakesItsDefaultsAndAKeyFromTheGenerator)
{
    ac();
    dugme(NavigateBtn::Insert);
    ASSERT_EQ(ds().state(), data::DataSetState::Insert);
    // The key is there as soon as the insert starts, before any save. Its exact value depends on
    // the generator, so the test asks for no more than a positive number.
    EXPECT_GT(alan("BLKODU").asFloat(), 0);
    EXPECT_EQ(alan("UCRET_ORANI").asFloat(), 0);
    EXPECT_EQ(alan("UCRET_TUTARI").asFloat(), 0);
    EXPECT_EQ(alan("BEDELSIZ").asInteger(), 0);
    EXPECT_EQ(alan("TAHSILAT_TIPI").asInteger(), 1);
    EXPECT_EQ(alan("ODEME_TIPI").asInteger(), 1);
    EXPECT_EQ(alan("TAHSILAT_HESABI_BLKODU").asFloat(), 0);
    EXPECT_EQ(alan("ODEME_HESABI_BLKODU").asFloat(), 0);
    // The field holds the number 1 while the combo box shows the text that belongs to it.
    EXPECT_EQ(ui().ComboTAHSILATTIPI->currentText(), QStringLiteral("Nakit"));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(IslemTurFormu, SavingChecksNameAndFeeInOrderWithTheirMessages)
{
    ac();
    dugme(NavigateBtn::Insert);
    // The name is empty and both fees are still 0, so both checks would refuse this save. Getting
    // the name message shows that the name is checked first.
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("İşlem tanımını giriniz."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);

    yaz(ui().DBEdit1, QStringLiteral("SU FATURASI"));
    // Now the name is filled in and the fees are still at their default 0 with BEDELSIZ 0, which
    // leaves the fee check to refuse.
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("İşlem türü için ücret oranı veya tutarı girmediniz."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);
    EXPECT_TRUE(modul->column(QStringLiteral("SELECT ISLEM_TANIMI FROM ISLEMTUR")).isEmpty());

    // Free of charge: ticking the box sets both fees to 0, disables them and allows the save.
    yaz(ui().EditUCRETTUTARI, QStringLiteral("7"));
    // A click made from code does not move the focus as a mouse click would, so the edit has to be
    // left by hand.
    ui().EditUCRETTUTARI->clearFocus();
    ui().DBCheckBox1->click();
    EXPECT_EQ(alan("UCRET_TUTARI").asFloat(), 0);
    EXPECT_FALSE(ui().EditUCRETTUTARI->isEnabled());
    EXPECT_FALSE(ui().EditUCRETORANI->isEnabled());
    // sonMesaj() would still give the earlier refusal, so a save without a message is recognised
    // by the number of boxes staying the same.
    const int kutuSayisi = kutular.boxes.size();
    dugme(NavigateBtn::Post);
    EXPECT_EQ(kutular.boxes.size(), kutuSayisi) << sonMesaj().toStdString();
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_EQ(
        modul->column(QStringLiteral("SELECT BEDELSIZ || '/' || UCRET_ORANI || '/' || UCRET_TUTARI FROM ISLEMTUR")),
        QStringList{QStringLiteral("1/0.000000000000000/0.000000000000000")});
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(IslemTurFormu, AFeeAllowsTheSaveAndEmptyAmountsAreStoredAsZero)
{
    ac();
    dugme(NavigateBtn::Insert);
    yaz(ui().DBEdit1, QStringLiteral("VERGİ ÖDEMESİ"));
    // Replaces the default 0 with null, so that the 0 found in the table must come from the save.
    alan("UCRET_ORANI").clear();
    yaz(ui().EditUCRETTUTARI, QStringLiteral("3"));
    dugme(NavigateBtn::Post);
    EXPECT_EQ(ds().state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    // Joining with || gives null as soon as one part is null. The full text
    // 0.000000000000000/3.000000000000000 therefore also shows that the cleared rate was stored as
    // a number.
    EXPECT_EQ(modul->column(QStringLiteral("SELECT UCRET_ORANI || '/' || UCRET_TUTARI FROM ISLEMTUR")),
              QStringList{QStringLiteral("0.000000000000000/3.000000000000000")});
}

TEST_F(IslemTurFormu, NamesDifferingOnlyInTurkishCaseCannotBothExist)
{
    modul->execute(
        QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (900, 'İŞLEM ÇİFTİ', 1)"));
    ac();
    dugme(NavigateBtn::Insert);
    // In Turkish the capital of i is İ and not I, so a comparison with the usual upper case rules
    // would take this name and the stored one for different names.
    yaz(ui().DBEdit1, QStringLiteral("işlem çifti"));
    // With a fee entered, the duplicate name is the one reason left to refuse the save.
    yaz(ui().EditUCRETTUTARI, QStringLiteral("1"));
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("Aynı işlem tanımı daha önce kullanılmış."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);
    // Drops the refused new record, so that locate() below starts from a dataset that is not being
    // edited.
    dugme(NavigateBtn::Cancel);

    // The record's own row is not a duplicate of itself.
    ASSERT_TRUE(ds().locate(QStringLiteral("BLKODU"), 900.0));
    kutular.boxes.clear();
    ds().edit();
    // The name stays untouched: the save runs the duplicate check on a name that the table already
    // holds under the same key, 900.
    alan("MAKBUZ_ACIKLAMA").setValue(QStringLiteral("yeni metin"));
    dugme(NavigateBtn::Post);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << sonMesaj().toStdString();
    EXPECT_EQ(modul->column(QStringLiteral("SELECT MAKBUZ_ACIKLAMA FROM ISLEMTUR")),
              QStringList{QStringLiteral("yeni metin")});
}

TEST_F(IslemTurFormu, WithoutTheRightNoTypeIsAddedChangedOrDeleted)
{
    modul->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (901, 'A', 1)"));
    ac();
    session::oturum().SysdbaMi = false;
    // This user may change types but neither add nor delete them. The rights change while the
    // window is open, and the later steps act on the new list, so a right is looked up when the
    // action is tried.
    session::oturum().KullaniciYetkileri = QStringList{QStringLiteral("ISLEMTURDUZENLE")};
    dugme(NavigateBtn::Insert);
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_TRUE(sonMesaj().contains(QStringLiteral("Kayıt eklemek için yetkiniz yok."))) << sonMesaj().toStdString();
    dugme(NavigateBtn::Delete);
    EXPECT_TRUE(sonMesaj().contains(QStringLiteral("Kayıt silmek için yetkiniz yok."))) << sonMesaj().toStdString();
    EXPECT_EQ(ds().recordCount(), 1);

    // The other way round: deleting is allowed and changing is not.
    session::oturum().KullaniciYetkileri = QStringList{QStringLiteral("ISLEMTURSIL")};
    // Typing is what normally puts the dataset into Edit, as the closing test shows. Here the
    // state has to stay Browse, so the refusal comes at the first key and not at the save.
    yaz(ui().DBEdit1, QStringLiteral("B"));
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_TRUE(sonMesaj().contains(QStringLiteral("Kayıt düzenlemek için yetkiniz yok."))) << sonMesaj().toStdString();

    // With the right, No to the delete question keeps the row, Yes deletes it.
    kutular.answers = {QMessageBox::No};
    dugme(NavigateBtn::Delete);
    EXPECT_EQ(modul->column(QStringLiteral("SELECT COUNT(*) FROM ISLEMTUR")), QStringList{QStringLiteral("1")});
    kutular.answers = {QMessageBox::Yes};
    dugme(NavigateBtn::Delete);
    EXPECT_EQ(modul->column(QStringLiteral("SELECT COUNT(*) FROM ISLEMTUR")), QStringList{QStringLiteral("0")});

    // With balloon messages a refusal points at the record navigator.
    session::oturum().MesajTipi = 0;
    session::oturum().KullaniciYetkileri = QStringList{};
    const int kutuSayisi = kutular.boxes.size();
    dugme(NavigateBtn::Insert);
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_EQ(kutular.boxes.size(), kutuSayisi);
    widgets::BalloonHint* balon = forms::currentBalloonHint();
    ASSERT_NE(balon, nullptr);
    EXPECT_EQ(balon->anchor(), ui().BiDiDBNavigator1);
    EXPECT_TRUE(balon->text().contains(QStringLiteral("Kayıt eklemek için yetkiniz yok.")))
        << balon->text().toStdString();
    // The balloon is reached through a free function and not through the form, so it is taken down
    // here instead of being left for the next test to find.
    forms::hideBalloonHint();
}

TEST_F(IslemTurFormu, TheMaskBoxSwitchesTheReadyNumberToAMaskedEditAndBack)
{
    // The mask has eleven digit places. The stored number fills the first one and keeps the next
    // three as spaces; everything after the closing bracket is left out.
    modul->execute(
        QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ, TESISAT_NO_MASK, HAZIR_TESISAT_NO) "
                       "VALUES (902, 'TELEFON', 1, '(9999) 999 99 99;1;', '(0   )')"));
    modul->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (903, 'HAVALE', 1)"));
    ac();
    DBMaskEdit* maskeli = ui().MaskEditHAZIRTESISATNO;
    data::DBLineEdit* duz = ui().EditHAZIRTESISATNO;
    // The steps below count on starting at 902, the row with a mask, and on next() leading to 903,
    // which has none.
    ASSERT_EQ(alan("BLKODU").asFloat(), 902);
    EXPECT_TRUE(maskeli->isVisible());
    EXPECT_FALSE(duz->isVisible());
    // Each 9 of the stored mask, a digit that may be left out, becomes Qt's 0, which means the
    // same; Qt's own 9 would demand a digit. The _ after the semicolon is what an empty place
    // shows.
    EXPECT_EQ(maskeli->inputMask(), QStringLiteral("(0000) 000 00 00;_"));
    EXPECT_EQ(maskeli->displayText(), QStringLiteral("(0___) ___ __ __"));

    // Saving another change keeps the ready number as it was.
    yaz(ui().DBEdit1, QStringLiteral(" TT"));
    dugme(NavigateBtn::Post);
    // The brackets make spaces at either end visible. The number must come back as (0   ) and not
    // padded to the full length of the mask.
    EXPECT_EQ(modul->column(QStringLiteral("SELECT '[' || HAZIR_TESISAT_NO || ']' FROM ISLEMTUR WHERE BLKODU = 902")),
              QStringList{QStringLiteral("[(0   )]")});

    // Typing into the masked edit stores the number with its literals.
    maskeli->setFocus();
    // Position 0 is the bracket and position 1 holds the 0, so typing starts at the second digit
    // place. The ten digits fill the ten places left, stepping over the literals: 532, then 123,
    // 45 and 67.
    maskeli->setCursorPosition(2);
    tuslar(maskeli, QStringLiteral("5321234567"));
    dugme(NavigateBtn::Post);
    EXPECT_EQ(modul->column(QStringLiteral("SELECT HAZIR_TESISAT_NO FROM ISLEMTUR WHERE BLKODU = 902")),
              QStringList{QStringLiteral("(0532) 123 45 67")});

    // Empty places inside the number stay where they were typed.
    maskeli->setFocus();
    maskeli->selectAll();
    QTest::keyClick(maskeli, Qt::Key_Delete);
    // The first place is now empty and is skipped on purpose, so the 5 lands in the second one.
    maskeli->setCursorPosition(2);
    tuslar(maskeli, QStringLiteral("5"));
    EXPECT_EQ(maskeli->displayText(), QStringLiteral("(_5__) ___ __ __"));
    dugme(NavigateBtn::Post);
    // The space before the 5 is kept, since without it the digit would move to the first place on
    // the next load. The empty groups after the bracket are not stored.
    EXPECT_EQ(modul->column(QStringLiteral("SELECT '[' || HAZIR_TESISAT_NO || ']' FROM ISLEMTUR WHERE BLKODU = 902")),
              QStringList{QStringLiteral("[( 5  )]")});
    EXPECT_EQ(maskeli->displayText(), QStringLiteral("(_5__) ___ __ __"));

    // A row without a mask shows the plain edit.
    ds().next();
    EXPECT_FALSE(maskeli->isVisible());
    EXPECT_TRUE(duz->isVisible());

    // A mask typed into the mask box switches at once; clearing it switches back.
    yaz(ui().EditTESISATNO, QStringLiteral("999-99;0;"));
    EXPECT_TRUE(maskeli->isVisible());
    EXPECT_FALSE(duz->isVisible());
    // Only the part before the first semicolon shapes the Qt mask: with 0 in the second part here
    // and 1 in the first row, the ending is ;_ both times.
    EXPECT_EQ(maskeli->inputMask(), QStringLiteral("000-00;_"));
    ui().EditTESISATNO->selectAll();
    QTest::keyClick(ui().EditTESISATNO, Qt::Key_Delete);
    EXPECT_FALSE(maskeli->isVisible());
    EXPECT_TRUE(duz->isVisible());
    // The mask has to go as well as the widget, or the hidden edit would keep the pattern of a
    // mask that is no longer there.
    EXPECT_TRUE(maskeli->inputMask().isEmpty());
}

TEST_F(IslemTurFormu, AccountListsFollowTheKindAndAPaymentOnlyAccountIsNeverACollectionAccount)
{
    // The four accounts differ in kind (TIP) and in the ODEME and TAHSILAT flags, so a list that
    // filtered by just one of these would show an account too many.
    modul->execute(
        QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT) VALUES (1, 1, 'KASA', 1, 1)"));
    modul->execute(
        QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT) VALUES (2, 1, 'ÖDEME KASASI', 1, 0)"));
    modul->execute(
        QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT) VALUES (3, 3, 'POS 1', 0, 1)"));
    modul->execute(
        QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT) VALUES (4, 2, 'BANKA', 1, 0)"));
    // BEDELSIZ is 1, so the fee check does not stand in the way of the save at the end.
    modul->execute(
        QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ, TAHSILAT_TIPI, "
                       "TAHSILAT_HESABI_BLKODU, ODEME_TIPI, ODEME_HESABI_BLKODU) VALUES (904, 'T', 1, 1, 1, 1, 2)"));
    ac();
    EXPECT_EQ(ogeler(ui().ComboTAHSILATHESABI), QStringList{QStringLiteral("KASA")});
    EXPECT_EQ(ui().ComboTAHSILATHESABI->currentText(), QStringLiteral("KASA"));
    QStringList odemeler = ogeler(ui().ComboODEMEHESABI);
    // The order of the list is not part of what is tested, so it is sorted before the comparison.
    odemeler.sort();
    EXPECT_EQ(odemeler, (QStringList{QStringLiteral("KASA"), QStringLiteral("ÖDEME KASASI")}));
    EXPECT_EQ(ui().ComboODEMEHESABI->currentText(), QStringLiteral("ÖDEME KASASI"));

    // Changing the collection kind refills its list and clears the account.
    sec(ui().ComboTAHSILATTIPI, 3);
    EXPECT_EQ(ds().state(), data::DataSetState::Edit);
    EXPECT_EQ(alan("TAHSILAT_TIPI").asInteger(), 3);
    EXPECT_TRUE(alan("TAHSILAT_HESABI_BLKODU").isNull());
    EXPECT_EQ(ogeler(ui().ComboTAHSILATHESABI), QStringList{QStringLiteral("POS 1")});
    // The new list has a single entry, yet it is not chosen for the user.
    EXPECT_EQ(ui().ComboTAHSILATHESABI->currentIndex(), -1);
    EXPECT_EQ(alan("ODEME_HESABI_BLKODU").asFloat(), 2) << "the payment account stays";

    // A bank account used for payments only is never offered for collections.
    sec(ui().ComboTAHSILATTIPI, 2);
    EXPECT_TRUE(ogeler(ui().ComboTAHSILATHESABI).isEmpty());
    sec(ui().ComboODEMETIPI, 2);
    EXPECT_EQ(ogeler(ui().ComboODEMEHESABI), QStringList{QStringLiteral("BANKA")});
    EXPECT_TRUE(alan("ODEME_HESABI_BLKODU").isNull());

    // The empty kind offers nothing.
    sec(ui().ComboTAHSILATTIPI, 0);
    EXPECT_TRUE(alan("TAHSILAT_TIPI").isNull());
    EXPECT_TRUE(ogeler(ui().ComboTAHSILATHESABI).isEmpty());

    // Picking an account stores its key.
    sec(ui().ComboTAHSILATTIPI, 1);
    // Back at kind 1 the list again holds just KASA, so position 0 stands for key 1.
    sec(ui().ComboTAHSILATHESABI, 0);
    dugme(NavigateBtn::Post);
    // The payment account was cleared by the change of kind and is null. COALESCE turns it into a
    // word, as a null part would make the whole joined text null.
    EXPECT_EQ(modul->column(
                  QStringLiteral("SELECT TAHSILAT_TIPI || '/' || TAHSILAT_HESABI_BLKODU || '/' || ODEME_TIPI || '/' "
                                 "|| COALESCE(ODEME_HESABI_BLKODU, 'NULL') FROM ISLEMTUR")),
              QStringList{QStringLiteral("1/1.000000000000000/2/NULL")});
}

TEST_F(IslemTurFormu, ClosingAsksToSavePendingChangesAndCancelKeepsTheWindow)
{
    modul->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (906, 'ESKİ', 1)"));
    ac();
    // The fixture opens the window itself, so the shared pointer is set by hand to see what
    // closing does to it.
    K_IslemTurF = form;
    yaz(ui().DBEdit1, QStringLiteral("X"));
    ASSERT_EQ(ds().state(), data::DataSetState::Edit);
    // Cancel has to stop the close and also leave the edit pending, so the shared pointer still
    // names the window.
    kutular.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ds().state(), data::DataSetState::Edit);
    EXPECT_EQ(K_IslemTurF, form);

    kutular.answers = {QMessageBox::No};
    EXPECT_TRUE(form->close());
    // The shared pointer is null as soon as close() returns; the deletion of the window itself is
    // checked after settle(). From then on ui() and ds() must not be used, as the form they refer
    // to is gone.
    EXPECT_TRUE(K_IslemTurF.isNull());
    settle();
    EXPECT_TRUE(form.isNull()) << "the window frees itself";
    EXPECT_EQ(modul->column(QStringLiteral("SELECT ISLEM_TANIMI FROM ISLEMTUR")), QStringList{QStringLiteral("ESKİ")});
}

// The logo: pictures are stored as JPEG converted in memory, an icon as it is;
// no file is written anywhere.
class IslemTurLogo : public IslemTurFormu
{
protected:
    void SetUp() override
    {
        IslemTurFormu::SetUp();
        modul->execute(
            QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (905, 'LOGOLU', 1)"));
        // The folder is emptied before the test, so any file listed in it afterwards was put there
        // during the test.
        QDir(program::TempDizini()).removeRecursively();
        QDir().mkpath(program::TempDizini());
    }

    // Stands in for the file dialog: the chooser hands back the given path and also checks the
    // filter it is called with. This name hides the sec() used for combo boxes, which a test of
    // this fixture cannot call unqualified.
    void sec(const QString& dosya)
    {
        // The path is captured by copy because the chooser stays set after this function has
        // returned.
        TK_IslemTurF::setDosyaSecici([dosya](QWidget*, const QString& filtre) {
            EXPECT_EQ(filtre, TK_IslemTurF::kLogoFiltresi);
            return dosya;
        });
        ui().KvSpeedButton2->click();
    }

    QByteArray kayitliLogo()
    {
        // A transaction of its own sees committed data and not what is still pending in the form,
        // so a logo is found here after a save. The result is empty both when the row is missing
        // and when it has no logo.
        fb::Transaction tr(modul->dm().Ana_DB.attachment());
        fb::Statement st(tr, QStringLiteral("SELECT LOGO FROM ISLEMTUR WHERE BLKODU = 905"));
        st.execute();
        return st.fetch() ? st.value(0).toByteArray() : QByteArray();
    }

    QStringList klasor(const QString& yol) const { return QDir(yol).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir kaynak;
};

TEST_F(IslemTurLogo, ABitmapIsStoredAsJpegWithoutAnyFileWritten)
{
    const QString bmp = kaynak.filePath(QStringLiteral("logo.bmp"));
    // Width and height differ, so a picture stored with its sides swapped would be noticed.
    QImage resim(40, 30, QImage::Format_RGB32);
    resim.fill(Qt::red);
    ASSERT_TRUE(resim.save(bmp, "BMP"));
    // A file of the chosen name in Temp/ belongs to the user: it must survive.
    const QString tempKopya = program::TempDizini() + QStringLiteral("logo.bmp");
    {
        // The inner block closes the file before the window opens, so its content is on disk by
        // then.
        QFile f(tempKopya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kullanicinin dosyasi");
    }
    ac();
    sec(bmp);
    EXPECT_EQ(ds().state(), data::DataSetState::Edit);
    // The label shows a text when there is no logo, as the icon test below checks, so an empty
    // text means that a picture is shown.
    EXPECT_TRUE(ui().DBImage1->text().isEmpty());
    dugme(NavigateBtn::Post);

    const QByteArray logo = kayitliLogo();
    ASSERT_GE(logo.size(), 2);
    // A JPEG file begins with the bytes FF D8. The size was asserted first because reading these
    // two positions needs at least two bytes.
    EXPECT_EQ(quint8(logo[0]), 0xFF);
    EXPECT_EQ(quint8(logo[1]), 0xD8);
    EXPECT_EQ(QImage::fromData(logo).size(), QSize(40, 30));
    EXPECT_EQ(klasor(kaynak.path()), QStringList{QStringLiteral("logo.bmp")});
    EXPECT_EQ(klasor(program::TempDizini()), QStringList{QStringLiteral("logo.bmp")});
    QFile f(tempKopya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Looking at the list of files is not enough: a working copy under the chosen name would leave
    // the same list but replace this content.
    EXPECT_EQ(f.readAll(), QByteArray("kullanicinin dosyasi"));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(IslemTurLogo, AnIconIsStoredUnchangedAndClearingTheLogoEmptiesIt)
{
    const QString ico = kaynak.filePath(QStringLiteral("simge.ico"));
    const QByteArray bytes("\x00\x00\x01\x00 not a real icon but kept as it is", 45);
    {
        QFile f(ico);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ac();
    // The content is not a readable picture, so a path that tried to convert it could not give the
    // same bytes back.
    sec(ico);
    dugme(NavigateBtn::Post);
    EXPECT_EQ(kayitliLogo(), bytes);
    EXPECT_TRUE(klasor(program::TempDizini()).isEmpty());

    // Clearing is a change like any other: the dataset goes into Edit and the table keeps the old
    // logo until Post.
    ui().KvSpeedButton4->click();
    EXPECT_EQ(ds().state(), data::DataSetState::Edit);
    EXPECT_EQ(ui().DBImage1->text(), QStringLiteral("(Logo Yok)"));
    dugme(NavigateBtn::Post);
    EXPECT_TRUE(kayitliLogo().isEmpty());
}

TEST_F(IslemTurLogo, AnIconWrittenInCapitalsGoesThroughThePictureLoader)
{
    // The extension is compared with its case. A file ending in .ico is stored as it is, while
    // .ICO takes the same way as the other pictures.
    const QString ico = kaynak.filePath(QStringLiteral("SIMGE.ICO"));
    {
        QFile f(ico);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("icon bytes");
    }
    ac();
    sec(ico);
    // The loader does not know the extension: it says so and nothing is stored.
    ASSERT_FALSE(kutular.boxes.isEmpty());
    EXPECT_EQ(sonMesaj(), QStringLiteral("Taninmayan resim formati."));
    // The failure comes before the dataset is put into Edit, so the user is not left with a
    // pending change.
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_TRUE(kayitliLogo().isEmpty());
}

// The bulk fee change, driven inside its modal panel window.
class IslemTurToplu : public IslemTurFormu
{
protected:
    void SetUp() override
    {
        IslemTurFormu::SetUp();
        // Money with two decimals and its symbol, as the login sets them.
        forms::ParaFormatiAyarla(2, QStringLiteral("TL"));
        // Both %1 take the same number, so the rows are 911 'TUR 911' to 913 'TUR 913', each with
        // rate 2, amount 5 and not free.
        for (int i = 1; i <= 3; ++i)
            modul->execute(
                QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, BEDELSIZ) "
                               "VALUES (%1, 'TUR %1', 2, 5, 0)")
                    .arg(910 + i));
    }

    void TearDown() override { IslemTurFormu::TearDown(); }

    // Opens the panel, runs the steps inside it and answers whether it was still
    // open after them (then closes it).
    bool panelde(const std::function<void()>& adimlar)
    {
        bool acikKaldi = false;
        // Opening the panel blocks in trigger() further down, so the steps are queued first and
        // run from the event loop of the modal window.
        QTimer::singleShot(0, [&] {
            // While the panel is open its window() is a dialog of its own; otherwise it is the
            // window of the form. This tells whether the panel was really moved.
            auto* cerceve = qobject_cast<QDialog*>(ui().PanelTOPLU->window());
            if (!cerceve || cerceve == form->window()) {
                ADD_FAILURE() << "the panel is not in its window";
                return;
            }
            EXPECT_TRUE(ui().PanelTOPLU->isVisible());
            EXPECT_FALSE(ui().CheckTOPLUBEDELSIZ->isChecked());
            // The start values are expected on every opening. The second call in the test for Yes
            // would find 1.5 and 2.25 here if the panel kept what was entered before.
            EXPECT_EQ(ui().CalcTOPLUORAN->value(), 0);
            EXPECT_EQ(ui().CalcTOPLUTUTAR->value(), 1);
            // The steps may close the dialog and have it deleted; the QPointer then turns null
            // instead of pointing at freed memory.
            const QPointer<QDialog> izle(cerceve);
            adimlar();
            acikKaldi = izle && izle->isVisible();
            // Without this the panel would stay open and trigger() would not return until the
            // timer below closes it.
            if (acikKaldi)
                cerceve->reject();
        });
        // Never hang: close whatever modal window is still up after a while.
        QTimer emniyet;
        emniyet.setSingleShot(true);
        QObject::connect(&emniyet, &QTimer::timeout, [this] {
            if (auto* cerceve = qobject_cast<QDialog*>(ui().PanelTOPLU->window()); cerceve && cerceve != form->window())
                cerceve->reject();
        });
        // Ten seconds. The timer is local and ends with the function, so it cannot fire into a
        // later test.
        emniyet.start(10000);
        ui().TopluDegisiklik->trigger();
        settle();
        return acikKaldi;
    }

    // SetUp changes the money format: it comes back with the test.
    const zv::test::ScopedValue<qint16> eskiHane{forms::OndalikHane};
    const zv::test::ScopedValue<QString> eskiSayi{forms::SayiFormati};
    const zv::test::ScopedValue<QString> eskiPara{forms::ParaFormati};

    // Gives one text per row as rate/amount/free. The order by key puts 911, 912 and 913 at fixed
    // places in the list.
    QStringList ucretler()
    {
        return modul->column(
            QStringLiteral("SELECT UCRET_ORANI || '/' || UCRET_TUTARI || '/' || BEDELSIZ FROM ISLEMTUR "
                           "ORDER BY BLKODU"));
    }
};

TEST_F(IslemTurToplu, NoFeeIsRefusedBeforeTheQuestionAndNoLeavesEverythingAsItWas)
{
    ac();
    const QStringList once = ucretler();
    EXPECT_TRUE(panelde([&] {
        // The rate already starts at 0, so clearing the amount leaves no fee at all. Exactly one
        // box shows that the question was not asked as well.
        ui().CalcTOPLUTUTAR->setValue(0);
        ui().TopluDegistir->trigger();
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(sonMesaj(), QStringLiteral("Bedelsiz olmayan işlemler için lütfen ücret tanımı yapın."));

        // One fee is enough: the rate stays 0 and the change now gets as far as the question.
        ui().CalcTOPLUTUTAR->setValue(4);
        kutular.answers = {QMessageBox::No};
        ui().TopluDegistir->trigger();
        ASSERT_EQ(kutular.boxes.size(), 2);
        EXPECT_EQ(sonMesaj(), QStringLiteral("Bu işlemi geri alamazsınız! Devam etmek istiyor musunuz?"));
    }));
    EXPECT_EQ(ucretler(), once);

    // Vazgeç closes the panel without a change.
    EXPECT_FALSE(panelde([&] { ui().TopluVazgec->trigger(); }));
    EXPECT_EQ(ucretler(), once);
}

TEST_F(IslemTurToplu, YesSetsTheFeeOfEveryTypeAndTheFreeBoxMakesAllFree)
{
    ac();
    // Moves off the first row, so the check of all three rows also shows that the change does not
    // start at the current one.
    ds().next();
    EXPECT_EQ(ui().CalcTOPLUTUTAR->decimals(), 2);
    EXPECT_EQ(ui().CalcTOPLUTUTAR->suffix(), QStringLiteral(" TL"));
    // False here means that the panel closed by itself after Yes, unlike after a refusal or No,
    // where it stays open.
    EXPECT_FALSE(panelde([&] {
        ui().CalcTOPLUORAN->setValue(1.5);
        ui().CalcTOPLUTUTAR->setValue(2.25);
        kutular.answers = {QMessageBox::Yes};
        ui().TopluDegistir->trigger();
    }));
    const QString ucretli = QStringLiteral("1.500000000000000/2.250000000000000/0");
    EXPECT_EQ(ucretler(), (QStringList{ucretli, ucretli, ucretli}));

    EXPECT_FALSE(panelde([&] {
        // The amount still shows its start value 1 when the box is ticked, yet 0 has to be stored
        // for both fees.
        ui().CheckTOPLUBEDELSIZ->click();
        EXPECT_FALSE(ui().CalcTOPLUORAN->isEnabled());
        EXPECT_FALSE(ui().CalcTOPLUTUTAR->isEnabled());
        kutular.answers = {QMessageBox::Yes};
        ui().TopluDegistir->trigger();
    }));
    const QString bedelsiz = QStringLiteral("0.000000000000000/0.000000000000000/1");
    EXPECT_EQ(ucretler(), (QStringList{bedelsiz, bedelsiz, bedelsiz}));
    EXPECT_EQ(ds().state(), data::DataSetState::Browse);
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(IslemTurToplu, ARowThatCannotBeSavedStopsTheChangeThere)
{
    // The middle row loses its name, so its save fails on the same name check as a save by hand,
    // with one row before it and one after it.
    modul->execute(QStringLiteral("UPDATE ISLEMTUR SET ISLEM_TANIMI = NULL WHERE BLKODU = 912"));
    ac();
    // Whether the panel stays open after the failure is left open here, so the result is not
    // looked at.
    panelde([&] {
        ui().CalcTOPLUTUTAR->setValue(9);
        kutular.answers = {QMessageBox::Yes};
        ui().TopluDegistir->trigger();
        EXPECT_EQ(sonMesaj(), QStringLiteral("İşlem tanımını giriniz."));
    });
    // Rows are saved one at a time and a failure does not take back earlier ones: 911 has the new
    // 0 and 9, while 912, which failed, and 913, which was not reached, keep 2 and 5.
    EXPECT_EQ(ucretler(),
              (QStringList{QStringLiteral("0.000000000000000/9.000000000000000/0"),
                           QStringLiteral("2.000000000000000/5.000000000000000/0"),
                           QStringLiteral("2.000000000000000/5.000000000000000/0")}));
}

} // namespace
} // namespace zv::records
