#include "gridfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zv::TKVRXDBGrid;
using zv::test::GridTable;

// A table view as Qt draws it, grid lines included, over what a view of the
// grid shows: the same model, selection, cell drawing, columns, row height
// and scroll positions, its viewport larger than the grid's so that every
// pixel of the grid's has its counterpart.
std::unique_ptr<QTableView> standardCopyOf(const QTableView& view, QWidget& window)
{
    auto copy = std::make_unique<QTableView>(&window);
    copy->setModel(view.model());
    copy->setSelectionModel(view.selectionModel());
    copy->setItemDelegate(view.itemDelegate());
    copy->setWordWrap(false);
    copy->setFocusPolicy(Qt::NoFocus);
    copy->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    copy->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    copy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copy->verticalHeader()->hide();
    copy->verticalHeader()->setDefaultSectionSize(view.verticalHeader()->defaultSectionSize());
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        copy->setColumnWidth(column, view.columnWidth(column));
        copy->setColumnHidden(column, view.isColumnHidden(column));
    }
    copy->setGeometry(0, 0, view.viewport()->width() + 60, view.viewport()->height() + 60);
    copy->show();
    QApplication::processEvents();
    copy->horizontalScrollBar()->setValue(view.horizontalScrollBar()->value());
    copy->verticalScrollBar()->setValue(view.verticalScrollBar()->value());
    QApplication::processEvents();
    return copy;
}

// The part `parts` of a viewport drawn at `ratio` device pixels a pixel, over
// a colour no cell has.
QImage drawn(QWidget& viewport, QSize size, double ratio, const QRegion& parts)
{
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::magenta);
    viewport.render(&picture, QPoint(), parts, QWidget::DrawChildren);
    return picture;
}

struct LinesCase
{
    const char* name;
    double ratio;
    // The rectangles repainted, as a share of the viewport; none for all.
    std::vector<QRectF> parts;
    bool scrolled;
    // The window's style sheet.
    const char* styleSheet = "";
};

const LinesCase kLinesCases[] = {
    {"the whole grid", 1.0, {}, false},
    {"scrolled down and right", 1.0, {}, true},
    {"two parts repainted", 1.0, {QRectF(0.1, 0.2, 0.3, 0.25), QRectF(0.5, 0.55, 0.45, 0.3)}, true},
    {"at 1.25 device pixels a pixel", 1.25, {}, true},
    {"at 2 device pixels a pixel, two parts", 2.0, {QRectF(0, 0, 0.6, 0.5), QRectF(0.3, 0.5, 0.7, 0.5)}, false},
    {"in a window with a style sheet", 1.0, {}, true, "QMainWindow { background: white; }"},
    {"with a line colour of a style sheet", 1.0, {}, true, "QTableView { gridline-color: rgb(200, 30, 40); }"},
};

// The grid's lines (drawn by the grid after its cells) and those of its frozen
// columns are the lines Qt's table view draws, pixel for pixel, also when only
// a part of the grid is repainted and on a device of more pixels.
TEST(GridLines, TheGridAndItsFrozenColumnsShowTheLinesTheStandardViewDraws)
{
    for (const LinesCase& c : kLinesCases) {
        QWidget window;
        window.setStyleSheet(QString::fromLatin1(c.styleSheet));
        auto* box = new QLineEdit(&window);
        GridTable data{40};
        auto* grid = new TKVRXDBGrid(&window);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setDataSource(&data.source);
        grid->setFixedCols(2);
        grid->setGeometry(0, 0, 330, 240);
        box->setGeometry(0, 250, 100, 20);
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setCurrentIndex(grid->model()->index(6, 1));
        box->setFocus();
        QApplication::processEvents();
        if (c.scrolled) {
            grid->verticalScrollBar()->setValue(grid->verticalHeader()->defaultSectionSize() * 3 + 5);
            grid->horizontalScrollBar()->setValue(37);
            QApplication::processEvents();
        }
        auto* frozen = grid->findChild<QTableView*>();
        ASSERT_NE(frozen, nullptr);
        ASSERT_TRUE(frozen->isVisible()) << c.name;
        for (QTableView* view : {static_cast<QTableView*>(grid), frozen}) {
            const std::unique_ptr<QTableView> standard = standardCopyOf(*view, window);
            const QSize size = view->viewport()->size();
            QRegion parts;
            for (const QRectF& share : c.parts)
                parts += QRect(int(share.x() * size.width()), int(share.y() * size.height()),
                               int(share.width() * size.width()), int(share.height() * size.height()));
            if (parts.isEmpty())
                parts = QRect(QPoint(), size);
            const QImage own = drawn(*view->viewport(), size, c.ratio, parts);
            const QImage expected = drawn(*standard->viewport(), size, c.ratio, parts);
            EXPECT_TRUE(own == expected) << c.name << (view == frozen ? ", frozen columns" : ", grid")
                                         << ": the lines differ from the standard view's";
        }
    }
}

} // namespace
