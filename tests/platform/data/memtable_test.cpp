#include "platform/core/abort.h"
#include "platform/data/dataerror.h"
#include "platform/data/memtable.h"
#include "platform/data/rowkeeper.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace zv::data;

namespace {

// A memory table with a few rows: ID, NAME, AMOUNT and the calculated TWICE.
class MemTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setObjectName(QStringLiteral("Mem"));
        table.addField(QStringLiteral("ID"), FieldType::Integer);
        table.addField(QStringLiteral("NAME"), FieldType::String, 20);
        table.addField(QStringLiteral("AMOUNT"), FieldType::Float);
        table.addCalculatedField(QStringLiteral("TWICE"), FieldType::Float);
        table.onCalcFields = [](DataSet& ds) {
            ds.fieldByName(QStringLiteral("TWICE")).setAsFloat(ds.fieldByName(QStringLiteral("AMOUNT")).asFloat() * 2);
        };
        table.open();
        add(1, QStringLiteral("İstanbul"), 10);
        add(2, QStringLiteral("Ankara"), 0);
        add(3, QStringLiteral("ankara merkez"), 7.5);
        table.first();
    }

    void add(int id, const QString& name, double amount)
    {
        table.append();
        table.fieldByName(QStringLiteral("ID")).setAsInteger(id);
        table.fieldByName(QStringLiteral("NAME")).setAsString(name);
        table.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(amount);
        table.post();
    }

    int id() const { return table.fieldByName(QStringLiteral("ID")).asInteger(); }

    QList<int> visibleIds()
    {
        QList<int> ids;
        for (table.first(); !table.eof(); table.next())
            ids << id();
        return ids;
    }

    MemTable table;
};

TEST_F(MemTableTest, NavigationReportsEndsAndMovesAsFarAsThereAreRows)
{
    EXPECT_EQ(visibleIds(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(table.moveBy(-5), -2);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.moveBy(1), 1);
    EXPECT_FALSE(table.bof());
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(id(), 3);

    table.emptyTable();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof() && table.bof());
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_THROW(table.remove(), DataError);
}

TEST_F(MemTableTest, MoveNoticesCarryTheNewEndFlags)
{
    // A listener of the move sees the flags of the new position, and a step that
    // only reaches the end is reported too.
    std::vector<std::pair<bool, bool>> seen;
    QObject::connect(&table, &DataSet::currentRowChanged, &table, [&] { seen.emplace_back(table.bof(), table.eof()); });
    table.first();
    table.next();
    table.next();
    table.next();
    table.first();
    const std::vector<std::pair<bool, bool>> expected = {{false, false}, {false, false}, {false, true}, {true, false}};
    EXPECT_EQ(seen, expected);
}

TEST_F(MemTableTest, BeforeEventThatThrowsLeavesTheDataSetAsItWas)
{
    struct Case
    {
        const char* name;
        DataSet::Event DataSet::*event;
        std::function<void(DataSet&)> action;
        DataSetState state;
    };
    const auto setName = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("typed"));
    };
    const Case cases[] = {
        {"insert", &DataSet::beforeInsert, [](DataSet& ds) { ds.insert(); }, DataSetState::Browse},
        {"append", &DataSet::beforeInsert, [](DataSet& ds) { ds.append(); }, DataSetState::Browse},
        {"edit", &DataSet::beforeEdit, [](DataSet& ds) { ds.edit(); }, DataSetState::Browse},
        {"delete", &DataSet::beforeDelete, [](DataSet& ds) { ds.remove(); }, DataSetState::Browse},
        {"scroll", &DataSet::beforeScroll, [](DataSet& ds) { ds.next(); }, DataSetState::Browse},
        {"post", &DataSet::beforePost,
         [&](DataSet& ds) {
             ds.edit();
             setName(ds);
             ds.post();
         },
         DataSetState::Edit},
        {"cancel", &DataSet::beforeCancel,
         [&](DataSet& ds) {
             ds.edit();
             setName(ds);
             ds.cancel();
         },
         DataSetState::Edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.first();
        table.*c.event = [](DataSet&) { zv::abortSilently(); };
        EXPECT_THROW(c.action(table), zv::SilentAbort);
        table.*c.event = nullptr;
        EXPECT_EQ(table.state(), c.state);
        EXPECT_EQ(table.recordCount(), 3);
        EXPECT_EQ(table.recNo(), 1);
        if (c.state == DataSetState::Edit) {
            EXPECT_EQ(table.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("typed"));
            table.cancel();
        }
        EXPECT_EQ(table.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("İstanbul"));
    }
}

