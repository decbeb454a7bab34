#include "datafixture.h"

#include "platform/data/dataerror.h"
#include "platform/data/datasettablemodel.h"
#include "platform/data/datasource.h"
#include "platform/fb/error.h"

#include <functional>

using namespace zv::data;

namespace {

const QString kCount = QStringLiteral("SELECT COUNT(*) FROM T");

TEST_F(DataSetDb, OperationsRunTheirEventsInTheClassicOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(DataSet&)> action;
        QStringList events;
    };
    const auto setName = [](DataSet& d) { d.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("n")); };
    const Case cases[] = {
        {"insert and post",
         [&](DataSet& d) {
             d.insert();
             d.fieldByName(QStringLiteral("ID")).setAsInteger(7);
             setName(d);
             d.post();
         },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll", "beforePost", "afterPost"}},
        {"edit and cancel",
         [&](DataSet& d) {
             d.edit();
             setName(d);
             d.cancel();
         },
         {"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"}},
        {"delete", [](DataSet& d) { d.remove(); }, {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}},
        {"refresh", [](DataSet& d) { d.refresh(); }, {"beforeRefresh", "afterRefresh"}},
        {"next posts the edit first",
         [&](DataSet& d) {
             d.edit();
             setName(d);
             d.next();
         },
         {"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"}},
        {"close and open",
         [](DataSet& d) { d.close(), d.open(); },
         {"beforeClose", "afterClose", "beforeOpen", "afterOpen", "afterScroll"}},
    };
    seed(3);
    ds->open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        recordEvents(*ds, log);
        c.action(*ds);
        EXPECT_EQ(log, c.events);
    }
}

TEST_F(DataSetDb, PostStoresAndCommitsBeforeTheAfterPostEvent)
{
    ds->open();
    QVariant seenByOthers;
    ds->afterPost = [&](DataSet&) { seenByOthers = committed(kCount); };
    appendRow(1, QStringLiteral("first"));
    EXPECT_EQ(seenByOthers.toInt(), 1);
    EXPECT_TRUE(db.transaction().active());

    ds->remove();
    EXPECT_EQ(committed(kCount).toInt(), 0);
    EXPECT_TRUE(ds->isEmpty());
}

// What the before-commit step writes is stored by the save's own commit; when
// it fails, nothing of the save is stored and the record stays in edit.
TEST_F(DataSetDb, TheBeforeCommitStepWritesInTheSavesCommit)
{
    ds->open();
    QVariant seenBeforeCommit;
    int calls = 0;
    ds->beforeCommit = [&](EditableDataSet&) {
        ++calls;
        seenBeforeCommit = committed(kCount);
        zv::fb::Statement(db.transaction(), QStringLiteral("INSERT INTO T VALUES (90, 'beside', 0, 0)")).execute();
    };
    appendRow(1, QStringLiteral("first"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenBeforeCommit.toInt(), 0) << "called before the commit";
    EXPECT_EQ(committed(kCount).toInt(), 2);

    ds->beforeCommit = [&](EditableDataSet&) {
        zv::fb::Statement(db.transaction(), QStringLiteral("INSERT INTO T VALUES (91, 'beside', 0, 0)")).execute();
        throw DataError(QStringLiteral("refused"));
    };
    QStringList errors;
    ds->onStoreError = [&](EditableDataSet&, const std::exception& error, bool commitFailed) {
        errors << QString::fromUtf8(error.what()) + (commitFailed ? QStringLiteral(" (commit)") : QString());
    };
    EXPECT_THROW(appendRow(2, QStringLiteral("second")), DataError);
    EXPECT_EQ(errors, QStringList{QStringLiteral("refused (commit)")});
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(committed(kCount).toInt(), 2);
    ds->beforeCommit = nullptr;
    ds->post();
    EXPECT_EQ(committed(kCount).toInt(), 3) << "the row alone, stored again";
}

TEST_F(DataSetDb, CancelRollsBackTheTransactionsOpenWork)
{
    seed(1);
    ds->open();
    zv::fb::Statement(db.transaction(), QStringLiteral("INSERT INTO T VALUES (50, 'pending', 0, 0)")).execute();
    ds->edit();
    ds->cancel();
    zv::fb::Statement count(db.transaction(), kCount);
    count.execute();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.value(0).toInt(), 1);

    // Without the automatic ends the transaction is the caller's to finish.
    ds->setAutoCommit(false);
    appendRow(2, QStringLiteral("later"));
    EXPECT_EQ(committed(kCount).toInt(), 1);
    db.transaction().commit();
    EXPECT_EQ(committed(kCount).toInt(), 2);
}

