// A record table's description: the statements it builds store, change,
// delete and re-read records, and its keys come from the generator.
#include "tests/platform/data/datafixture.h"

#include "platform/data/dataerror.h"
#include "platform/data/recordtable.h"
#include "platform/fb/error.h"

namespace {

using zv::data::FieldType;
using zv::data::RecordTable;
using zv::data::TableColumn;

const TableColumn kColumns[] = {
    {"ID", FieldType::Integer, 0, "Kod", true},
    {"NAME", FieldType::String, 20, "Ad"},
    {"AMOUNT", FieldType::Float},
    {"FLAG", FieldType::SmallInt},
};

TEST(RecordTableText, BuildsTheFourStatementsOverItsColumnsAndKey)
{
    const RecordTable table(QStringLiteral("T"), kColumns, QStringLiteral("ID"), QStringLiteral("T_GEN"));
    EXPECT_EQ(table.insertSql(),
              QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, FLAG) VALUES (:ID, :NAME, :AMOUNT, :FLAG)"));
    EXPECT_EQ(table.modifySql(),
              QStringLiteral("UPDATE T SET ID = :ID, NAME = :NAME, AMOUNT = :AMOUNT, FLAG = :FLAG WHERE ID = :OLD_ID"));
    EXPECT_EQ(table.deleteSql(), QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID"));
    EXPECT_EQ(table.refreshSql(), QStringLiteral("SELECT ID, NAME, AMOUNT, FLAG FROM T WHERE ID = :ID"));
    EXPECT_THROW(RecordTable(QStringLiteral("T"), kColumns, QStringLiteral("BLKODU")), zv::data::DataError);
}

class RecordTableDb : public DataSetDb
{};

TEST_F(RecordTableDb, ADataSetSetUpFromItStoresChangesDeletesAndRereadsCommitted)
{
    zv::data::EditableDataSet records(db.transaction());
    RecordTable(QStringLiteral("T"), kColumns, QStringLiteral("ID")).setUp(records);
    EXPECT_EQ(records.selectSql(), QStringList{QStringLiteral("SELECT * FROM T")});
    const zv::data::Field& id = records.fieldByName(QStringLiteral("ID"));
    EXPECT_TRUE(id.required());
    EXPECT_EQ(id.displayLabel(), QStringLiteral("Kod"));
    EXPECT_EQ(id.origin(), QStringLiteral("T.ID"));
    EXPECT_EQ(records.fieldByName(QStringLiteral("AMOUNT")).displayLabel(), QStringLiteral("AMOUNT"));

    records.open();
    records.append();
    records.fieldByName(QStringLiteral("ID")).setAsInteger(7);
    records.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("yedi"));
    records.post();
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 7")).toString(), QStringLiteral("yedi"));

    records.edit();
    records.fieldByName(QStringLiteral("ID")).setAsInteger(8);
    records.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(2.5);
    records.post();
    EXPECT_EQ(committed(QStringLiteral("SELECT AMOUNT FROM T WHERE ID = 8")).toDouble(), 2.5);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);

    db.execute(QStringLiteral("UPDATE T SET NAME = 'sekiz' WHERE ID = 8"));
    records.refresh();
    EXPECT_EQ(records.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("sekiz"));

    records.remove();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

TEST_F(RecordTableDb, NewKeysComeFromTheGeneratorAndFailuresKeepTheEngineCodes)
{
    db.execute(QStringLiteral("CREATE GENERATOR T_GEN"));
    db.execute(QStringLiteral("SET GENERATOR T_GEN TO 41"));
    zv::data::NewKeys keys(db.transaction(), QStringLiteral("T_GEN"));
    EXPECT_EQ(keys.next(), 42);
    EXPECT_EQ(keys.next(), 43);
    db.transaction().commit();
    EXPECT_EQ(keys.next(), 44) << "the prepared statement outlives the transaction";

    zv::data::NewKeys missing(db.transaction(), QStringLiteral("YOK_GEN"));
    try {
        missing.next();
        ADD_FAILURE() << "a missing generator must fail";
    } catch (const zv::fb::Error& error) {
        EXPECT_FALSE(error.codes().empty());
        EXPECT_NE(error.sqlCode(), 0);
    }
    EXPECT_THROW(zv::data::NewKeys(db.transaction(), QStringLiteral("T_GEN; DROP")), zv::fb::Error);
}

} // namespace
