#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"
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
        {"UPDATE T SET A = :A WHERE K = :OLD_K AND A <> :a",
         "UPDATE T SET A = ? WHERE K = ? AND A <> ?",
         {"A", "OLD_K", "a"}},
        {"SELECT ':X', \":Y\" FROM T WHERE Z = :Z$1", "SELECT ':X', \":Y\" FROM T WHERE Z = ?", {"Z$1"}},
        {"SELECT 'it''s :no' FROM T -- :C1\nWHERE /* :C2 */ A=:ŞUBE",
         "SELECT 'it''s :no' FROM T -- :C1\nWHERE /* :C2 */ A=?",
         {"ŞUBE"}},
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
    for (int k = 1; k <= 3; ++k) { // prepared once, executed many times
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

TEST(FbErrors, SummariesNameTheVerbAndTheTable)
{
    const std::pair<QString, QString> cases[] = {
        {"INSERT INTO HESAP (BLKODU) VALUES (1)", "INSERT INTO HESAP"},
        {"  update islem set A = 1", "UPDATE islem"},
        {"DELETE FROM \"Tablo\" WHERE K = 1", "DELETE FROM \"Tablo\""},
        {"UPDATE OR INSERT INTO T (ID) VALUES (1) MATCHING (ID)", "UPDATE OR INSERT INTO T"},
        {"EXECUTE PROCEDURE SP_X 1", "EXECUTE PROCEDURE SP_X"},
        {"SELECT (SELECT MAX(ID) FROM A), 'FROM B'\n  FROM ISLEM I JOIN C ON 1=1", "SELECT FROM ISLEM"},
        {"-- the list\nSELECT COUNT(*) FROM /* x */ T", "SELECT FROM T"},
        {"SELECT 1 FROM", "SELECT 1 FROM"},
        {"CREATE TABLE T (\n  ID INTEGER)", "CREATE TABLE T ("},
        {"\n\nALTER TABLE T ADD B INTEGER", "ALTER TABLE T ADD B INTEGER"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(zv::fb::sqllexer::summary(sql), expected) << sql.toStdString();
}

TEST(FbErrors, EveryStatementErrorNamesTheOperationAndTheStatement)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(3))"));
    db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    struct Case
    {
        QString sql;
        QString context;
        QString statement;
    };
    const Case cases[] = {
        {"INSERT INTO T (ID) VALUES (1)", "execute", "INSERT INTO T"},
        {"UPDATE T SET AD = 'uzun metin' WHERE ID = 1", "execute", "UPDATE T"},
        {"SELECT * FROM YOK_TABLO", "prepare", "SELECT FROM YOK_TABLO"},
        {"SELEC * FROM T\nWHERE 1=1", "prepare", "SELEC * FROM T"},
        {"DELETE FROM T WHERE ID = :ID", "execute", "DELETE FROM T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        try {
            Statement statement(db.transaction(), c.sql);
            if (statement.hasParam(QStringLiteral("ID")))
                statement.setParam(QStringLiteral("ID"), QStringLiteral("bir"));
            statement.execute();
            ADD_FAILURE() << "no error";
        } catch (const zv::fb::Error& error) {
            EXPECT_EQ(error.context(), c.context);
            EXPECT_EQ(error.statement(), c.statement);
            EXPECT_EQ(error.message(), c.context + QStringLiteral(": ") + error.text());
            EXPECT_TRUE(QString::fromStdString(error.what()).endsWith(QStringLiteral("\nstatement: ") + c.statement))
                << error.what();
        }
        db.transaction().rollback();
    }
    // A statement's own misuse names it too, and so does an immediate one.
    Statement select(db.transaction(), QStringLiteral("SELECT ID FROM T"));
    select.execute();
    ASSERT_TRUE(select.fetch());
    try {
        select.value(QStringLiteral("YOK"));
        ADD_FAILURE() << "an unknown column was read";
    } catch (const zv::fb::Error& error) {
        EXPECT_EQ(error.statement(), QStringLiteral("SELECT FROM T"));
    }
    db.transaction().rollback();
    try {
        db.attachment().executeImmediate(QStringLiteral("DROP TABLE YOK_TABLO"));
        ADD_FAILURE() << "a missing table was dropped";
    } catch (const zv::fb::Error& error) {
        EXPECT_EQ(error.context(), QStringLiteral("execute"));
        EXPECT_EQ(error.statement(), QStringLiteral("DROP TABLE YOK_TABLO"));
    }
}
