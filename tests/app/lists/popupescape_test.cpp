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
    form.findChild<TKvFiltreEdit*>(QStringLiteral("EditTESISATNO"))->setText(QStringLiteral("T1"));

    auto* kontrol = form.findChild<QComboBox*>(QString::fromLatin1(ad));
    ASSERT_NE(kontrol, nullptr);
    kontrol->setFocus();
    kontrol->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
    QWidget* acilir = QApplication::activePopupWidget();
    QWidget* odak = acilir->focusWidget() ? acilir->focusWidget() : acilir;
    QTest::keyClick(odak, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "the window stays";
    EXPECT_EQ(form.findChild<TKvFiltreEdit*>(QStringLiteral("EditTESISATNO"))->text(), QStringLiteral("T1"));

    QWidget* simdi = QApplication::focusWidget();
    QTest::keyClick(simdi && form.isAncestorOf(simdi) ? simdi : kontrol, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Hepsi, EscIleAcilirPencere, ::testing::Range(0, int(std::size(kAcilirListeler))));

} // namespace
} // namespace zv::lists::test