TEST_F(DataSetDb, FailedPostKeepsTheRecordAndItsTypedValues)
{
    struct Case
    {
        const char* name;
        std::function<void(DataSet&)> start; // leaves the data set editing a record that cannot be stored
        std::function<void(DataSet&)> fix;
        DataSetState state;
    };
    const auto field = [](DataSet& d, const char* name) -> Field& { return d.fieldByName(QString::fromLatin1(name)); };
    const Case cases[] = {
        {"duplicate key on insert",
         [&](DataSet& d) {
             d.append();
             field(d, "ID").setAsInteger(1);
             field(d, "NAME").setAsString(QStringLiteral("twin"));
         },
         [&](DataSet& d) { field(d, "ID").setAsInteger(10); }, DataSetState::Insert},
        {"NOT NULL column left empty",
         [&](DataSet& d) {
             d.append();
             field(d, "ID").setAsInteger(11);
             field(d, "AMOUNT").setAsFloat(3.25);
         },
         [&](DataSet& d) { field(d, "NAME").setAsString(QStringLiteral("named")); }, DataSetState::Insert},
        {"duplicate key on change",
         [&](DataSet& d) {
             d.locate(QStringLiteral("ID"), 2);
             d.edit();
             field(d, "ID").setAsInteger(1);
         },
         [&](DataSet& d) { field(d, "ID").setAsInteger(12); }, DataSetState::Edit},
    };
    seed(2);
    ds->open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*ds);
        const Values typed = [&] {
            Values v;
            for (const Field* f : ds->fields())
                v << f->value();
            return v;
        }();
        const int before = committed(kCount).toInt();
        EXPECT_THROW(ds->post(), zv::fb::Error);
        EXPECT_EQ(ds->state(), c.state);
        for (const Field* f : ds->fields())
            EXPECT_EQ(f->value(), typed[f->index()]) << f->name().toStdString();
        c.fix(*ds);
        ds->post();
        EXPECT_EQ(ds->state(), DataSetState::Browse);
        EXPECT_EQ(committed(kCount).toInt(), before + (c.state == DataSetState::Insert ? 1 : 0));
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT LIST(ID, ',') FROM (SELECT ID FROM T ORDER BY ID)")).toString(),
              QStringLiteral("1,10,11,12"));
}

TEST_F(DataSetDb, OldValuesFindTheRowAfterItsKeyChanged)
{
    seed(3);
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 2));
    ds->edit();
    ds->fieldByName(QStringLiteral("ID")).setAsInteger(20);
    ds->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("moved"));
    ds->post();
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 20")).toString(), QStringLiteral("moved"));
    EXPECT_FALSE(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 2")).isValid());

    ds->remove();
    EXPECT_EQ(committed(kCount).toInt(), 2);
}

TEST_F(DataSetDb, ChangingARowThatAnotherUserDeletedIsAnError)
{
    seed(2);
    ds->open();
    db.execute(QStringLiteral("DELETE FROM T WHERE ID = 1"));
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("lost"));
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    ds->cancel();
    const int buffered = ds->recordCount();
    EXPECT_THROW(ds->remove(), DataError);
    EXPECT_EQ(ds->recordCount(), buffered);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

TEST_F(DataSetDb, RefreshRereadsTheCurrentRowOrReopensAtTheSamePlace)
{
    seed(3);
    ds->open();
    ds->setRecNo(2);
    db.execute(QStringLiteral("UPDATE T SET NAME = 'renamed', AMOUNT = 9 WHERE ID = 2"));
    ds->refresh();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("renamed"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("AMOUNT")).asFloat(), 9);
    EXPECT_EQ(ds->recNo(), 2);

    Field* name = &ds->fieldByName(QStringLiteral("NAME"));
    ds->setRefreshSql(QString());
    db.execute(QStringLiteral("INSERT INTO T VALUES (0, 'zero', 0, 0)"));
    ds->refresh();
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInteger(), 1);
    EXPECT_EQ(&ds->fieldByName(QStringLiteral("NAME")), name);
    ds->last();
    EXPECT_EQ(ds->recordCount(), 4);
}

