/*
 * Drives a grid's column dialog through its widgets, looked up by object name, and checks what it
 * shows and what it hands back. A test builds a DialogFixture and then a TCustomizeForm over its
 * grid. Edits collect in the form's own work columns until confirm() writes them to the grid; a
 * refused confirmation or a cancel leaves the grid as it was. The last test comes from the other
 * side: Customize() opens the dialog itself, and a timer answers it.
 */
#include "gridfixture.h"

#include "library/grid/tcustomizeform.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/messageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using zv::TCustomizeForm;
using zv::TKVRXDBGrid;
using zv::test::fieldOrder;
using zv::test::GridTable;

struct DialogFixture
{
    GridTable data;
    TKVRXDBGrid grid;
    zv::test::MessageBoxRecorder messageBoxes;

    DialogFixture()
    {
        // The source comes first: the indices below need the five columns the grid has once it is
        // attached.
        grid.setDataSource(&data.source);
        // A caption holding "-" must not confuse the dialog.
        zv::grid::GridColumns columns = grid.columns();
        // The list text becomes "Tutar-TL-TUTAR": caption, dash, field name. Cut at the first dash
        // it would give "TL-TUTAR", which is no field.
        columns[4].titleCaption = QStringLiteral("Tutar-TL");
        columns[1].colour = 0x0000FF;
        columns[1].width = 150;
        // The changes were made on a copy, so they must be set back to reach the grid.
        grid.setColumns(columns);
    }
};

QListWidget* listOf(TCustomizeForm& form)
{
    return form.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
}

QStringList itemTexts(TCustomizeForm& form)
{
    QStringList texts;
    for (int i = 0; i < listOf(form)->count(); ++i)
        texts.append(listOf(form)->item(i)->text());
    return texts;
}

void select(TCustomizeForm& form, int row)
{
    // Changing the current row makes the form react as to a user's choice: BtnYukari becomes
    // enabled.
    listOf(form)->setCurrentRow(row);
}

TEST(TCustomizeForm, ShowsTheColumnsAndMovesThemWithTheirLooks)
{
    DialogFixture f;
    TCustomizeForm form(f.grid);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tablo Özelleştirme"));
    EXPECT_EQ(itemTexts(form), (QStringList{"KOD-KOD", "Adı-ADI", "TARIH-TARIH", "ONAY-ONAY", "Tutar-TL-TUTAR"}));
    const auto labels = form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Toplam Sütun Sayısı : "));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("5"));
    auto* up = form.findChild<QPushButton*>(QStringLiteral("BtnYukari"));
    EXPECT_FALSE(up->isEnabled());

    select(form, 0);
    // The button is enabled on the first row too; the limit is kept by moveUp() itself.
    EXPECT_TRUE(up->isEnabled());
    form.moveUp(); // the first cannot go up
    select(form, 4);
    form.moveDown(); // nor the last down
    EXPECT_EQ(fieldOrder(f.grid), (QStringList{"KOD", "ADI", "TARIH", "ONAY", "TUTAR"}));

    select(form, 1);
    // The choosers stand in for the modal dialogs, so they must be set before chooseFont() and
    // chooseColour() run. They write the choice through the reference and return true.
    form.setColourChooser([](QColor& colour) {
        colour = QColor(0, 255, 0);
        return true;
    });
    form.setFontChooser([](QFont& font) {
        font.setBold(true);
        return true;
    });
    form.chooseFont();
    form.chooseColour();
    // The looks are set before the move, so that row 0 shows whether colour, width and font travel
    // with ADI.
    form.moveUp();
    EXPECT_EQ(itemTexts(form).first(), QStringLiteral("Adı-ADI"));
    EXPECT_EQ(listOf(form)->currentRow(), 0);
    const zv::grid::GridColumn moved = form.workColumns().first();
    EXPECT_EQ(moved.fieldName, QStringLiteral("ADI"));
    EXPECT_EQ(moved.colour, 0x00FF00);
    EXPECT_EQ(moved.width, 150);
    EXPECT_TRUE(moved.font && (moved.font->style & zv::grid::StyleBold));
    EXPECT_EQ(fieldOrder(f.grid).first(), QStringLiteral("KOD")); // the grid waits for "Tamam"

    // The field comes from the item, not from its text after the first "-".
    select(form, 4);
    // The move swapped rows 0 and 1, so row 4 is still TUTAR. Unchecking it hides the column but
    // keeps its place in the order.
    listOf(form)->item(4)->setCheckState(Qt::Unchecked);
    form.findChild<QSpinBox*>(QStringLiteral("EditSabitSutun"))->setValue(2);
    form.confirm();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(fieldOrder(f.grid), (QStringList{"ADI", "KOD", "TARIH", "ONAY", "TUTAR"}));
    EXPECT_FALSE(f.grid.columns()[4].visible);
    EXPECT_EQ(f.grid.columns()[0].colour, 0x00FF00);
    EXPECT_EQ(f.grid.fixedCols(), 2);
}

