#include "app/forms/savequestion.h"
#include "app/forms/messages.h"
#include "platform/core/abort.h"
#include "platform/data/memtable.h"
#include "tests/app/forms/formstest.h"

#include <gtest/gtest.h>

using namespace zv::forms;
using zv::data::DataSetState;
using zv::data::FieldType;
using zv::forms::test::MessageBoxRecorder;

namespace {

// A table with one stored customer, "Ayşe".
class SaveQuestionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.addField(QStringLiteral("ADI"), FieldType::String, 40);
        table.open();
        table.append();
        table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe"));
        table.post();
    }
    QStringList names()
    {
        QStringList result;
        for (int row = 0; row < table.recordCount(); ++row)
            result << table.valueAt(row, 0).toString();
        return result;
    }

    MessageBoxRecorder recorder;
    zv::data::MemTable table;
};

TEST_F(SaveQuestionTest, AnswersDecideWhatBecomesOfTheEditedRecord)
{
    struct Case
    {
        const char* name;
        bool inserting;
        QMessageBox::StandardButton pressed;
        bool result;
        DataSetState state;
        QStringList stored;
    };
    const Case cases[] = {
        {"edit, Yes posts", false, QMessageBox::Yes, true, DataSetState::Browse, {QStringLiteral("Fatma")}},
        {"edit, No cancels", false, QMessageBox::No, true, DataSetState::Browse, {QStringLiteral("Ayşe")}},
        {"edit, Cancel keeps the edit",
         false,
         QMessageBox::Cancel,
         false,
         DataSetState::Edit,
         {QStringLiteral("Ayşe")}},
        {"insert, Yes posts",
         true,
         QMessageBox::Yes,
         true,
         DataSetState::Browse,
         {QStringLiteral("Ayşe"), QStringLiteral("Fatma")}},
        {"insert, No drops the new record",
         true,
         QMessageBox::No,
         true,
         DataSetState::Browse,
         {QStringLiteral("Ayşe")}},
        {"insert, Cancel keeps the insert",
         true,
         QMessageBox::Cancel,
         false,
         DataSetState::Insert,
         {QStringLiteral("Ayşe")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.first();
        c.inserting ? table.append() : table.edit();
        table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Fatma"));
        recorder.boxes.clear();
        recorder.answers = {c.pressed};

        EXPECT_EQ(KaydetSor(table), c.result);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_EQ(recorder.boxes.front().text,
                  QStringLiteral("Kayıt üzerindeki değişiklikleri kaydetmek ister misiniz?"));
        EXPECT_EQ(table.state(), c.state);
        if (table.editing()) {
            EXPECT_EQ(table.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Fatma"));
        }
        // What is stored once an edit still open is dropped.
        table.cancel();
        EXPECT_EQ(names(), c.stored);

        // Put the table back to the one stored customer for the next case.
        table.emptyTable();
        table.append();
        table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe"));
        table.post();
    }
}

TEST_F(SaveQuestionTest, ARecordNotBeingEditedAsksNothing)
{
    EXPECT_TRUE(KaydetSor(table));
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(SaveQuestionTest, AFailedSaveStopsTheCallerAndKeepsTheEdit)
{
    table.beforePost = [](zv::data::DataSet& dataSet) {
        BilgiVerDur(dataSet.fieldByName(QStringLiteral("ADI")).asString().trimmed().isEmpty(),
                    QStringLiteral("Personel adını giriniz."), 1);
    };
    table.edit();
    table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("  "));
    recorder.answers = {QMessageBox::Yes};
    EXPECT_THROW(KaydetSor(table), zv::SilentAbort);
    EXPECT_EQ(table.state(), DataSetState::Edit);
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes.back().text, QStringLiteral("Personel adını giriniz."));
}

} // namespace

namespace {

TEST_F(SaveQuestionTest, AnEndWithoutQuestionsCancelsTheChangesWithoutABox)
{
    setSorusuzKapanis(true);
    for (const bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "edit");
        table.first();
        inserting ? table.append() : table.edit();
        table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Fatma"));
        EXPECT_TRUE(KaydetSor(table));
        EXPECT_EQ(table.state(), DataSetState::Browse);
        EXPECT_EQ(names(), QStringList{QStringLiteral("Ayşe")});
    }
    setSorusuzKapanis(false);
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

} // namespace