TEST_F(DataSetDb, QueryBuildsItsTextFromLinesAndKeepsPredefinedFields)
{
    seed(3);
    Query query(db.transaction());
    query.setObjectName(QStringLiteral("T_Q"));
    // The comment ends with its line: joined without a line break it would
    // swallow the FROM.
    query.sql() << QStringLiteral("SELECT ID, NAME -- the columns") << QStringLiteral("FROM T WHERE ID > :LOW")
                << QStringLiteral("ORDER BY ID");
    Field& name = query.addField(QStringLiteral("NAME"), FieldType::String, 20);
    name.setDisplayLabel(QStringLiteral("Label"));
    query.setParam(QStringLiteral("low"), 1);
    query.open();
    ASSERT_EQ(query.fieldCount(), 2);
    EXPECT_EQ(&query.field(0), &name);
    EXPECT_EQ(query.field(1).name(), QStringLiteral("ID"));
    EXPECT_EQ(query.field(1).dataType(), FieldType::Integer);
    EXPECT_EQ(name.origin(), QStringLiteral("T.NAME"));
    EXPECT_EQ(name.asString(), QStringLiteral("row 2"));
    query.last();
    EXPECT_EQ(query.recordCount(), 2);

    EXPECT_THROW(query.edit(), DataError);
    EXPECT_THROW(query.insert(), DataError);
    EXPECT_EQ(query.state(), DataSetState::Browse);

    query.close();
    EXPECT_EQ(query.fieldCount(), 1);
    query.setParam(QStringLiteral("LOW"), 2);
    query.open();
    EXPECT_EQ(name.asString(), QStringLiteral("row 3"));
    EXPECT_EQ(name.displayLabel(), QStringLiteral("Label"));

    query.close();
    query.addField(QStringLiteral("MISSING"), FieldType::String, 5);
    EXPECT_THROW(query.open(), DataError);
    EXPECT_FALSE(query.active());
}

TEST_F(DataSetDb, LargeResultIsFetchedOnlyAsFarAsItIsUsed)
{
    constexpr int kRows = 200000;
    db.execute(QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(30))"));
    db.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                              "WHILE (I <= %1) DO BEGIN INSERT INTO BIG VALUES (:I, 'text ' || :I); I = I + 1; END "
                              "END")
                   .arg(kRows));
    Query query(db.transaction());
    query.setSql(QStringLiteral("SELECT * FROM BIG ORDER BY ID"));
    DataSource source(&query);
    DataSetTableModel model;
    model.setDataSource(&source);
    model.setFetchBatch(50);

    query.open();
    for (int i = 0; i < 3; ++i)
        query.next();
    EXPECT_EQ(query.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    EXPECT_LE(query.recordCount(), 5);
    EXPECT_EQ(model.rowCount(), query.recordCount());

    ASSERT_TRUE(model.canFetchMore({}));
    const int shown = model.rowCount();
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), shown + 50);
    EXPECT_EQ(model.data(model.index(shown + 49, 0)).toString(), QString::number(shown + 50));
    EXPECT_EQ(query.recNo(), 4);

    ASSERT_TRUE(query.locate(QStringLiteral("ID"), 1000));
    EXPECT_EQ(query.recordCount(), 1000);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.currentRow(), 999);

    query.last();
    EXPECT_EQ(query.recordCount(), kRows);
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_FALSE(model.canFetchMore({}));
}

