// The transaction window as the program opens it: inside the real main window,
// through the form opener, with its navigator laid out and its keys live.
#include "app/mainwindow/anaf.h"
#include "app/mainwindow/reportmenus.h"
#include "app/records/k_hesapf.h"
#include "app/records/dbmaskedit.h"
#include "app/records/k_islemf.h"
#include "app/records/k_islemmenuf.h"
#include "tests/app/records/islemtestsupport.h"

#include "library/controls/bididbnavigator.h"
#include "platform/data/dbmemo.h"
#include "platform/data/field.h"
#include "tests/support/mainwindow.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace zv::records::test {
namespace {

using forms::test::settle;
using mainwindow::TAnaF;

class IslemWindowTest : public IslemFixture
{
public:
    IslemWindowTest()
    {
        app::D_Genel = &db.dm();
        window = zv::test::showMainWindow();
    }
    ~IslemWindowTest() override { zv::test::closeChildWindows(*window); }

    TK_IslemF* islemAc()
    {
        auto* form = qobject_cast<TK_IslemF*>(YeniIslemFormuAc());
        settle();
        return form;
    }

    // The rectangle of a widget in its window's coordinates.
    static QRect yerinde(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint()), w->size()); }

    std::unique_ptr<TAnaF> window;
};

// Keys the user types while the window the tile opened is still getting ready
// (its record and defaults are set by the messages it was posted) go where the
// caret is once it is ready, in their order: none lost, none behind the amount
// box's display text, and the tile's Enter opens one window only.
TEST_F(IslemWindowTest, KeysTypedWhileTheWindowGetsReadyAreKeptInOrder)
{
    QAction* menuKomutu = window->findChild<QAction*>(QStringLiteral("IslemMenusu"));
    ASSERT_NE(menuKomutu, nullptr);
    menuKomutu->trigger();
    settle();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return qobject_cast<TItemPanel*>(QApplication::focusWidget()) != nullptr; }, 10000))
        << "a tile has the focus";
    const int pencereler = window->mdiArea()->subWindowList().size();

    // Typed as fast as the keyboard goes: nothing runs in between.
    const auto bas = [](Qt::Key tus) {
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClick(odak, tus);
    };
    const auto yazilan = [&](const QString& metin) {
        for (const QChar harf : metin) {
            QWidget* odak = QApplication::focusWidget();
            ASSERT_NE(odak, nullptr);
            QTest::keyClick(odak, harf.toLatin1());
        }
    };
    bas(Qt::Key_Return);
    yazilan(QStringLiteral("AHMET"));
    bas(Qt::Key_Return);
    yazilan(QStringLiteral("12345"));
    bas(Qt::Key_Return);
    yazilan(QStringLiteral("F1"));
    bas(Qt::Key_Return);
    yazilan(QStringLiteral("33"));

    TK_IslemF* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form =
                qobject_cast<TK_IslemF*>(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr);
            for (QWidget* w = QApplication::focusWidget(); w && !form; w = w->parentWidget())
                form = qobject_cast<TK_IslemF*>(w);
            return form && CalcTUTARANA(*form)->hasFocus() && CalcTUTARANA(*form)->text() == QStringLiteral("33");
        },
        10000))
        << "the typing ends in the amount box; windows: " << window->mdiArea()->subWindowList().size() - pencereler
        << ", focus: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
        << (form ? (", name: " + EditADISOYADI(*form)->text() + ", installation: " + DBEditTESISATNO(*form)->text()
                    + ", amount: " + CalcTUTARANA(*form)->text())
                       .toStdString()
                 : std::string());
    settle();
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), pencereler + 1) << "one window";
    EXPECT_EQ(form->Islem_Ds.state(), data::DataSetState::Insert);
    EXPECT_EQ(EditADISOYADI(*form)->text(), QStringLiteral("AHMET"));
    EXPECT_EQ(DBEditTESISATNO(*form)->text(), QStringLiteral("12345"));
    EXPECT_EQ(EditFATURANO(*form)->text(), QStringLiteral("F1"));
    EXPECT_EQ(CalcTUTARANA(*form)->text(), QStringLiteral("33"));
}