TEST_F(MemTableTest, NewRecordEventThatThrowsTakesTheNewRecordAway)
{
    table.setRecNo(2);
    table.onNewRecord = [](DataSet&) { throw DataError(QStringLiteral("no")); };
    EXPECT_THROW(table.insert(), DataError);
    EXPECT_EQ(table.state(), DataSetState::Browse);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(id(), 2);
}

TEST_F(MemTableTest, InsertPlacesTheRecordBeforeTheCurrentOneAndCancelRestores)
{
    table.setRecNo(2);
    table.insert();
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_TRUE(table.fieldByName(QStringLiteral("ID")).isNull());
    table.fieldByName(QStringLiteral("ID")).setAsInteger(9);
    table.post();
    EXPECT_EQ(visibleIds(), (QList<int>{1, 9, 2, 3}));

    table.setRecNo(3);
    table.edit();
    Field& name = table.fieldByName(QStringLiteral("NAME"));
    name.setAsString(QStringLiteral("changed"));
    EXPECT_EQ(name.oldValue().toString(), QStringLiteral("Ankara"));
    table.cancel();
    EXPECT_EQ(name.asString(), QStringLiteral("Ankara"));
    EXPECT_FALSE(table.modified());

    table.insert();
    table.cancel();
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(id(), 2);
}

