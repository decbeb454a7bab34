#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

using zv::fb::Statement;
using zv::test::TestDatabase;

TEST(FbParams, NamedMarkersBecomePositionalOutsideLiteralsAndComments)
{
    struct Case
    {
        QString sql;
        QString rewritten;
        QStringList names;
    };
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = ?", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", ""}},
        {"UPDATE T SET A = :A WHERE K = :OLD_K AND A <> :a", "UPDATE T SET A = ? WHERE K = ? AND A <> ?",
         {"A", "OLD_K", "a"}},
        {"SELECT ':X', \":Y\" FROM T WHERE Z = :Z$1", "SELECT ':X', \":Y\" FROM T WHERE Z = ?", {"Z$1"}},
        {"SELECT 'it''s :no' FROM T -- :C1\nWHERE /* :C2 */ A=:ŞUBE",
         "SELECT 'it''s :no' FROM T -- :C1\nWHERE /* :C2 */ A=?", {"ŞUBE"}},
        {"SELECT q'{:Q '}' FROM T WHERE A=:A", "SELECT q'{:Q '}' FROM T WHERE A=?", {"A"}},
        {"SELECT CAST('12:30' AS TIME) FROM T", "SELECT CAST('12:30' AS TIME) FROM T", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const zv::fb::ParsedSql parsed = zv::fb::parseNamedParams(c.sql);
        EXPECT_EQ(parsed.sql, c.rewritten);
        EXPECT_EQ(parsed.params, c.names);
    }
}

TEST(FbParams, RepeatedAndOldNamesBindEveryOccurrence)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE P (K INTEGER, A VARCHAR(20), B VARCHAR(20))"));
    Statement insert(db.transaction(), QStringLiteral("INSERT INTO P VALUES (:K, :A, :a || ':x')"));
    EXPECT_EQ(insert.paramCount(), 3);
    for (int k = 1; k <= 3; ++k) {  // prepared once, executed many times
        insert.setParam(QStringLiteral("K"), k);
        insert.setParam(QStringLiteral("A"), QStringLiteral("v%1").arg(k));
        insert.execute();
        EXPECT_EQ(insert.rowsAffected(), 1);
    }

    Statement update(db.transaction(), QStringLiteral("UPDATE P SET K = :K WHERE K = :OLD_K"));
    EXPECT_EQ(update.paramNames(), (QStringList{"K", "OLD_K"}));
    update.setParam(QStringLiteral("K"), 20);
    update.setParam(QStringLiteral("old_k"), 2);
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 1);

    Statement select(db.transaction(), QStringLiteral("SELECT K, A, B FROM P WHERE K > :LOW ORDER BY K"));
    select.setParam(QStringLiteral("LOW"), 1);
    select.execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0), 3);
    EXPECT_EQ(select.value(QStringLiteral("B")), QStringLiteral("v3:x"));
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0), 20);
    EXPECT_EQ(select.value(1), QStringLiteral("v2"));
    EXPECT_FALSE(select.fetch());
    EXPECT_FALSE(select.cursorOpen());
}

TEST(FbParams, UnknownNamesAndIndexesAreRefused)
{
    TestDatabase db;
    Statement select(db.transaction(), QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = :ONE"));
    EXPECT_THROW(select.setParam(QStringLiteral("TWO"), 1), zv::fb::Error);
    EXPECT_THROW(select.setParam(1, 1), zv::fb::Error);
    EXPECT_FALSE(select.hasParam(QStringLiteral("TWO")));
    EXPECT_TRUE(select.hasParam(QStringLiteral("one")));
}

TEST(FbParams, PsqlBodiesKeepTheirVariables)
{
    TestDatabase db;
    Statement block(db.transaction(),
                    QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) RETURNS (TOTAL INTEGER) AS\n"
                                   "DECLARE I INTEGER = 0;\n"
                                   "BEGIN TOTAL = 0; WHILE (:I < :N) DO BEGIN I = :I + 1; TOTAL = :TOTAL + :I; END\n"
                                   "SUSPEND; END"));
    ASSERT_EQ(block.paramCount(), 1);
    block.setParam(0, 4);
    block.execute();
    ASSERT_TRUE(block.fetch());
    EXPECT_EQ(block.value(0), 10);
}

TEST(FbParams, ReturningAndProcedureResultsComeAsOneRow)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE R (ID INTEGER, AD VARCHAR(10))"));
    Statement insert(db.transaction(), QStringLiteral("INSERT INTO R VALUES (:ID, :AD) RETURNING ID * 2, AD"));
    insert.setParam(QStringLiteral("ID"), 21);
    insert.setParam(QStringLiteral("AD"), QStringLiteral("Çağrı"));
    insert.execute();
    ASSERT_TRUE(insert.fetch());
    EXPECT_EQ(insert.value(0), 42);
    EXPECT_EQ(insert.value(1), QStringLiteral("Çağrı"));
    EXPECT_FALSE(insert.fetch());
}
