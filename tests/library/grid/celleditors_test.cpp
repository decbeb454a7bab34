/*
 * Drives the date box and check box that a grid lays over its current cell, and follows focus,
 * data set state and stored values as keys are sent. Moving to a matching column brings an editor
 * up, typing in the grid hands focus to it, and its leaving keys give focus back to the grid. A
 * date box bound straight to a data source and the hook for the grid's column dialog are covered
 * too. Focus checks need the window shown and active first.
 */
#include "gridfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::TKvDGCheckBox;
using zv::TKvDGDateEdit;
using zv::TKVRXDBGrid;
using zv::data::DataSetState;
using zv::test::columnOf;
using zv::test::GridTable;

// A form holding a grid and both in-cell editors, shown and active, the grid focused.
struct Form
{
    // Declared before the window so that it is destroyed after it: the grid and editors, being the
    // window's children, go while their data source still exists.
    GridTable data;
    QWidget window;
    TKVRXDBGrid* grid = new TKVRXDBGrid(&window);
    TKvDGDateEdit* dateEdit = new TKvDGDateEdit(&window);
    TKvDGCheckBox* checkBox = new TKvDGCheckBox(&window);

    Form()
    {
        window.resize(700, 300);
        grid->setGeometry(10, 20, 680, 260);
        // A child hidden explicitly stays hidden when its parent is shown, so from here on only
        // the grid brings the editors up.
        dateEdit->hide();
        checkBox->hide();
        grid->setDataSource(&data.source);
        grid->setContDateEdit(dateEdit);
        grid->setContCheckBox(checkBox);
        // The link is made in both directions: the grid knows its editors, and each editor knows
        // the grid it returns to.
        dateEdit->setDBGrid(grid);
        checkBox->setDBGrid(grid);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        QApplication::processEvents();
    }

    void goTo(int row, const char* field)
    {
        grid->setCurrentIndex(grid->model()->index(row, columnOf(*grid, QString::fromLatin1(field))));
    }
    // Reads the data set's current record, whichever row was edited; go to the wanted record
    // first.
    QVariant value(const char* field) const { return data.table.fieldByName(QString::fromLatin1(field)).value(); }
    // The cell's rectangle is in viewport coordinates while the editors are placed in the window,
    // so the corner is mapped before the two are compared.
    QRect cellOnForm() const
    {
        const QRect cell = grid->visualRect(grid->currentIndex());
        return {grid->viewport()->mapTo(&window, cell.topLeft()), cell.size()};
    }
};

struct EditorCase
{
    const char* field;
    const char* editor; // "date", "check" or ""
};

// Lets the test framework print a failing case by its field name.
void PrintTo(const EditorCase& c, std::ostream* os)
{
    *os << c.field;
}

class InCellEditor : public ::testing::TestWithParam<EditorCase>
{};

TEST_P(InCellEditor, ComesUpOverTheFocusedCellOfItsColumnsOnly)
{
    const EditorCase& c = GetParam();
    Form form;
    form.goTo(1, c.field);
    // Wrapped in QByteArray so that the contents are compared; two plain char pointers would
    // compare addresses.
    QWidget* expected = QByteArray(c.editor) == "date" ? static_cast<QWidget*>(form.dateEdit)
        : QByteArray(c.editor) == "check"              ? static_cast<QWidget*>(form.checkBox)
                                                       : nullptr;
    // Both editors are checked for each column, so one wrongly left up fails as well; for ADI and
    // TUTAR both must be hidden.
    for (QWidget* editor : {static_cast<QWidget*>(form.dateEdit), static_cast<QWidget*>(form.checkBox)})
        EXPECT_EQ(editor->isVisible(), editor == expected);
    if (!expected)
        return;
    EXPECT_EQ(expected->geometry(), form.cellOnForm());
    EXPECT_EQ(expected->property("dataField").toString(), QString::fromLatin1(c.field));

    form.goTo(2, c.field);
    EXPECT_TRUE(expected->isVisible());
    EXPECT_EQ(expected->geometry(), form.cellOnForm()) << "follows the record";
    form.goTo(2, "ADI");
    EXPECT_FALSE(expected->isVisible()) << "leaving the column hides it";
}