// PgUp and PgDn step through the stored transactions in the window the menu
// opens: the form's own "Önceki Kayıt" and "Sonraki Kayıt" own the keys, the
// navigator's hidden buttons take none of them.
TEST_F(IslemWindowTest, PageUpAndPageDownStepThroughTheRecords)
{
    for (const int kod : {5, 6, 7})
        db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, MAKBUZ_NO) VALUES (%1, 1, "
                                  "'MÜŞTERİ %1', 'MK%1')")
                       .arg(kod));
    QAction* menuKomutu = window->findChild<QAction*>(QStringLiteral("YeniIslem"));
    ASSERT_NE(menuKomutu, nullptr);
    menuKomutu->trigger();
    settle();
    auto* form = qobject_cast<TK_IslemF*>(window->mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Islem_Ds.active(); }, 10000));

    const auto bas = [&](Qt::Key tus) {
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        ASSERT_TRUE(form->isAncestorOf(odak)) << odak->metaObject()->className();
        QTest::keyClick(odak, tus);
    };
    const auto kod = [&] { return form->Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asLargeInt(); };
    bas(Qt::Key_PageDown);
    EXPECT_EQ(kod(), 5);
    bas(Qt::Key_PageDown);
    EXPECT_EQ(kod(), 6);
    bas(Qt::Key_PageDown);
    EXPECT_EQ(kod(), 7);
    bas(Qt::Key_PageUp);
    EXPECT_EQ(kod(), 6);
    EXPECT_EQ(EditADISOYADI(*form)->text(), QStringLiteral("MÜŞTERİ 6"));
}

TEST_F(IslemWindowTest, TheBottomBarShowsTheRecordButtonsInsideTheWindow)
{
    TK_IslemF* form = islemAc();
    ASSERT_NE(form, nullptr);
    QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
    ASSERT_NE(pencere, nullptr);
    const QRect alan(QPoint(), window->mdiArea()->viewport()->size());
    EXPECT_TRUE(alan.contains(pencere->geometry())) << "the window opens inside the visible area";

    zv::TBiDiDBNavigator* nav = BiDiDBNavigator1(*form);
    ASSERT_TRUE(nav->isVisible());
    const QRect formAlani = form->rect();
    for (NavigateBtn b :
         {NavigateBtn::Insert, NavigateBtn::Delete, NavigateBtn::Post, NavigateBtn::Cancel, NavigateBtn::Refresh}) {
        QToolButton* dugme = nav->button(b);
        EXPECT_TRUE(dugme->isVisible()) << int(b);
        EXPECT_GE(dugme->width(), 30) << int(b);
        EXPECT_GE(dugme->height(), 20) << int(b);
        EXPECT_TRUE(formAlani.contains(QRect(dugme->mapTo(form, QPoint()), dugme->size()))) << int(b);
    }
}

// An area smaller than the card needs (a small screen, or large letters): the
// window still fits, and the card scrolls above the record buttons.
TEST_F(IslemWindowTest, AnAreaSmallerThanTheCardStillHoldsTheWindowAndItsRecordButtons)
{
    // Below the main window's own least size, so that the area is lower than
    // the card.
    window->setMinimumSize(320, 240);
    window->resize(640, 400);
    settle();
    TK_IslemF* form = islemAc();
    ASSERT_NE(form, nullptr);
    QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
    ASSERT_NE(pencere, nullptr);
    const QRect alan(QPoint(), window->mdiArea()->viewport()->size());
    const int kartVeDugmeler = form->findChild<QWidget*>(QStringLiteral("PanelKART"))->minimumSizeHint().height()
        + KVFormHeader1(*form)->height() + form->findChild<QWidget*>(QStringLiteral("PanelALT"))->height();
    ASSERT_LT(alan.height(), kartVeDugmeler) << "the area is lower than the card with the header and the buttons";
    const QRect yer = pencere->geometry();
    EXPECT_TRUE(alan.contains(yer)) << yer.width() << "x" << yer.height() << " at " << yer.x() << "," << yer.y()
                                    << " in " << alan.width() << "x" << alan.height() << " card+buttons "
                                    << kartVeDugmeler;
    const QToolButton* kaydet = BiDiDBNavigator1(*form)->button(NavigateBtn::Post);
    EXPECT_TRUE(kaydet->isVisible());
    EXPECT_TRUE(form->rect().contains(QRect(kaydet->mapTo(form, QPoint()), kaydet->size())));
}

TEST_F(IslemWindowTest, EscClosesTheActiveChildAndOnlyIt)
{
    MessageBoxRecorder kutular;
    auto* hesap = forms::MDIFormAc(K_HesapF);
    settle();
    TK_IslemF* islem = islemAc();
    ASSERT_NE(islem, nullptr);
    ASSERT_NE(hesap, nullptr);
    QPointer<QWidget> islemRef(islem);
    QPointer<QWidget> hesapRef(hesap);
    islem->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : islem, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(islemRef.isNull()) << "the active window closes";
    EXPECT_FALSE(hesapRef.isNull()) << "the other stays";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(kutular.boxes.size() > 0 && kutular.boxes.last().text.contains(QStringLiteral("Ambiguous")));
}

TEST_F(IslemWindowTest, AWindowOpenedWhileAnotherIsMaximisedOpensMaximised)
{
    forms::MDIFormAc(K_HesapF);
    settle();
    window->mdiArea()->activeSubWindow()->showMaximized();
    settle();
    islemAc();
    EXPECT_TRUE(window->mdiArea()->activeSubWindow()->isMaximized());
}

