// The lists and analyses laid out in the real main window at 1280x800, with the
// tab bar on: the grid gets the room, every column of the analyses shows without
// scrolling sideways, the date boxes hold their dates, the filter buttons and
// the count bar show whole, and an amount of ten million shows whole. Every
// check compares the widgets' own sizes and fonts: it holds at any font and
// pixels per inch (run also with QT_FONT_DPI=120).
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/forms/defaulttypes.h"
#include "app/forms/formopen.h"
#include "app/mainwindow/anaf.h"
#include "app/settings/k_kisayolcubuguf.h"
#include "app/shell/kvjvtabmenu.h"
#include "tests/app/lists/liststestsupport.h"

#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "tests/support/mainwindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace zv::lists::test {
namespace {

using forms::test::settle;

// Whether the widget shows whole in the visible part of the window: not hidden,
// as large as it asks to be at least, and within the bounds of the window and of
// the main window's area around it.
::testing::AssertionResult butunGorunur(const QWidget& w, const QWidget& pencere)
{
    if (!w.isVisibleTo(&pencere))
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " is hidden";
    const QRect yer(w.mapTo(&pencere, QPoint(0, 0)), w.size());
    if (!pencere.rect().contains(yer))
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " reaches out of the window";
    const QMdiArea* alan = nullptr;
    for (const QWidget* ust = &pencere; ust && !alan; ust = ust->parentWidget())
        alan = qobject_cast<const QMdiArea*>(ust);
    if (alan) {
        const QRect gorunen(w.mapTo(alan->viewport(), QPoint(0, 0)), w.size());
        if (!alan->viewport()->rect().contains(gorunen))
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " reaches out of the area "
                                                 << gorunen.bottom() << " > " << alan->viewport()->height();
    }
    const QSize ister = w.minimumSizeHint().expandedTo(w.sizeHint());
    if (w.width() < ister.width() || w.height() < ister.height())
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " is cut";
    return ::testing::AssertionSuccess();
}

// The text room of a cell: the column less the style's text margins.
int hucreOdasi(const TKVRXDBGrid& grid, int kolon)
{
    const int pay = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.columnWidth(kolon) - 2 * pay;
}

// Every shown cell of the number columns holds its text whole.
::testing::AssertionResult tutarlarButun(const TKVRXDBGrid& grid)
{
    const QAbstractItemModel& model = *grid.model();
    for (int kolon = 0; kolon < model.columnCount(); ++kolon) {
        if (grid.isColumnHidden(kolon))
            continue;
        for (int satir = 0; satir < model.rowCount(); ++satir) {
            const QModelIndex i = model.index(satir, kolon);
            const QString metin = i.data().toString();
            if (!metin.contains(QStringLiteral("TL")))
                continue;
            QFont yazi = i.data(Qt::FontRole).value<QFont>();
            if (QFontMetrics(yazi).horizontalAdvance(metin) > hucreOdasi(grid, kolon))
                return ::testing::AssertionFailure()
                    << '"' << metin.toStdString() << "\" is cut in column "
                    << model.headerData(kolon, Qt::Horizontal).toString().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Every shown column lies inside the grid's viewport: no scrolling sideways.
::testing::AssertionResult kolonlarSigar(const TKVRXDBGrid& grid)
{
    int toplam = 0;
    for (int kolon = 0; kolon < grid.model()->columnCount(); ++kolon)
        if (!grid.isColumnHidden(kolon))
            toplam += grid.columnWidth(kolon);
    if (toplam > grid.viewport()->width())
        return ::testing::AssertionFailure() << grid.objectName().toStdString() << ": columns " << toplam
                                             << " wide in a view of " << grid.viewport()->width();
    return ::testing::AssertionSuccess();
}

// The widest date a date box shows fits its text room.
::testing::AssertionResult tarihSigar(TKvFiltreDateEdit& kutu)
{
    kutu.setDate(QDate(2026, 12, 28));
    const QLineEdit* yazi = kutu.findChild<QLineEdit*>();
    if (!yazi)
        return ::testing::AssertionFailure() << "no text in " << kutu.objectName().toStdString();
    const int genislik = yazi->fontMetrics().horizontalAdvance(yazi->text());
    const int oda = yazi->width() - yazi->textMargins().left() - yazi->textMargins().right() - 4;
    if (yazi->text().isEmpty() || genislik > oda)
        return ::testing::AssertionFailure() << kutu.objectName().toStdString() << ": \"" << yazi->text().toStdString()
                                             << "\" " << genislik << " wide in a room of " << oda;
    return ::testing::AssertionSuccess();
}

class ListeYerlesimTest : public ListsFixture
{
public:
    ListeYerlesimTest()
    {
        data::EditableDataSet& ayar = db.dm().Ayar_Ds;
        ayar.open();
        ayar.insert();
        ayar.post();
        window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
        settle();
    }
    ~ListeYerlesimTest() override { zv::test::closeChildWindows(*window); }

    // The main window at 1280x800: in the pixels of the screen (with more
    // pixels per inch everything in it is larger, the room smaller), or in the
    // window's own units. The test platform's screen may be smaller: the
    // window is given the size itself.
    enum class Olcu { EkranPikseli, PencereBirimi };
    void boyutla(Olcu olcu)
    {
        const qreal oran = olcu == Olcu::EkranPikseli ? window->devicePixelRatioF() : 1.0;
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(0, 0, qRound(1280 / oran), qRound(800 / oran));
        settle();
    }

    template <class Form>
    Form* ac(const char* oge, QPointer<Form>& form)
    {
        QAction* a = window->menuItem(QString::fromLatin1(oge));
        EXPECT_NE(a, nullptr) << oge;
        if (a)
            a->trigger();
        settle();
        return form.data();
    }

    std::unique_ptr<mainwindow::TAnaF> window;
};

TEST_F(ListeYerlesimTest, TheAnalysesGiveTheRoomToTheirGridsAndShowEveryColumn)
{
    boyutla(Olcu::PencereBirimi);
    const auto bak = [&](TAnalizFormu* form) {
        ASSERT_NE(form, nullptr);
        const std::string ad = form->objectName().toStdString();
        form->DateTARIH1()->setDate(QDate(2024, 1, 1));
        form->DateTARIH2()->setDate(QDate(2024, 12, 31));
        form->Filtrele();
        settle();
        const QWidget* panel = form->findChild<QWidget*>(QStringLiteral("PanelFILTRELEME"));
        ASSERT_NE(panel, nullptr);
        EXPECT_LE(panel->width(), panel->sizeHint().width()) << ad << ": the filter panel takes no more than it needs";
        EXPECT_TRUE(kolonlarSigar(*form->ASRXDBGrid1())) << ad;
        EXPECT_TRUE(kolonlarSigar(*form->ASRXDBGrid2())) << ad;
        for (TKvFiltreDateEdit* kutu : {form->DateTARIH1(), form->DateTARIH2()})
            EXPECT_TRUE(tarihSigar(*kutu)) << ad;
        for (const char* dugme : {"ButtonFiltrele", "ButtonTemizle"})
            EXPECT_TRUE(butunGorunur(*form->findChild<QToolButton*>(QString::fromLatin1(dugme)), *form)) << ad;
        EXPECT_TRUE(butunGorunur(*form->StatusBar1(), *form)) << ad;
    };
    bak(ac("IslemAnalizi", F_IslemAnaliziF));
    bak(ac("OdmTahAnalizi", F_OdmTahAnaliziF));
}

// An amount of ten million and its totals show whole in both analyses.
TEST_F(ListeYerlesimTest, TheAnalysesShowAmountsOfTenMillionWhole)
{
    boyutla(Olcu::EkranPikseli);
    islem("8, 1, '2024-03-02', '10:00', 'M011', 'BÜYÜK ÖDEME', 'T600', 'F8', 10000002.5, 0, 0, 10000002.5, 1, 1, 1, "
          "1, 2, 2, 0");
    islem("9, 1, '2024-03-03', '10:00', 'M012', 'BÜYÜK ÖDEME', 'T600', 'F9', 12345678.9, 0, 0, 12345678.9, 1, 1, 1, "
          "1, 2, 2, 0");
    for (TAnalizFormu* form : {static_cast<TAnalizFormu*>(ac("IslemAnalizi", F_IslemAnaliziF)),
                               static_cast<TAnalizFormu*>(ac("OdmTahAnalizi", F_OdmTahAnaliziF))}) {
        ASSERT_NE(form, nullptr);
        form->Filtrele();
        settle();
        EXPECT_TRUE(tutarlarButun(*form->ASRXDBGrid1())) << form->objectName().toStdString();
        EXPECT_TRUE(tutarlarButun(*form->ASRXDBGrid2())) << form->objectName().toStdString();
    }
}

// With the tab bar on, the windows fit the area: it shows no scroll bars.
TEST_F(ListeYerlesimTest, TheAreaShowsNoScrollBarsWithTheTabBarOn)
{
    boyutla(Olcu::EkranPikseli);
    // The main menu stands in the area from the start, before the bar shows.
    window->KvJVTabMENU()->SetActive(false);
    window->KvJVTabMENU()->SetActive(true);
    forms::MDIFormAc(settings::K_KisayolCubuguF);
    settle();

    QMdiArea& alan = *window->mdiArea();
    for (const char* oge : {"IslemListesi", "IslemAnalizi", "OdmTahAnalizi"}) {
        window->menuItem(QString::fromLatin1(oge))->trigger();
        settle();
        EXPECT_FALSE(alan.horizontalScrollBar()->isVisible()) << oge;
        EXPECT_FALSE(alan.verticalScrollBar()->isVisible()) << oge;
        for (QMdiSubWindow* pencere : alan.subWindowList())
            EXPECT_TRUE(pencere->isMaximized() || alan.viewport()->rect().contains(pencere->geometry()))
                << oge << ": " << pencere->widget()->objectName().toStdString();
    }
}

TEST_F(ListeYerlesimTest, TheListShowsItsButtonsItsCountAndTheShippedTypeNames)
{
    boyutla(Olcu::EkranPikseli);
    TF_IslemF* form = ac("IslemListesi", F_IslemF);
    ASSERT_NE(form, nullptr);
    for (const char* dugme : {"ButtonFiltrele", "ButtonTemizle"})
        EXPECT_TRUE(butunGorunur(*form->findChild<QToolButton*>(QString::fromLatin1(dugme)), *form));
    EXPECT_TRUE(butunGorunur(*form->StatusBar1(), *form));

    TKVRXDBGrid& grid = *form->ASRXDBGrid1();
    const int tur = [&] {
        for (int k = 0; k < grid.columns().size(); ++k)
            if (grid.columns()[k].fieldName == QStringLiteral("ISLEMTURU"))
                return k;
        return -1;
    }();
    ASSERT_GE(tur, 0);
    for (const forms::VarsayilanIslemTuru& t : forms::VarsayilanIslemTurleri())
        EXPECT_LE(grid.fontMetrics().horizontalAdvance(t.tanim), hucreOdasi(grid, tur)) << t.tanim.toStdString();
}

} // namespace
} // namespace zv::lists::test