// Fetched records are kept packed; their calculated fields are worked out when
// a record is read, from its own values, and stay right through edits, inserts
// and deletes of other records and a reopening.
TEST_F(DataSetDb, PackedRecordsShowTheirCalculatedFieldsAndTakeEdits)
{
    seed(300);
    Field& twice = ds->addCalculatedField(QStringLiteral("TWICE"), FieldType::Float);
    int calculations = 0;
    ds->onCalcFields = [&](DataSet& set) {
        ++calculations;
        twice.setValue(set.fieldByName(QStringLiteral("AMOUNT")).asFloat() * 2);
    };
    ds->open();
    ds->fetchAll();
    ASSERT_EQ(ds->recordCount(), 300);
    EXPECT_LT(calculations, 300) << "fetching runs onCalcFields for every record";
    const int amount = ds->fieldByName(QStringLiteral("AMOUNT")).index();
    const int name = ds->fieldByName(QStringLiteral("NAME")).index();
    EXPECT_EQ(ds->valueAt(199, twice.index()), QVariant(401.0));
    EXPECT_EQ(ds->displayTextAt(199, name), QStringLiteral("row 200"));

    ds->setRecNo(150);
    EXPECT_DOUBLE_EQ(twice.asFloat(), 301.0);
    ds->edit();
    ds->fieldByName(QStringLiteral("AMOUNT")).setAsFloat(10);
    ds->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("düzeltilmiş"));
    ds->post();
    EXPECT_DOUBLE_EQ(twice.asFloat(), 20.0);
    EXPECT_EQ(ds->valueAt(149, twice.index()), QVariant(20.0));
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 150")), QVariant(QStringLiteral("düzeltilmiş")));

    ds->setRecNo(10);
    ds->remove();
    appendRow(1000, QStringLiteral("yeni"));
    EXPECT_EQ(ds->recordCount(), 300);
    EXPECT_EQ(ds->displayTextAt(8, name), QStringLiteral("row 9"));
    EXPECT_EQ(ds->displayTextAt(9, name), QStringLiteral("row 11"));
    EXPECT_EQ(ds->valueAt(9, amount), QVariant(11.5));
    EXPECT_EQ(ds->valueAt(9, twice.index()), QVariant(23.0));
    EXPECT_EQ(ds->valueAt(148, name), QVariant(QStringLiteral("düzeltilmiş")));
    ASSERT_TRUE(ds->locate(QStringLiteral("NAME"), QStringLiteral("ROW 250"), LocateOption::CaseInsensitive));
    EXPECT_DOUBLE_EQ(twice.asFloat(), 501.0);

    ds->close();
    ds->open();
    ds->last();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("yeni"));
    EXPECT_EQ(ds->valueAt(0, twice.index()), QVariant(3.0));
    EXPECT_EQ(ds->valueAt(148, twice.index()), QVariant(20.0));
}

// Texts are packed from the bytes the engine sent: a fetched record reads
// back exactly what the statement gives for every kind of text (NULL, empty,
// ASCII, Turkish letters, CHAR padding), whatever the order of the fields.
TEST_F(DataSetDb, FetchedTextsReadBackAsTheStatementGivesThem)
{
    db.execute(QStringLiteral("CREATE TABLE TXT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(40), C CHAR(20))"));
    const QString texts[] = {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("'S00500000'"),
                             QStringLiteral("'MÜŞTERİ ığüşöç Ğ'"), QStringLiteral("'  iki  '")};
    int id = 0;
    for (const QString& v : texts)
        for (const QString& c : texts)
            db.execute(QStringLiteral("INSERT INTO TXT VALUES (%1, %2, %3)").arg(++id).arg(v, c));
    Query query(db.transaction());
    query.addCalculatedField(QStringLiteral("UZUNLUK"), FieldType::Integer);
    query.addField(QStringLiteral("C"), FieldType::String, 20);
    query.onCalcFields = [&query](DataSet&) {
        query.fieldByName(QStringLiteral("UZUNLUK")).setValue(query.fieldByName(QStringLiteral("V")).asString().size());
    };
    query.setSql(QStringLiteral("SELECT ID, V, C FROM TXT ORDER BY ID"));
    query.open();
    query.fetchAll();
    ASSERT_EQ(query.recordCount(), id);

    zv::fb::Statement direct(db.transaction(), QStringLiteral("SELECT ID, V, C FROM TXT ORDER BY ID"));
    direct.execute();
    for (int row = 0; direct.fetch(); ++row) {
        SCOPED_TRACE(row);
        for (const char* name : {"V", "C"}) {
            const QVariant want = direct.value(QString::fromLatin1(name));
            const QVariant got = query.valueAt(row, query.fieldByName(QString::fromLatin1(name)).index());
            EXPECT_EQ(got.isNull(), want.isNull()) << name;
            EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << name;
            EXPECT_EQ(got, want) << name;
        }
        EXPECT_EQ(query.valueAt(row, query.fieldByName(QStringLiteral("UZUNLUK")).index()),
                  QVariant(int(direct.value(QStringLiteral("V")).toString().size())));
    }
    direct.close();
}

} // namespace