// A transaction window the main window opens asks the main window's links:
// its search command is on and "Makbuz" drops the main window's report menu
// down under the window's own print button.
TEST_F(IslemWindowTest, TheMainWindowGivesItsWindowsTheSearchAndTheReportMenu)
{
    TK_IslemF* form = islemAc();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(eylem(*form, QStringLiteral("IslemAra"))->isEnabled());
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), data::DataSetState::Browse) << balonMetni().toStdString();

    mainwindow::RaporBaglantisi* raporlar = mainwindow::RaporBaglantisi::etkin();
    ASSERT_NE(raporlar, nullptr);
    eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
    EXPECT_EQ(raporlar->acanButon(), ToolButtonMakbuzYazdir(*form));
    EXPECT_TRUE(raporlar->PopupOzelRapor()->isVisible());
    raporlar->PopupOzelRapor()->hide();
}

// Numbers typed as the program reads them: decimal comma, "." grouping.
class TurkceSayilar
{
public:
    TurkceSayilar()
    {
        data::DisplayFormats turkce = m_eski;
        turkce.decimalPoint = u',';
        turkce.groupSeparator = u'.';
        data::setDisplayFormats(turkce);
    }
    ~TurkceSayilar() { data::setDisplayFormats(m_eski); }

private:
    const data::DisplayFormats m_eski = data::displayFormats();
};

// Key presses with their text, delivered where the focus is.
void tuslar(const QString& metin)
{
    for (const QChar harf : metin) {
        QWidget* hedef = QApplication::focusWidget();
        ASSERT_NE(hedef, nullptr);
        QKeyEvent basma(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(harf));
        QApplication::sendEvent(hedef, &basma);
    }
}

void tus(Qt::Key key)
{
    QWidget* hedef = QApplication::focusWidget();
    ASSERT_NE(hedef, nullptr);
    QTest::keyClick(hedef, key);
    settle();
}

TEST_F(IslemWindowTest, TheTotalShowsAmountFeeAndCommissionAfterLeavingEachAmountBox)
{
    const TurkceSayilar sayilar;
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 1); // fee 1,50 applied with no amount yet
    settle();
    sec(ComboTAHSILATTIPI(*form), QStringLiteral("3"));
    gir(ComboTAHSILATHESABI(*form));
    sec(ComboTAHSILATHESABI(*form), QStringLiteral("1")); // commission 0,25 on no amount
    const double ucret = CalcTUTARUCRET(*form)->value();
    const double komisyon = CalcTUTARKOMISYON(*form)->value();

    CalcTUTARANA(*form)->setFocus(Qt::TabFocusReason);
    settle();
    tuslar(QStringLiteral("250,75"));
    EXPECT_DOUBLE_EQ(CalcTUTARTOPLAM(*form)->value(), 250.75 + ucret + komisyon) << "while typing";
    for (data::DBNumberEdit* kutu : {CalcTUTARANA(*form), CalcTUTARUCRET(*form), CalcTUTARKOMISYON(*form)}) {
        kutu->setFocus(Qt::TabFocusReason);
        settle();
        tus(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(alan(*form, "TUTAR_TOPLAM"), 250.75 + ucret + komisyon) << kutu->objectName().toStdString();
        EXPECT_DOUBLE_EQ(CalcTUTARTOPLAM(*form)->value(), 250.75 + ucret + komisyon);
    }
}

TEST_F(IslemWindowTest, AMousePickInTheRefilledListsTakes)
{
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 1);
    settle();
    sec(ComboTAHSILATTIPI(*form), QStringLiteral("3"));
    const struct
    {
        data::DBComboBox* combo;
        const char* alanAdi;
        int satir;
        double beklenen;
    } kutular[] = {
        {ComboISLEMTURU(*form), "BLITKODU", 1, 2},
        {ComboTAHSILATHESABI(*form), "TAHSILAT_HESABI_BLKODU", 0, 1},
    };
    for (const auto& k : kutular) {
        SCOPED_TRACE(k.alanAdi);
        EditADISOYADI(*form)->setFocus(Qt::TabFocusReason);
        settle();
        QTest::mouseClick(k.combo, Qt::LeftButton);
        settle();
        QAbstractItemView* liste = k.combo->view();
        ASSERT_TRUE(liste->isVisible()) << "the list drops down";
        const QModelIndex oge = liste->model()->index(k.satir, 0);
        // The list takes no release that comes too soon after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(liste->viewport(), liste->visualRect(oge).center());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(oge).center());
        settle();
        EXPECT_FALSE(liste->isVisible());
        EXPECT_DOUBLE_EQ(alan(*form, k.alanAdi), k.beklenen);
        EXPECT_FALSE(k.combo->currentText().isEmpty()) << "the box shows the pick";
    }
}