TEST_F(MemTableTest, FieldsRefuseWritesOutsideEditAndValuesTheyCannotHold)
{
    Field& name = table.fieldByName(QStringLiteral("NAME"));
    EXPECT_THROW(name.setAsString(QStringLiteral("x")), DataError);
    EXPECT_THROW(table.fieldByName(QStringLiteral("NOPE")), DataError);
    EXPECT_EQ(table.findField(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(table.findField(QStringLiteral("name")), &name);

    table.edit();
    struct Case
    {
        const char* field;
        QVariant input;
        QVariant stored; // invalid: NULL
        bool throws;
    };
    const Case cases[] = {
        {"ID", QStringLiteral(" 42 "), 42, false},
        {"ID", 2.6, 3, false},
        {"ID", QStringLiteral("4.0"), 4, false},
        {"ID", QStringLiteral("4.5"), {}, true},
        {"ID", QStringLiteral("abc"), {}, true},
        {"ID", QString(), {}, false},
        {"AMOUNT", QStringLiteral("12.25"), 12.25, false},
        {"AMOUNT", 7, 7.0, false},
        {"AMOUNT", QStringLiteral("1e400x"), {}, true},
        {"NAME", 12.5, QStringLiteral("12.5"), false},
        {"NAME", QString(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.input.toString().toStdString());
        Field& field = table.fieldByName(QString::fromLatin1(c.field));
        if (c.throws) {
            EXPECT_THROW(field.setValue(c.input), DataError);
            continue;
        }
        if (c.input.typeId() == QMetaType::QString)
            field.setAsString(c.input.toString());
        else
            field.setValue(c.input);
        EXPECT_EQ(field.value(), c.stored);
        EXPECT_EQ(field.isNull(), !c.stored.isValid());
    }
    table.cancel();

    Field& amount = table.fieldByName(QStringLiteral("AMOUNT"));
    EXPECT_EQ(amount.asInteger(), 10);
    EXPECT_EQ(amount.asString(), QStringLiteral("10"));
    amount.setReadOnly(true);
    table.edit();
    EXPECT_THROW(amount.setAsFloat(1), DataError);
    table.cancel();
}

TEST_F(MemTableTest, RequiredFieldStopsThePostAndValidateCanRefuseAValue)
{
    table.fieldByName(QStringLiteral("NAME")).setRequired(true);
    table.append();
    table.fieldByName(QStringLiteral("ID")).setAsInteger(4);
    EXPECT_THROW(table.post(), DataError);
    EXPECT_EQ(table.state(), DataSetState::Insert);

    Field& amount = table.fieldByName(QStringLiteral("AMOUNT"));
    amount.onValidate = [](const Field&, const QVariant& value) {
        if (value.toDouble() < 0)
            zv::abortSilently();
    };
    EXPECT_THROW(amount.setAsFloat(-1), zv::SilentAbort);
    EXPECT_TRUE(amount.isNull());
    amount.setAsFloat(1);
    table.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("named"));
    table.post();
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(MemTableTest, CalculatedFieldsFollowEveryRecordAndEveryChange)
{
    Field& twice = table.fieldByName(QStringLiteral("TWICE"));
    EXPECT_EQ(twice.asFloat(), 20);
    EXPECT_EQ(table.valueAt(2, twice.index()).toDouble(), 15);

    QList<QString> changes;
    table.fieldByName(QStringLiteral("AMOUNT")).onChange = [&](Field& f) { changes << f.name(); };
    table.edit();
    table.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(4);
    EXPECT_EQ(twice.asFloat(), 8);
    EXPECT_EQ(changes, QList<QString>{QStringLiteral("AMOUNT")});
    table.cancel();
    EXPECT_EQ(twice.asFloat(), 20);

    // A calculation may set calculated fields only.
    table.onCalcFields = [](DataSet& ds) { ds.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(1); };
    EXPECT_THROW(table.append(), DataError);
}

TEST_F(MemTableTest, LocateFindsByOneOrSeveralFieldsWithOptions)
{
    struct Case
    {
        const char* fields;
        QVariant values;
        LocateOptions options;
        int found; // 0: not found
    };
    const Case cases[] = {
        {"NAME", QStringLiteral("Ankara"), {}, 2},
        {"NAME", QStringLiteral("ankara"), {}, 0},
        {"NAME", QStringLiteral("ANKARA"), LocateOption::CaseInsensitive, 2},
        {"NAME", QStringLiteral("ankara m"), LocateOption::PartialKey, 3},
        {"NAME", QStringLiteral("Ank"), {}, 0},
        {"ID", QStringLiteral("3"), {}, 3},
        {"ID;NAME", QVariantList{2, QStringLiteral("Ankara")}, {}, 2},
        {"ID;NAME", QVariantList{3, QStringLiteral("Ankara")}, {}, 0},
        {"AMOUNT", 7.5, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " = " + c.values.toString().toStdString());
        table.first();
        EXPECT_EQ(table.locate(QString::fromLatin1(c.fields), c.values, c.options), c.found > 0);
        EXPECT_EQ(id(), c.found > 0 ? c.found : 1);
    }
    EXPECT_THROW(table.locate(QStringLiteral("ID;NAME"), 1), DataError);
}

TEST_F(MemTableTest, BookmarksSurviveOtherRowsAndDieWithTheirOwn)
{
    table.setRecNo(2);
    const Bookmark mark = table.bookmark();
    table.first();
    table.insert();
    table.fieldByName(QStringLiteral("ID")).setAsInteger(0);
    table.post();
    ASSERT_TRUE(table.bookmarkValid(mark));
    table.gotoBookmark(mark);
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(table.recNo(), 3);

    table.remove();
    EXPECT_EQ(id(), 3);
    EXPECT_FALSE(table.bookmarkValid(mark));
    EXPECT_THROW(table.gotoBookmark(mark), DataError);
    EXPECT_FALSE(table.bookmarkValid(Bookmark()));
}

TEST_F(MemTableTest, FilterHidesRowsAndEditsReachTheWholeTable)
{
    table.setFilter([](const DataSet& ds) { return ds.fieldByName(QStringLiteral("AMOUNT")).asFloat() > 0; });
    EXPECT_EQ(visibleIds(), (QList<int>{1, 2, 3}));
    table.setFiltered(true);
    EXPECT_EQ(visibleIds(), (QList<int>{1, 3}));
    EXPECT_EQ(table.totalRowCount(), 3);

    table.first();
    table.edit();
    table.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(0);
    table.post();
    table.last();
    table.remove();
    table.refresh();
    EXPECT_TRUE(table.isEmpty());

    table.setFiltered(false);
    EXPECT_EQ(visibleIds(), (QList<int>{1, 2}));
    table.first();
    EXPECT_EQ(table.fieldByName(QStringLiteral("AMOUNT")).asFloat(), 0);

    table.close();
    table.open();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.fieldCount(), 4);
}

// A walk under a row keeper ends on the row it began on, with the controls
// enabled again, also when it fails; a row the walk removed is not gone back to.
TEST_F(MemTableTest, RowKeeperPutsTheRowBackAfterAWalk)
{
    table.setRecNo(2);
    {
        const RowKeeper keeper(table);
        EXPECT_TRUE(table.controlsDisabled());
        for (table.first(); !table.eof(); table.next()) {
        }
    }
    EXPECT_EQ(id(), 2);
    EXPECT_FALSE(table.controlsDisabled());

    EXPECT_THROW(
        {
            const RowKeeper keeper(table);
            table.last();
            throw DataError(QStringLiteral("walk failed"));
        },
        DataError);
    EXPECT_EQ(id(), 2);
    EXPECT_FALSE(table.controlsDisabled());

    {
        const RowKeeper keeper(table);
        table.remove();
        table.last();
    }
    EXPECT_EQ(id(), 3);
    EXPECT_FALSE(table.controlsDisabled());
}

TEST_F(MemTableTest, DisabledControlsHearNothingUntilOneResetAtTheEnd)
{
    QSignalSpy scrolled(&table, &DataSet::currentRowChanged);
    QSignalSpy changed(&table, &DataSet::recordChanged);
    QSignalSpy inserted(&table, &DataSet::rowsInserted);
    QSignalSpy reset(&table, &DataSet::dataSetReset);

    table.disableControls();
    table.disableControls();
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(1);
        table.post();
    }
    add(4, QStringLiteral("more"), 1);
    table.enableControls();
    EXPECT_TRUE(table.controlsDisabled());
    EXPECT_EQ(scrolled.count() + changed.count() + inserted.count() + reset.count(), 0);
    table.enableControls();
    EXPECT_FALSE(table.controlsDisabled());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(scrolled.count() + changed.count() + inserted.count(), 0);

    table.first();
    EXPECT_EQ(scrolled.count(), 1);
}

} // namespace

