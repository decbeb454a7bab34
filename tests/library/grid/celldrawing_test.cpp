#include "gridfixture.h"

#include "platform/widgets/panelcache.h"
#include "platform/widgets/rowheights.h"
#include "tests/support/widgetpixels.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using zv::TKVRXDBGrid;
using zv::test::columnOf;
using zv::test::GridTable;

// Counts the cells the style draws with their text (it lays every such text
// out three times over) and those it draws without.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem) {
            const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            ++(cell && !cell->text.isEmpty() ? withText : withoutText);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable int withText = 0;
    mutable int withoutText = 0;
};

// A grid over six rows: names left, amounts right, one column of its own
// colour and bold font, two too narrow for their texts (the names, once left
// and once centred); the fourth row selected.
struct DrawnGrid
{
    GridTable data{6};
    TKVRXDBGrid grid;

    explicit DrawnGrid(QAbstractItemDelegate* delegate = nullptr)
    {
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setDataSource(&data.source);
        zv::grid::GridColumns columns = grid.columns();
        zv::grid::GridColumn& kod = columns[columnOf(grid, QStringLiteral("KOD"))];
        kod.colour = 0x00CAFFFF; // a light yellow, as a Windows colour
        zv::grid::GridFont bold = grid.columnFont(0);
        bold.style |= zv::grid::StyleBold;
        kod.font = bold;
        // A column of a field the data set lacks: empty cells.
        zv::grid::GridColumn none;
        none.fieldName = QStringLiteral("YOK");
        columns.append(none);
        columns[columnOf(grid, QStringLiteral("ADI"))].width =
            grid.fontMetrics().horizontalAdvance(QStringLiteral("Müş"));
        zv::grid::GridColumn centred = columns[columnOf(grid, QStringLiteral("ADI"))];
        centred.alignment = Qt::AlignHCenter;
        columns.append(centred);
        grid.setColumns(columns);
        grid.setColumnWidth(int(columns.size()) - 1, grid.fontMetrics().horizontalAdvance(QStringLiteral("Müşteri")));
        if (delegate)
            grid.setItemDelegate(delegate);
        grid.resize(600, 250);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setCurrentIndex(grid.model()->index(3, columnOf(grid, QStringLiteral("TUTAR"))));
        grid.setFocus();
        QApplication::processEvents();
    }

    // The cells as they look in the active window with the focus in the grid.
    QImage picture()
    {
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        QApplication::processEvents();
        return zv::test::logicalShot(*grid.viewport());
    }
};

TEST(GridCellDrawing, CellsLookAsTheStyleDrawsThemWholeOrElidedAndTheStyleLaysOutNoneOfTheirTexts)
{
    // In the program's style.
    DrawnGrid own;
    const QImage ownPicture = own.picture();
    DrawnGrid plain(new QStyledItemDelegate);
    const QImage plainPicture = plain.picture();
    ASSERT_EQ(ownPicture.size(), plainPicture.size());
    EXPECT_TRUE(ownPicture == plainPicture) << "the grid's own cells differ from the style's";

    // Inside a window with a style sheet of its own, as the main window has:
    // the cells are drawn through the style sheet's style.
    for (DrawnGrid* g : {&own, &plain})
        g->grid.setStyleSheet(QStringLiteral("QMainWindow#AnaF { background: white; }"));
    EXPECT_TRUE(own.picture() == plain.picture()) << "the grid's own cells differ from the style's";
    for (DrawnGrid* g : {&own, &plain})
        g->grid.setStyleSheet(QString());

    // In the proxies the program wraps its style in (taller rows, cached edit
    // panels), which leave the items' drawing to the style they wrap.
    auto* programStyle =
        new zv::widgets::CachedPanelsStyle(new zv::widgets::FullHeightRowsStyle(QStringLiteral("fusion")));
    std::unique_ptr<QStyle> ownedProgramStyle(programStyle);
    own.grid.setStyle(programStyle);
    plain.grid.setStyle(programStyle);
    EXPECT_TRUE(own.picture() == plain.picture()) << "the grid's own cells differ from the style's";

    // In a style that only passes the drawing on (the cell is drawn through
    // the style, without its text).
    auto* counting = new CountingStyle;
    std::unique_ptr<QStyle> style(counting);
    own.grid.setStyle(counting);
    plain.grid.setStyle(counting);
    EXPECT_TRUE(own.picture() == plain.picture()) << "the grid's own cells differ from the style's";

    // Only the focused cell, when the view draws its focus, reaches the style
    // with its text: the narrow columns' names are elided as the style
    // elides them (the pictures above are the same) without it; the rest of
    // the 6 x 7 cells come without their texts.
    counting->withText = counting->withoutText = 0;
    own.picture();
    EXPECT_LE(counting->withText, 1);
    EXPECT_EQ(counting->withText + counting->withoutText, 6 * 7);
}

// A change of how the cells' texts are drawn, made after the grid was drawn
// once: the texts drawn before must not come back in place of the new ones.
struct DrawingChange
{
    const char* name;
    std::function<void(TKVRXDBGrid& grid)> change;
};