TEST(TCustomizeForm, RefusesAnEmptySelectionAndCancelKeepsTheGrid)
{
    DialogFixture f;
    const zv::grid::GridColumns before = f.grid.columns();
    TCustomizeForm form(f.grid);
    auto* all = form.findChild<QCheckBox*>(QStringLiteral("CheckHepsi"));
    EXPECT_TRUE(all->isChecked());
    // The caption names what the next click will do, so it changes together with the check marks.
    all->click();
    EXPECT_EQ(all->text(), QStringLiteral("Hepsini İşaretle"));
    for (int i = 0; i < listOf(form)->count(); ++i)
        EXPECT_EQ(listOf(form)->item(i)->checkState(), Qt::Unchecked);
    form.confirm();
    ASSERT_EQ(f.messageBoxes.boxes.size(), 1);
    EXPECT_EQ(f.messageBoxes.boxes[0].text, QStringLiteral("En az bir tane alan seçmelisiniz"));
    EXPECT_EQ(f.messageBoxes.boxes[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(f.messageBoxes.boxes[0].icon, QMessageBox::Information);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(f.grid.columns(), before);
    all->click();
    EXPECT_EQ(all->text(), QStringLiteral("Hepsini Kaldır"));
    EXPECT_EQ(listOf(form)->item(2)->checkState(), Qt::Checked);

    select(form, 2);
    // Leaves a pending change in the form, which the cancel has to drop.
    form.moveUp();
    form.findChild<QPushButton*>(QStringLiteral("BtnVazgec"))->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(f.grid.columns(), before);
}

TEST(TCustomizeForm, SearchSelectsTheLastMatchWithoutTouchingTheButtons)
{
    DialogFixture f;
    TCustomizeForm form(f.grid);
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("EditArama"));
    // The search runs as the text changes, and case does not count: "adı" finds "Adı-ADI".
    search->setText(QStringLiteral("t"));
    EXPECT_EQ(listOf(form)->currentRow(), 4); // TARIH and Tutar-TL: the lower one
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("BtnFont"))->isEnabled());
    search->setText(QStringLiteral("adı"));
    EXPECT_EQ(listOf(form)->currentRow(), 1);
    search->clear();
    EXPECT_TRUE(listOf(form)->selectedItems().isEmpty());
}

TEST(TCustomizeForm, GridCustomizeOpensTheDialogAndReportsItsConfirmation)
{
    DialogFixture f;
    int reported = 0;
    QObject::connect(&f.grid, &TKVRXDBGrid::customized, [&] { ++reported; });
    QString title;
    // Must be queued before Customize(), which blocks in the dialog's own event loop; that loop
    // then runs the timer.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TCustomizeForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        form->findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click();
    });
    f.grid.Customize();
    EXPECT_EQ(title, QStringLiteral("Tablo Özelleştirme"));
    EXPECT_EQ(reported, 1);
}

} // namespace
