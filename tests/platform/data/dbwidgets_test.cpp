// The bound drop-down list, number edit and memo.
#include "platform/data/datasource.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dbmemo.h"
#include "platform/data/dbnumberedit.h"
#include "platform/data/memtable.h"
#include "tests/platform/data/typing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zv::data;

namespace {

using zv::test::type;

void leave(QWidget& widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &out);
}

// One row: KOD 3 (a key), TUTAR 12.5, NOTLAR "ilk".
class BoundEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.addField(QStringLiteral("KOD"), FieldType::Float);
        table.addField(QStringLiteral("TUTAR"), FieldType::Float);
        table.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
        table.open();
        table.append();
        table.fieldByName(QStringLiteral("KOD")).setValue(3.0);
        table.fieldByName(QStringLiteral("TUTAR")).setValue(12.5);
        table.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("ilk"));
        table.post();
        source.setDataSet(&table);
    }

    MemTable table;
    DataSource source;
};

TEST_F(BoundEditors, ComboShowsTheItemOfTheValueAndAPickWritesIt)
{
    DBComboBox combo;
    combo.setDataSource(&source);
    combo.setDataField(QStringLiteral("KOD"));
    combo.setItemsValues({QStringLiteral("Nakit"), QStringLiteral("POS")}, {QStringLiteral("1"), QStringLiteral("3")});
    EXPECT_EQ(combo.currentIndex(), 1) << "3.0 is the item of \"3\"";
    EXPECT_EQ(combo.selectedValue(), QStringLiteral("3"));

    QSignalSpy changed(&combo, &DBComboBox::userChanged);
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(table.state(), DataSetState::Edit) << "a pick on a browsed record starts the edit";
    EXPECT_EQ(table.fieldByName(QStringLiteral("KOD")).asFloat(), 1.0) << "written at once";
    EXPECT_EQ(changed.count(), 1);

    // A value no item has shows no selection; moving the record emits nothing.
    table.fieldByName(QStringLiteral("KOD")).setValue(9.0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changed.count(), 1);

    combo.clearItems();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(combo.values().isEmpty());
    EXPECT_TRUE(combo.selectedValue().isEmpty());
}

TEST_F(BoundEditors, NumberEditValueIsWhatIsTypedUntilItIsStored)
{
    DBNumberEdit edit;
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("TUTAR"));
    EXPECT_DOUBLE_EQ(edit.value(), 12.5);

    QSignalSpy changed(&edit, &DBNumberEdit::changed);
    edit.selectAll();
    type(edit, QStringLiteral("100,25"));
    EXPECT_DOUBLE_EQ(edit.value(), 100.25);
    EXPECT_GE(changed.count(), 1);
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("TUTAR")).asFloat(), 12.5);
    leave(edit);
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("TUTAR")).asFloat(), 100.25);

    // A value set on the field shows and counts as a change.
    const int before = changed.count();
    table.fieldByName(QStringLiteral("TUTAR")).setValue(7.0);
    EXPECT_DOUBLE_EQ(edit.value(), 7.0);
    EXPECT_EQ(changed.count(), before + 1);

    edit.setDecimals(2);
    edit.selectAll();
    type(edit, QStringLiteral("1,234"));
    EXPECT_EQ(edit.text(), QStringLiteral("1,23")) << "no more decimals than allowed";
}

TEST(ParseTypedNumber, PlainTurkishAndGroupedForms)
{
    double value = 0;
    EXPECT_TRUE(parseTypedNumber(QStringLiteral("1234.5"), value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_TRUE(parseTypedNumber(QStringLiteral("1234,5"), value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_TRUE(parseTypedNumber(QStringLiteral("1.234,5"), value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_TRUE(parseTypedNumber(QStringLiteral("-3"), value));
    EXPECT_DOUBLE_EQ(value, -3);
    EXPECT_FALSE(parseTypedNumber(QString(), value));
    EXPECT_FALSE(parseTypedNumber(QStringLiteral("abc"), value));
}

TEST_F(BoundEditors, MemoTypingStartsTheEditAndPostStoresTheText)
{
    DBMemo memo;
    memo.setDataSource(&source);
    memo.setDataField(QStringLiteral("NOTLAR"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ilk"));
    memo.moveCursor(QTextCursor::End);
    type(memo, QStringLiteral(" satır"));
    EXPECT_EQ(table.state(), DataSetState::Edit);
    table.post();
    EXPECT_EQ(table.fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("ilk satır"));

    // Showing another value is no typing.
    table.edit();
    table.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("yeni"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("yeni"));
    table.cancel();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ilk satır"));
}

} // namespace