const DrawingChange kDrawingChanges[] = {
    {"a narrower name column",
     [](TKVRXDBGrid& grid) {
         const int adi = columnOf(grid, QStringLiteral("ADI"));
         grid.setColumnWidth(adi, grid.columnWidth(adi) - grid.fontMetrics().horizontalAdvance(QLatin1Char('M')));
     }},
    {"a wider name column",
     [](TKVRXDBGrid& grid) {
         const int adi = columnOf(grid, QStringLiteral("ADI"));
         grid.setColumnWidth(adi, grid.columnWidth(adi) * 3);
     }},
    {"the amounts centred and the names right",
     [](TKVRXDBGrid& grid) {
         zv::grid::GridColumns columns = grid.columns();
         columns[columnOf(grid, QStringLiteral("TUTAR"))].alignment = Qt::AlignHCenter;
         columns[columnOf(grid, QStringLiteral("ADI"))].alignment = Qt::AlignRight;
         grid.setColumns(columns);
     }},
    {"the names elided at their start", [](TKVRXDBGrid& grid) { grid.setTextElideMode(Qt::ElideLeft); }},
    {"the amounts in italics",
     [](TKVRXDBGrid& grid) {
         zv::grid::GridColumns columns = grid.columns();
         zv::grid::GridFont italic = grid.columnFont(columnOf(grid, QStringLiteral("TUTAR")));
         italic.style |= zv::grid::StyleItalic;
         columns[columnOf(grid, QStringLiteral("TUTAR"))].font = italic;
         grid.setColumns(columns);
     }},
    {"the names in red and the grid disabled",
     [](TKVRXDBGrid& grid) {
         zv::grid::GridColumns columns = grid.columns();
         zv::grid::GridFont red = grid.columnFont(columnOf(grid, QStringLiteral("ADI")));
         red.colour = 0x000000FF; // red, as a Windows colour
         columns[columnOf(grid, QStringLiteral("ADI"))].font = red;
         grid.setColumns(columns);
         grid.setEnabled(false);
     }},
    {"another row selected",
     [](TKVRXDBGrid& grid) { grid.setCurrentIndex(grid.model()->index(1, columnOf(grid, QStringLiteral("ADI")))); }},
    {"a larger grid font",
     [](TKVRXDBGrid& grid) {
         QFont font = grid.font();
         font.setPointSizeF(font.pointSizeF() * 1.25);
         grid.setFont(font);
     }},
};

TEST(GridCellDrawing, TextsDrawnBeforeGiveWayToTheirNewLookAfterAChange)
{
    for (const DrawingChange& c : kDrawingChanges) {
        DrawnGrid own;
        DrawnGrid plain(new QStyledItemDelegate);
        own.picture();
        plain.picture();
        c.change(own.grid);
        c.change(plain.grid);
        const QImage ownPicture = own.picture();
        const QImage plainPicture = plain.picture();
        ASSERT_EQ(ownPicture.size(), plainPicture.size()) << c.name;
        EXPECT_TRUE(ownPicture == plainPicture) << c.name << ": the grid's own cells differ from the style's";
    }
}

} // namespace

namespace {

// Counts the paintings of the widgets it watches.
class PaintCounter : public QObject
{
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
    QHash<QObject*, int> counts;
};

TEST(GridCellDrawing, TakingTheFocusRepaintsTheCellsAloneAndTheGridLooksAsTheViewDrawsIt)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    GridTable data{40};
    auto* grid = new TKVRXDBGrid(&window);
    grid->setDataSource(&data.source);
    grid->setFixedCols(1);
    grid->setGeometry(0, box->sizeHint().height(), 400, 200);
    window.resize(400, 200 + box->sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->currentIndex().isValid());

    const auto onScreen = [&window] { return window.screen()->grabWindow(window.winId()).toImage(); };
    const QImage unfocused = onScreen();
    PaintCounter paints;
    for (QWidget* part : {static_cast<QWidget*>(grid->viewport()), static_cast<QWidget*>(grid->verticalScrollBar()),
                          static_cast<QWidget*>(grid->horizontalHeader()), static_cast<QWidget*>(grid)})
        paints.watch(part);
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(paints.counts.value(grid->viewport()), 1);
    EXPECT_EQ(paints.counts.value(grid->verticalScrollBar()), 0);
    EXPECT_EQ(paints.counts.value(grid->horizontalHeader()), 0);
    EXPECT_EQ(paints.counts.value(grid), 0);

    // What the window shows with the focus in the grid (its picture on the
    // screen) is what a whole repaint of the grid draws.
    const QImage shown = onScreen();
    EXPECT_FALSE(shown == unfocused) << "the focused cell shows";
    grid->update();
    grid->verticalScrollBar()->update();
    grid->horizontalHeader()->viewport()->update();
    QApplication::processEvents();
    EXPECT_GT(paints.counts.value(grid), 0);
    EXPECT_TRUE(shown == onScreen());
}

} // namespace