namespace {

// Dates show in the program's display formats and the shown text reads back;
// the plain text stays the same whatever the display formats are.
TEST(FieldDisplayFormats, DatesShowInTheSetFormsAndTheirTextReadsBack)
{
    const DisplayFormats saved = displayFormats();
    setDisplayFormats(
        {QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"), QStringLiteral("dd.MM.yyyy hh:mm:ss")});
    MemTable table;
    table.addField(QStringLiteral("TARIH"), FieldType::Date);
    table.addField(QStringLiteral("ZAMAN"), FieldType::DateTime);
    table.open();
    table.append();
    Field& tarih = table.fieldByName(QStringLiteral("TARIH"));
    Field& zaman = table.fieldByName(QStringLiteral("ZAMAN"));
    tarih.setAsDate(QDate(2026, 1, 5));
    zaman.setAsDateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 5, 0)));
    EXPECT_EQ(tarih.displayText(), QStringLiteral("05.01.2026"));
    EXPECT_EQ(zaman.displayText(), QStringLiteral("05.01.2026 09:05:00"));
    EXPECT_EQ(tarih.asString(), QStringLiteral("2026-01-05"));

    tarih.setText(QStringLiteral("28.02.2025"));
    EXPECT_EQ(tarih.asDate(), QDate(2025, 2, 28));
    zaman.setText(QStringLiteral("28.02.2025 17:30:15"));
    EXPECT_EQ(zaman.asDateTime(), QDateTime(QDate(2025, 2, 28), QTime(17, 30, 15)));
    setDisplayFormats(saved);
}

} // namespace
