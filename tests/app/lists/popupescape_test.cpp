// Esc in the transaction list while the drop-down list of one of its controls is open:
// the list closes and the window, with its filter, stays; the next Esc closes
// the window.
#include "app/lists/f_islemf.h"
#include "tests/app/lists/liststestsupport.h"

#include "library/filters/kvfiltreedit.h"

#include <QComboBox>
#include <QTest>

namespace zv::lists::test {
namespace {

using zv::test::settle;

// Drop-down lists of the filter panel and the sort page: a filter, a kind and
// a sort field.
const char* const kAcilirListeler[] = {"ComboISLEMTURU", "ComboTAHSILATTIPI", "ComboSIRA1"};

class EscIleAcilirPencere
    : public ListsFixture
    , public ::testing::WithParamInterface<int>
{};

TEST_P(EscIleAcilirPencere, ClosesThePopUpOnlyAndTheNextEscTheWindow)
{
    const char* const ad = kAcilirListeler[GetParam()];
    SCOPED_TRACE(ad);
    TF_IslemF form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    form.WMDefaultAyarYukle();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<TKvFiltreEdit*>(QStringLiteral("EditTESISATNO"))->setText(QStringLiteral("T1"));

    auto* kontrol = form.findChild<QComboBox*>(QString::fromLatin1(ad));
    ASSERT_NE(kontrol, nullptr);
    kontrol->setFocus();
    kontrol->showPopup();
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    QWidget* acilir = QApplication::activePopupWidget();
    // A key comes after the window system's own news of the drop-down's opening
    // (its exposure, and on some platforms its window's activation): a key sent
    // before them would close the drop-down and then see its hidden window
    // activated.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(acilir));
    QTest::keyClick(acilir->focusWidget() ? acilir->focusWidget() : acilir, Qt::Key_Escape);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    settle();
    EXPECT_TRUE(form.isVisible()) << "the window stays";
    EXPECT_EQ(form.findChild<TKvFiltreEdit*>(QStringLiteral("EditTESISATNO"))->text(), QStringLiteral("T1"));

    // The window has the keyboard back, on the control the drop-down belonged to
    // or the next one.
    ASSERT_EVENTUALLY(QApplication::activeWindow() == &form);
    QWidget* simdi = QApplication::focusWidget();
    ASSERT_TRUE(simdi && form.isAncestorOf(simdi)) << "the focus is outside the window";
    QTest::keyClick(simdi, Qt::Key_Escape);
    EXPECT_EVENTUALLY(!form.isVisible()) << "the second Esc closes the window";
}

INSTANTIATE_TEST_SUITE_P(Hepsi, EscIleAcilirPencere, ::testing::Range(0, int(std::size(kAcilirListeler))));

} // namespace
} // namespace zv::lists::test
