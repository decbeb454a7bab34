#include "library/controls/kvdbedit.h"

#include "platform/core/guard.h"
#include "platform/data/dataerror.h"
#include "platform/data/memtable.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::TKvDBTimeEdit;
using zv::TKvTimeEdit;
using zv::data::DataSetState;

void leave(QWidget& widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &event);
}

// One record with a time field SAAT and a text field EPOSTA, browsing.
struct Record
{
    zv::data::MemTable table;
    zv::data::DataSource source{&table};

    explicit Record(const QVariant& time, const QString& text = QStringLiteral("xy"))
    {
        table.addField(QStringLiteral("SAAT"), zv::data::FieldType::Time);
        table.addField(QStringLiteral("EPOSTA"), zv::data::FieldType::String, 60);
        table.open();
        table.append();
        table.fieldByName(QStringLiteral("SAAT")).setValue(time);
        table.fieldByName(QStringLiteral("EPOSTA")).setValue(text);
        table.post();
    }
    QVariant saat() const { return table.fieldByName(QStringLiteral("SAAT")).value(); }
};

struct TimeCase
{
    const char* name;
    QVariant stored;
    TKvTimeEdit::TKvTimeFormat format;
    const char* shown;
    const char* typed; // after moving the caret to the start; "" types nothing
    bool clear;        // select all and delete first
    QVariant result;
};

void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBTimeEdit : public ::testing::TestWithParam<TimeCase>
{};

TEST_P(DBTimeEdit, ShowsTheFieldAndStoresWhatWasTyped)
{
    const TimeCase c = GetParam();
    Record record(c.stored);
    TKvDBTimeEdit edit;
    edit.setTimeFormat(c.format);
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("SAAT"));
    EXPECT_EQ(edit.maskedText(), QString::fromLatin1(c.shown));
    EXPECT_TRUE(edit.isReadOnly()) << "browsing";

    if (c.clear) {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
    }
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(record.table.state(), DataSetState::Edit);
    EXPECT_FALSE(edit.isReadOnly());
    leave(edit);
    record.table.post();
    EXPECT_EQ(record.saat(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DBTimeEdit,
    ::testing::Values(
        TimeCase{"typeIntoEmpty", QVariant(), TKvTimeEdit::AtfSSDD, "  :  ", "0930", false, QTime(9, 30)},
        TimeCase{"overwriteSeconds", QTime(13, 4, 5), TKvTimeEdit::AtfSSDDSS, "13:04:05", "2", false, QTime(23, 4, 5)},
        TimeCase{"midnightIsAValue", QTime(8, 0), TKvTimeEdit::AtfSSDDSS, "08:00:00", "00", false, QTime(0, 0)},
        TimeCase{"leftEmptyStoresNull", QTime(12, 0), TKvTimeEdit::AtfSSDD, "12:00", "", true, QVariant()},
        TimeCase{"halfTypedHourTidied", QVariant(), TKvTimeEdit::AtfSSDD, "  :  ", "1", false, QTime(10, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KvDBTimeEdit, PostWhileTypingStoresTheTidiedTime)
{
    Record record{QVariant()};
    TKvDBTimeEdit edit;
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("SAAT"));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("7"));
    edit.setCursorPosition(3);
    QTest::keyClicks(&edit, QStringLiteral("3"));
    ASSERT_EQ(edit.maskedText(), QStringLiteral("7 :3 "));
    record.table.post(); // the data set collects the pending input itself
    EXPECT_EQ(record.saat(), QVariant(QTime(0, 30)));
}

TEST(KvDBTimeEdit, FollowsTheRecordAndIgnoresKeysItCannotStore)
{
    Record record(QTime(6, 15));
    record.table.append();
    record.table.fieldByName(QStringLiteral("SAAT")).setValue(QTime(18, 45));
    record.table.post();
    TKvDBTimeEdit edit;
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("SAAT"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("18:45"));
    record.table.first();
    EXPECT_EQ(edit.maskedText(), QStringLiteral("06:15"));

    edit.setDataReadOnly(true);
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("11"));
    EXPECT_EQ(record.table.state(), DataSetState::Browse);
    EXPECT_EQ(edit.maskedText(), QStringLiteral("06:15"));

    edit.setDataSource(nullptr);
    EXPECT_EQ(edit.maskedText(), QStringLiteral("  :  "));
}

TEST(KvDBTimeEdit, RefusedValueKeepsTheTextSelectedAndReportsTheError)
{
    Record record{QTime(6, 15)};
    record.table.fieldByName(QStringLiteral("SAAT")).onValidate = [](const zv::data::Field&, const QVariant& value) {
        if (value.toTime() > QTime(20, 0))
            throw zv::data::DataError(QStringLiteral("too late"));
    };
    QStringList reported;
    zv::setExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const zv::data::DataError& e) {
            reported << e.text();
        }
    });
    TKvDBTimeEdit edit;
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("SAAT"));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("22"));
    leave(edit);
    zv::setExceptionHandler({});
    EXPECT_EQ(reported, QStringList{QStringLiteral("too late")});
    EXPECT_EQ(edit.selectedText(), edit.text());
    EXPECT_EQ(edit.maskedText(), QStringLiteral("22:15"));
    EXPECT_EQ(record.saat(), QVariant(QTime(6, 15)));
}

TEST(KvDBBtnEdit, PasteStartsTheEditAndStoresOneLine)
{
    Record record(QVariant(), QStringLiteral("xy"));
    zv::TKvDBBtnEdit edit;
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("EPOSTA"));
    ASSERT_EQ(edit.text(), QStringLiteral("xy"));
    edit.setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("xaby"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    EXPECT_EQ(record.table.state(), DataSetState::Edit);
    record.table.post();
    EXPECT_EQ(record.table.fieldByName(QStringLiteral("EPOSTA")).asString(), QStringLiteral("xaby"));
}

TEST(KvDBBtnEdit, ReadOnlyLinkTakesNoPaste)
{
    Record record(QVariant(), QStringLiteral("xy"));
    zv::TKvDBBtnEdit edit;
    edit.setDataSource(&record.source);
    edit.setDataField(QStringLiteral("EPOSTA"));
    edit.setDataReadOnly(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("xy"));
    EXPECT_EQ(record.table.state(), DataSetState::Browse);
}

} // namespace