TEST_F(IslemWindowTest, TypingAfterAReadyInstallationNumberGoesOnWhereItStops)
{
    db.execute(QStringLiteral("UPDATE ISLEMTUR SET HAZIR_TESISAT_NO='(0___) ___ __ __' WHERE BLKODU=3"));
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 3);
    settle();
    ASSERT_TRUE(JvDBMaskEdit1(*form)->isVisible());
    EditADISOYADI(*form)->setFocus(Qt::TabFocusReason);
    settle();
    tuslar(QStringLiteral("AYŞE"));
    tus(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(JvDBMaskEdit1(*form)));
    tuslar(QStringLiteral("2123456789"));
    EXPECT_EQ(JvDBMaskEdit1(*form)->displayText(), QStringLiteral("(0212) 345 67 89"));
}

TEST_F(IslemWindowTest, AClickPastTheTypedPlacesPutsTheCaretAtTheFirstEmptyOne)
{
    db.execute(QStringLiteral("UPDATE ISLEMTUR SET HAZIR_TESISAT_NO='(0___) ___ __ __' WHERE BLKODU=3"));
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 3);
    settle();
    DBMaskEdit* kutu = JvDBMaskEdit1(*form);
    ASSERT_TRUE(kutu->isVisible());
    // A click at the box's right end, behind every place, and one on the last
    // empty place: both wait where the ready "(0" stops.
    const auto yer = [kutu](int konum) {
        for (int x = 0; x < kutu->width(); ++x)
            if (kutu->cursorPositionAt(QPoint(x, kutu->height() / 2)) == konum)
                return QPoint(x, kutu->height() / 2);
        return QPoint();
    };
    const QPoint sonBosYer = yer(int(kutu->displayText().size()) - 1);
    ASSERT_FALSE(sonBosYer.isNull());
    for (const QPoint tik : {QPoint(kutu->width() - 3, kutu->height() / 2), sonBosYer}) {
        EditADISOYADI(*form)->setFocus(Qt::TabFocusReason);
        settle();
        QTest::mouseClick(kutu, Qt::LeftButton, {}, tik);
        settle();
        ASSERT_TRUE(kutu->hasFocus());
        EXPECT_EQ(kutu->cursorPosition(), 2) << "clicked at " << tik.x();
    }
    // Typing goes on after the ready part.
    tuslar(QStringLiteral("2123456789"));
    EXPECT_EQ(kutu->displayText(), QStringLiteral("(0212) 345 67 89"));
    // A click among the filled places stays there, to mend a digit.
    const QPoint ucuncu = yer(3);
    ASSERT_FALSE(ucuncu.isNull());
    EditADISOYADI(*form)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::mouseClick(kutu, Qt::LeftButton, {}, ucuncu);
    settle();
    EXPECT_EQ(kutu->cursorPosition(), 3);
}

// Growing totals of the recent list take no room from the input column: its
// width stays and each of its boxes keeps the width its text asks for.
TEST_F(IslemWindowTest, LargeRecentTotalsLeaveTheInputColumnWhole)
{
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 1);
    settle();
    const QWidget* kart = form->findChild<QWidget*>(QStringLiteral("PanelKART"));
    ASSERT_NE(kart, nullptr);
    const int genislik = kart->width();
    const QList<QWidget*> kutular{DBCheckBox1(*form),      CheckTAHSILEDILDI(*form), CheckODENDI(*form),
                                  CalcTUTARANA(*form),     CalcTUTARTOPLAM(*form),   ComboTAHSILATHESABI(*form),
                                  ComboODEMEHESABI(*form), ComboISLEMTURU(*form)};
    for (QLabel* toplam :
         {LabelTOPLAMANA(*form), LabelTOPLAMUCRET(*form), LabelTOPLAMKOMISYON(*form), LabelTOPLAMGENEL(*form)})
        toplam->setText(QStringLiteral("99.999.999.999,99"));
    settle();
    EXPECT_GE(kart->width(), genislik);
    for (const QWidget* kutu : kutular)
        EXPECT_GE(kutu->width(), kutu->minimumSizeHint().width()) << kutu->objectName().toStdString();
    EXPECT_GE(DBCheckBox1(*form)->width(), DBCheckBox1(*form)->sizeHint().width());
}

TEST_F(IslemWindowTest, TheNotesTakeNoMoreThanTheirColumnHolds)
{
    TK_IslemF* form = islemAc();
    yeniKayit(*form, 1);
    settle();
    auto* aciklama = form->findChild<data::DBMemo*>(QStringLiteral("MemoACIKLAMA"));
    ASSERT_NE(aciklama, nullptr);
    aciklama->setFocus();
    settle();
    aciklama->insertPlainText(QString(300, u'x'));
    EXPECT_EQ(aciklama->toPlainText().size(), 250);
}

} // namespace
} // namespace zv::records::test
