// Keys of the transaction window: Esc with a drop-down open, F4 on the receipt
// menu and the record buttons of a new transaction.
#include "tests/app/records/islemtestsupport.h"
#include "tests/support/settle.h"

#include "app/mainwindow/islembaglantilari.h"
#include "app/mainwindow/reportmenus.h"
#include "tests/app/forms/formstest.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace zv::records::test {
namespace {

using data::DataSetState;

class IslemTuslari : public IslemFixture
{
protected:
    // Presses a key where the user's focus is (in the form).
    static void bas(TK_IslemF& form, Qt::Key tus, Qt::KeyboardModifiers kipler = Qt::NoModifier)
    {
        QWidget* odak = QApplication::focusWidget();
        QTest::keyClick(odak && form.isAncestorOf(odak) ? odak : EditADISOYADI(form), tus, kipler);
    }
};

// Esc closes the open drop-down only: no closing question; the next Esc asks it.
TEST_F(IslemTuslari, EscWithADropDownOpenClosesTheDropDownOnly)
{
    MessageBoxRecorder kutular;
    kutular.answers = {QMessageBox::Cancel};
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    data::DBComboBox* tur = ComboISLEMTURU(*form);
    tur->setFocus();
    tur->showPopup();
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    QWidget* acilir = QApplication::activePopupWidget();
    QTest::keyClick(acilir->focusWidget() ? acilir->focusWidget() : acilir, Qt::Key_Escape);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    forms::test::settle();
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);

    // Back in the window, the next Esc is the window's.
    QApplication::setActiveWindow(form.get());
    tur->setFocus();
    bas(*form, Qt::Key_Escape);
    forms::test::settle();
    ASSERT_EQ(kutular.boxes.size(), 1) << "the window asks its closing question";
    EXPECT_TRUE(form->isVisible()) << "\"İptal\" keeps it";
}

// A new transaction is no stored record: "Sil" is off until it is saved.
TEST_F(IslemTuslari, DeleteIsOffUntilTheTransactionIsStored)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    forms::test::settle();
    QToolButton* sil = BiDiDBNavigator1(*form)->button(NavigateBtn::Delete);
    EXPECT_FALSE(sil->isEnabled());
    doldur(*form);
    kaydet(*form);
    forms::test::settle();
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_TRUE(sil->isEnabled());
}

// F4 drops the receipt menu down with its first item chosen: Enter runs it.
TEST_F(IslemTuslari, F4OpensTheReceiptMenuWithItsFirstItemChosen)
{
    QTemporaryDir home;
    forms::test::ScopedEnv env("ZELVANOR_HOME", home.path().toUtf8());
    QWidget anaPencere;
    mainwindow::RaporBaglantisi baglanti(&anaPencere);
    baglanti.programciModu = [] { return false; };
    mainwindow::AnaPencereIslemBaglantilari islemBaglantilari(&baglanti);
    baglantilar = &islemBaglantilari;
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EditADISOYADI(*form)->setFocus();

    bas(*form, Qt::Key_F4);
    QMenu* menu = baglanti.PopupOzelRapor();
    ASSERT_EVENTUALLY(menu->isVisible());
    QAction* ilk = nullptr;
    for (QAction* oge : menu->actions())
        if (!ilk && oge->isVisible() && oge->isEnabled() && !oge->isSeparator())
            ilk = oge;
    ASSERT_NE(ilk, nullptr);
    EXPECT_EQ(menu->activeAction(), ilk);
    QSignalSpy calisti(ilk, &QAction::triggered);
    MessageBoxRecorder kutular;
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(calisti.count(), 1);
    menu->hide();
}

} // namespace
} // namespace zv::records::test
