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
#include <QLineEdit>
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

// One row: KOD 3 (a key), TUTAR 12.5, NOTLAR "ilk". Numbers are typed with a
// decimal comma and "." grouping, as the program sets them.
class BoundEditors : public ::testing::Test
{
protected:
    void TearDown() override { setDisplayFormats(m_formats); }
    void SetUp() override
    {
        DisplayFormats turkce = m_formats;
        turkce.decimalPoint = u',';
        turkce.groupSeparator = u'.';
        setDisplayFormats(turkce);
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
    const DisplayFormats m_formats = displayFormats();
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

TEST_F(BoundEditors, NumberEditReadsWhatIsTypedAsTheDisplayShowsIt)
{
    QWidget window;
    auto* edit = new DBNumberEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("TUTAR"));
    edit->setDecimals(2);
    window.show();
    QApplication::setActiveWindow(&window);

    // Entering the box selects what it shows, so typing replaces it.
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("12,5")) << "the plain number with the decimal comma";
    EXPECT_EQ(edit->selectedText(), edit->text());
    type(*edit, QStringLiteral("1.500"));
    EXPECT_DOUBLE_EQ(edit->value(), 1500) << "\".\" groups the thousands, as on the display";
    other->setFocus();
    EXPECT_DOUBLE_EQ(table.fieldByName(QStringLiteral("TUTAR")).asFloat(), 1500);

    // The keypad's decimal key types the decimal comma.
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    type(*edit, QStringLiteral("2"));
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    QApplication::sendEvent(edit, &keypad);
    type(*edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(edit->value(), 2.5);
}

TEST(ParseTypedNumber, TypedTextIsReadByTheSeparatorsTheDisplayUses)
{
    const DisplayFormats saved = displayFormats();
    struct Case
    {
        QChar point;
        QChar group;
        const char* typed;
        bool ok;
        double value;
    };
    const Case cases[] = {
        // Turkish: "." groups the thousands, "," marks the decimals.
        {u',', u'.', "1.500", true, 1500},
        {u',', u'.', "1.234,5", true, 1234.5},
        {u',', u'.', "1234,5", true, 1234.5},
        {u',', u'.', "250,75", true, 250.75},
        {u',', u'.', "-3", true, -3},
        {u',', u'.', "1.500.000", true, 1500000},
        {u',', u'.', "", false, 0},
        {u',', u'.', "abc", false, 0},
        // The default C form.
        {u'.', u',', "1234.5", true, 1234.5},
        {u'.', u',', "1,500", true, 1500},
    };
    for (const Case& c : cases) {
        DisplayFormats formats = saved;
        formats.decimalPoint = c.point;
        formats.groupSeparator = c.group;
        setDisplayFormats(formats);
        double value = 0;
        EXPECT_EQ(parseTypedNumber(QString::fromLatin1(c.typed), value), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
        }
    }
    setDisplayFormats(saved);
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