// The field names become the suffixes of the test names, so they must be unique and hold only
// characters allowed there.
INSTANTIATE_TEST_SUITE_P(Columns, InCellEditor,
                         ::testing::Values(EditorCase{"TARIH", "date"}, EditorCase{"ONAY", "check"},
                                           EditorCase{"ADI", ""}, EditorCase{"TUTAR", ""}),
                         [](const auto& info) { return std::string(info.param.field); });

TEST(InCellEditor, DateTypedIntoTheGridIsStoredWhenTheEditorMovesOn)
{
    Form form;
    form.goTo(0, "TARIH");
    ASSERT_TRUE(form.dateEdit->isVisible());
    // F2 moves the focus into the editor without starting an edit; the first typed character is
    // what puts the data set into edit state.
    QTest::keyClick(form.grid, Qt::Key_F2);
    EXPECT_TRUE(form.dateEdit->hasFocus());
    EXPECT_EQ(form.data.table.state(), DataSetState::Browse) << "F2 alone changes nothing";

    form.grid->setFocus();
    // Both digits are sent to the grid yet end up in the date box, where 09 replaces the day: 1
    // January becomes 9 January.
    QTest::keyClicks(form.grid, QStringLiteral("09"));
    EXPECT_TRUE(form.dateEdit->hasFocus());
    EXPECT_EQ(form.data.table.state(), DataSetState::Edit);
    EXPECT_EQ(form.dateEdit->shownDate(), QDate(2011, 1, 9));

    // Down stores the edit and moves to the next record. Record numbers count from 1, so row 0 was
    // record 1 and this is record 2.
    QTest::keyClick(form.dateEdit, Qt::Key_Down);
    EXPECT_TRUE(form.grid->hasFocus());
    EXPECT_EQ(form.data.table.state(), DataSetState::Browse);
    EXPECT_EQ(form.data.table.recNo(), 2);
    // Back to the edited record, since the value is read from the current one.
    form.data.table.first();
    EXPECT_EQ(form.value("TARIH"), QVariant(QDate(2011, 1, 9)));
}

// A bound date box shows its field's date again whenever the record is shown
// anew: a text the user left in it is replaced, the blank date shows as an
// empty box, and the same date shown again keeps the box's text.
TEST(BoundDateEdit, ShowsTheFieldAgainWhateverTheBoxHeld)
{
    GridTable data;
    QWidget window;
    auto* box = new TKvDGDateEdit(&window);
    box->setDataSource(&data.source);
    box->setDataField(QStringLiteral("TARIH"));
    window.show();
    // The box's inner line edit is watched because it holds the text the user actually sees.
    const QLineEdit* text = box->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->displayText(), QStringLiteral("01.01.2011"));

    // Shown again, the box keeps its text.
    int changes = 0;
    QObject::connect(text, &QLineEdit::textChanged, [&changes] { ++changes; });
    // Starting and dropping an edit shows the record anew with the same date; no text change may
    // be signalled.
    data.table.edit();
    data.table.cancel();
    EXPECT_EQ(text->displayText(), QStringLiteral("01.01.2011"));
    EXPECT_EQ(changes, 0);

    // What the user deleted without moving on comes back with the record.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    ASSERT_NE(text->displayText(), QStringLiteral("01.01.2011"));
    // Switching the source off and on makes the bound box show the record again, without any edit
    // of the data.
    data.source.setEnabled(false);
    data.source.setEnabled(true);
    EXPECT_EQ(text->displayText(), QStringLiteral("01.01.2011"));

    // No date: an empty box; a date again: its text.
    data.table.edit();
    data.table.fieldByName(QStringLiteral("TARIH")).clear();
    // Trimmed, because an empty box may still hold blanks.
    EXPECT_TRUE(text->displayText().trimmed().isEmpty());
    data.table.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2011, 1, 1));
    EXPECT_EQ(text->displayText(), QStringLiteral("01.01.2011"));
    data.table.cancel();
}

