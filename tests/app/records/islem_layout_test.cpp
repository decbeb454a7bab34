// The transaction window opened from the menu inside the real main window at a
// 1280x800 screen, with the tab bar on and both payment groups shown (its
// tallest card): the card and the right-hand lists fit without scrolling and
// every control shows whole. Every check compares the widgets' own sizes: it
// holds at any font and pixels per inch (the build's "layout_120dpi" test runs
// it again with QT_FONT_DPI=120).
#include "app/data/servermode.h"
#include "app/mainwindow/anaf.h"
#include "app/records/k_islemf.h"
#include "app/shell/kvjvtabmenu.h"
#include "tests/app/records/islemtestsupport.h"

#include "library/controls/bididbnavigator.h"
#include "tests/support/mainwindow.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace zv::records::test {
namespace {

using forms::test::settle;

// The controls of the window's body as its layout names them: not the inner
// parts of a control (a grid's viewport, a combo's edit), nor the rows of a
// list that scrolls inside its own box.
QList<QWidget*> kontroller(QWidget& govde, const QWidget& pencere)
{
    QList<QWidget*> bulunan;
    for (QWidget* w : govde.findChildren<QWidget*>()) {
        const QString ad = w->objectName();
        if (ad.isEmpty() || ad.startsWith(QStringLiteral("qt_")) || !w->isVisibleTo(&pencere))
            continue;
        bool icListede = false;
        for (QWidget* ust = w->parentWidget(); ust && ust != &govde; ust = ust->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(ust) && ust->objectName() != QStringLiteral("ScrollSAG"))
                icListede = true;
        if (!icListede)
            bulunan << w;
    }
    return bulunan;
}

// The least height a layout gives the control: the one it was given, else the
// one it asks for within its largest.
int enAzYukseklik(const QWidget& w)
{
    return w.minimumHeight() > 0 ? w.minimumHeight() : std::min(w.minimumSizeHint().height(), w.maximumHeight());
}

// Whether the control shows whole: inside the visible part of the scroll area
// around it, of the window and of the main window's area, and as tall as it
// asks to be at least; a note box shows two lines at least.
::testing::AssertionResult butunGorunur(const QWidget& w, const QScrollArea& kaydirma, const QWidget& pencere,
                                        const QMdiArea& alan)
{
    const std::string ad = w.objectName().toStdString();
    const auto icinde = [&](const QWidget& cerceve) {
        return cerceve.rect().contains(QRect(w.mapTo(&cerceve, QPoint(0, 0)), w.size()));
    };
    if (!icinde(*kaydirma.viewport()))
        return ::testing::AssertionFailure()
            << ad << " reaches out of the view: bottom " << w.mapTo(kaydirma.viewport(), QPoint(0, w.height())).y()
            << " of " << kaydirma.viewport()->height();
    if (!icinde(pencere))
        return ::testing::AssertionFailure() << ad << " reaches out of the window";
    if (!icinde(*alan.viewport()))
        return ::testing::AssertionFailure() << ad << " reaches out of the area";
    if (w.height() < enAzYukseklik(w))
        return ::testing::AssertionFailure() << ad << " is cut: " << w.height() << " high, needs " << enAzYukseklik(w);
    if (auto* not_ = qobject_cast<const QPlainTextEdit*>(&w)) {
        const int ikiSatir = 2 * not_->fontMetrics().lineSpacing() + 2 * qCeil(not_->document()->documentMargin());
        if (not_->viewport()->height() < ikiSatir)
            return ::testing::AssertionFailure()
                << ad << " shows less than two lines: " << not_->viewport()->height() << " high, needs " << ikiSatir;
    }
    return ::testing::AssertionSuccess();
}

class IslemYerlesimTest : public IslemFixture
{
public:
    IslemYerlesimTest()
    {
        app::D_Genel = &db.dm();
        window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
        // The status bar names the database under the area, as the program's does.
        window->statusBar()->addPermanentWidget(
            new QLabel(app::veritabaniYoluMetni(true, QStringLiteral("localhost/3050:/veri/TAHSILAT.FDB"))));
        window->statusBar()->show();
        // The main window fills a screen of 1280x800 pixels: with more pixels
        // per inch everything in it is larger and the room smaller. The test
        // platform's screen may be smaller: the window is given the size itself.
        const qreal oran = window->devicePixelRatioF();
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(0, 0, qRound(1280 / oran), qRound(800 / oran));
        settle();
    }
    ~IslemYerlesimTest() override { zv::test::closeChildWindows(*window); }

    std::unique_ptr<mainwindow::TAnaF> window;
};

TEST_F(IslemYerlesimTest, TheTallestCardFitsAScreenOf1280x800WithoutScrolling)
{
    QAction* komut = window->menuItem(QStringLiteral("YeniIslem"));
    ASSERT_NE(komut, nullptr);
    komut->trigger();
    settle();
    QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
    ASSERT_NE(pencere, nullptr);
    auto* form = qobject_cast<TK_IslemF*>(pencere->widget());
    ASSERT_NE(form, nullptr);
    BiDiDBNavigator1(*form)->button(NavigateBtn::Insert)->click();
    settle();
    // Both payment groups shown.
    for (data::DBCheckBox* kutu : {CheckTAHSILEDILDI(*form), CheckODENDI(*form)})
        if (!kutu->isChecked())
            kutu->click();
    settle();
    ASSERT_TRUE(GroupTAHSILAT(*form)->isVisible());
    ASSERT_TRUE(GroupODEME(*form)->isVisible());

    EXPECT_TRUE(window->KvJVTabMENU()->isVisible()) << "the tab bar takes its room above the area";
    const QMdiArea& alan = *window->mdiArea();
    EXPECT_TRUE(alan.viewport()->rect().contains(pencere->geometry())) << "the window opens inside the area";
    EXPECT_FALSE(alan.verticalScrollBar()->isVisible());
    auto* govde = form->findChild<QScrollArea*>(QStringLiteral("ScrollGOVDE"));
    auto* sag = form->findChild<QScrollArea*>(QStringLiteral("ScrollSAG"));
    ASSERT_NE(govde, nullptr);
    ASSERT_NE(sag, nullptr);
    EXPECT_FALSE(govde->verticalScrollBar()->isVisible()) << "the card scrolls";
    EXPECT_FALSE(sag->verticalScrollBar()->isVisible()) << "the right-hand lists scroll";
    const QList<QWidget*> hepsi = kontroller(*govde->widget(), *form);
    ASSERT_FALSE(hepsi.isEmpty());
    for (const QWidget* w : hepsi)
        EXPECT_TRUE(butunGorunur(*w, *govde, *form, alan));
    for (const char* ad : {"MemoACIKLAMA", "MemoACIKLAMAMAKBUZ", "GroupTOPLAMLAR", "LabelTOPLAMGENEL"})
        EXPECT_TRUE(hepsi.contains(form->findChild<QWidget*>(QString::fromLatin1(ad)))) << ad << " is looked at";
}

} // namespace
} // namespace zv::records::test
