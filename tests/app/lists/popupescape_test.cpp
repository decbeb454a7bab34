// Esc in the transaction list while a pop-up of one of its controls is open:
// the pop-up closes and the window, with its filter, stays; the next Esc closes
// the window.
#include "app/lists/f_islemf.h"
#include "tests/app/lists/liststestsupport.h"

#include "library/filters/kvfiltreedit.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace zv::lists::test {
namespace {

// Opens a pop-up of the form's controls and answers the control it belongs to.
struct AcilirPencere
{
    const char* ad;
    std::function<QWidget*(TF_IslemF&)> ac;
};

QWidget* acilirListe(TF_IslemF& form, const char* ad)
{
    auto* kutu = form.findChild<QComboBox*>(QString::fromLatin1(ad));
    if (!kutu)
        return nullptr;
    kutu->setFocus();
    kutu->showPopup();
    return kutu;
}

QWidget* takvim(TF_IslemF& form, const char* ad)
{
    auto* tarih = form.findChild<QDateEdit*>(QString::fromLatin1(ad));
    if (!tarih || !tarih->calendarPopup())
        return nullptr;
    tarih->setFocus();
    // The calendar's pop-up window, as the box's arrow shows it.
    tarih->calendarWidget()->window()->show();
    tarih->calendarWidget()->setFocus();
    return tarih;
}

const AcilirPencere kAcilirPencereler[] = {
    {"filter drop-down", [](TF_IslemF& f) { return acilirListe(f, "ComboISLEMTURU"); }},
    {"kind list", [](TF_IslemF& f) { return acilirListe(f, "ComboTAHSILATTIPI"); }},
    {"sort list", [](TF_IslemF& f) { return acilirListe(f, "ComboSIRA1"); }},
    {"date calendar", [](TF_IslemF& f) { return takvim(f, "DateTARIH1"); }},
};

class EscIleAcilirPencere
    : public ListsFixture
    , public ::testing::WithParamInterface<int>
{};

TEST_P(EscIleAcilirPencere, ClosesThePopUpOnlyAndTheNextEscTheWindow)
{
    const AcilirPencere& durum = kAcilirPencereler[GetParam()];
    SCOPED_TRACE(durum.ad);
    TF_IslemF form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    form.WMDefaultAyarYukle();
    QApplication::setActiveWindow(&form);
    form.findChild<TKvFiltreEdit*>(QStringLiteral("EditTESISATNO"))->setText(QStringLiteral("T1"));

    QWidget* kontrol = durum.ac(form);
    ASSERT_NE(kontrol, nullptr);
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

INSTANTIATE_TEST_SUITE_P(Hepsi, EscIleAcilirPencere, ::testing::Range(0, int(std::size(kAcilirPencereler))));

} // namespace
} // namespace zv::lists::test
