// A number column (an amount) is never narrower than the widest value of the
// rows the grid has: its cells show every amount whole, never cut to "...",
// at any font and pixels per inch.
#include "tests/library/grid/gridfixture.h"
#include "tests/support/settle.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Amounts shown grouped with a currency, as the program's money format does.
void paraBicimi(data::Field& field)
{
    field.getText = [](const data::Field& shown, bool display) {
        if (!display || shown.isNull())
            return shown.asString();
        return QLocale(QLocale::Turkish).toString(shown.asFloat(), 'f', 2) + QStringLiteral(" TL");
    };
}

// Whether the cell's text fits the room the view's items give text: the cell
// less the style's text margins on both sides.
bool butunGorunur(const TKVRXDBGrid& grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    const QString text = index.data().toString();
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return QFontMetrics(font).horizontalAdvance(text) <= grid.columnWidth(column) - 2 * margin;
}

class NumberWidth : public ::testing::Test
{
protected:
    GridTable data{2};
    TKVRXDBGrid grid;
    int tutar = -1;

    void SetUp() override
    {
        paraBicimi(data.table.fieldByName(QStringLiteral("TUTAR")));
        grid.setDataSource(&data.source);
        grid.resize(900, 300);
        grid.show();
        tutar = columnOf(grid, QStringLiteral("TUTAR"));
        ASSERT_GE(tutar, 0);
        grid.setColumnWidth(tutar, 40);
    }

    void ekle(double amount)
    {
        data.table.append();
        data.table.fieldByName(QStringLiteral("TUTAR")).setValue(amount);
        data.table.post();
        settle();
    }

    bool hepsiGorunur() const
    {
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            if (!butunGorunur(grid, row, tutar))
                return false;
        return true;
    }
};

TEST_F(NumberWidth, TheColumnWidensForTheLargestAmountItShows)
{
    const struct
    {
        const char* how;
        double amount;
    } cases[] = {
        {"ten million", 10000002.75},
        {"a negative amount", -12345678.90},
        {"a hundred million", 123456789.12},
    };
    for (const auto& c : cases) {
        ekle(c.amount);
        EXPECT_TRUE(hepsiGorunur()) << c.how << ": width " << grid.columnWidth(tutar);
    }
    // A bold font (a heading row drawn bold by the cell handler) fits too.
    const QModelIndex last = grid.model()->index(grid.model()->rowCount() - 1, tutar);
    QFont bold = last.data(Qt::FontRole).value<QFont>();
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(last.data().toString()), grid.columnWidth(tutar));
}

TEST_F(NumberWidth, ANewListOfRowsAndTheColumnsSetAgainKeepTheRoom)
{
    ekle(10000002.75);
    data.table.close();
    data.table.open();
    ekle(98765432.10);
    grid.setColumns(grid.columns());
    settle();
    EXPECT_TRUE(hepsiGorunur()) << "width " << grid.columnWidth(tutar);

    // A text column is left at the width it was given.
    const int adi = columnOf(grid, QStringLiteral("ADI"));
    grid.setColumnWidth(adi, 60);
    ekle(1);
    EXPECT_EQ(grid.columnWidth(adi), 60);
}

// The amounts are measured for the rows in view as they come into view: a
// wider amount further down widens the column when it scrolls into view.
TEST(NumberWidthScrolling, AWiderAmountWidensTheColumnWhenItScrollsIntoView)
{
    GridTable data{80};
    paraBicimi(data.table.fieldByName(QStringLiteral("TUTAR")));
    data.table.last();
    data.table.edit();
    data.table.fieldByName(QStringLiteral("TUTAR")).setValue(987654321.25);
    data.table.post();
    data.table.first();
    TKVRXDBGrid grid;
    grid.setDataSource(&data.source);
    grid.resize(700, 200);
    grid.show();
    settle();
    const int tutar = columnOf(grid, QStringLiteral("TUTAR"));
    ASSERT_GE(tutar, 0);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const auto fits = [&](const QString& text) {
        return grid.fontMetrics().horizontalAdvance(text) <= grid.columnWidth(tutar) - 2 * margin;
    };
    const QString wide = QStringLiteral("987.654.321,25 TL");
    EXPECT_FALSE(fits(wide)) << "the rows in view need less room: width " << grid.columnWidth(tutar);
    // Scrolled down as the user scrolls, the view fetching the rows it reaches.
    for (int i = 0; i < 20 && grid.rowAt(grid.viewport()->height() - 1) < 79; ++i) {
        grid.scrollToBottom();
        settle();
    }
    ASSERT_EQ(grid.model()->index(79, tutar).data().toString(), wide);
    ASSERT_GE(grid.rowAt(grid.viewport()->height() - 1), 79) << "the wide amount in view";
    EXPECT_TRUE(fits(wide)) << "width " << grid.columnWidth(tutar);
}

} // namespace
} // namespace zv::test