TEST(InCellEditor, BlankTogglesTheCheckBoxAndEnterGoesToTheNextColumn)
{
    Form form;
    // The part before the semicolon is the caption when checked, the part after it when unchecked.
    form.checkBox->setCaption2(QStringLiteral("Onaylı;Onaysız"));
    form.goTo(0, "ONAY");
    ASSERT_TRUE(form.checkBox->isVisible());

    // One press does both: it moves the focus into the box and toggles it, which also starts the
    // edit.
    QTest::keyClick(form.grid, Qt::Key_Space);
    EXPECT_TRUE(form.checkBox->hasFocus());
    EXPECT_TRUE(form.checkBox->isChecked());
    EXPECT_EQ(form.checkBox->text(), QStringLiteral("Onaylı"));
    EXPECT_EQ(form.data.table.state(), DataSetState::Edit);

    QTest::keyClick(form.checkBox, Qt::Key_Left);
    EXPECT_TRUE(form.checkBox->hasFocus()) << "arrows sideways stay in the box";
    // Tab hands the focus back with the grid one column further on, and leaving the column hides
    // the box.
    QTest::keyClick(form.checkBox, Qt::Key_Tab);
    EXPECT_TRUE(form.grid->hasFocus());
    EXPECT_EQ(form.grid->currentIndex().column(), columnOf(*form.grid, QStringLiteral("ONAY")) + 1);
    EXPECT_FALSE(form.checkBox->isVisible());
    // Moving sideways stays on the same record, so the edit is posted before the stored 1 is read.
    form.data.table.post();
    EXPECT_EQ(form.value("ONAY"), QVariant(1));

    form.goTo(0, "ONAY");
    // The second toggle starts from the stored 1, so it unchecks the box and shows the other
    // caption.
    QTest::keyClick(form.grid, Qt::Key_Space);
    EXPECT_EQ(form.checkBox->text(), QStringLiteral("Onaysız"));
}

TEST(InCellEditor, ShiftTabAlsoReturnsToTheGridsNextColumn)
{
    Form form;
    form.goTo(0, "TARIH");
    QTest::keyClick(form.grid, Qt::Key_F2);
    ASSERT_TRUE(form.dateEdit->hasFocus());
    QTest::keyClick(form.dateEdit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form.grid->hasFocus());
    // Shift+Tab goes one column forward, not back, just as Tab does.
    EXPECT_EQ(form.grid->currentIndex().column(), columnOf(*form.grid, QStringLiteral("TARIH")) + 1);
    EXPECT_FALSE(form.dateEdit->isVisible());
}

TEST(InCellEditor, ReferencesClearWhenTheEditorsGo)
{
    Form form;
    // Deleting a child takes it out of its parent, so the window will not delete it again. The
    // form's own pointers dangle from here and must not be used.
    delete form.dateEdit;
    delete form.checkBox;
    EXPECT_EQ(form.grid->contDateEdit(), nullptr);
    EXPECT_EQ(form.grid->contCheckBox(), nullptr);
    form.goTo(1, "TARIH");
    // A digit and a blank are the characters that would start the two editors; with both gone,
    // neither may begin an edit.
    QTest::keyClicks(form.grid, QStringLiteral("1 "));
    EXPECT_EQ(form.data.table.state(), DataSetState::Browse);
}

// ---- column dialog ------------------------------------------------------

TEST(GridCustomize, OpensOnlyOverAnOpenDataSetAndReportsAConfirmedDialog)
{
    GridTable data;
    TKVRXDBGrid grid;
    grid.setDataSource(&data.source);
    int shown = 0;
    bool confirm = false;
    bool fontsPinned = true;
    // The dialog hook is static, shared by all grids, and captures locals of this test, so it has
    // to be cleared before they go out of scope.
    TKVRXDBGrid::setCustomizeDialog([&](TKVRXDBGrid& g) {
        ++shown;
        // The flag can only fall: a single column without its own cell or title font, in either
        // dialog, leaves it false.
        for (const auto& column : g.columns())
            fontsPinned = fontsPinned && column.font && column.titleFont;
        return confirm;
    });
    int reported = 0;
    QObject::connect(&grid, &TKVRXDBGrid::customized, [&](TKVRXDBGrid* sender) {
        EXPECT_EQ(sender, &grid);
        ++reported;
    });

    // Three calls in turn: the dialog is declined, then confirmed, then not opened because the
    // data set is closed. That gives two dialogs and one report.
    grid.Customize();
    confirm = true;
    grid.Customize();
    data.table.close();
    grid.Customize();
    TKVRXDBGrid::setCustomizeDialog({});

    EXPECT_EQ(shown, 2);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(fontsPinned);
}

} // namespace
