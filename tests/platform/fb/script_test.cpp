#include "platform/fb/error.h"
#include "platform/fb/script.h"
#include "platform/fb/statement.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

using zv::fb::Error;
using zv::fb::ScriptOptions;
using zv::fb::ScriptRunner;
using zv::fb::Statement;
using zv::test::TestDatabase;

namespace {

QStringList column(TestDatabase& db, const QString& sql)
{
    Statement select(db.transaction(), sql);
    select.execute();
    QStringList values;
    while (select.fetch())
        values << select.value(0).toString();
    return values;
}

const char* const kSchema = R"(SET SQL DIALECT 3;
SET NAMES WIN1254;
/* Customers; the ';' in this comment ends nothing */
CREATE TABLE MUSTERI (
  BLKODU INTEGER NOT NULL,
  ADI VARCHAR(30) COLLATE PXW_TURK, -- name; with a terminator in a comment
  DEGISTI TIMESTAMP
);
CREATE INDEX MUSTERI_ADI ON MUSTERI (ADI);
CREATE GENERATOR MUSTERI_GEN;

SET TERM ^ ;
CREATE TRIGGER MUSTERI_BI FOR MUSTERI BEFORE INSERT AS
BEGIN
  IF (NEW.BLKODU IS NULL) THEN NEW.BLKODU = GEN_ID(MUSTERI_GEN, 1);
  NEW.ADI = UPPER(NEW.ADI);
END^
CREATE PROCEDURE MUSTERI_SAY RETURNS (ADET INTEGER) AS
BEGIN
  SELECT COUNT(*) FROM MUSTERI INTO :ADET;
  SUSPEND;
END^
SET TERM ; ^

INSERT INTO MUSTERI (ADI) VALUES ('şule; ''ışık''');
COMMIT WORK;
INSERT INTO MUSTERI (ADI) VALUES ('çelik');
)";

} // namespace

TEST(FbScript, SplitsAtTheTerminatorThatSetTermChooses)
{
    const auto statements = ScriptRunner::split(QString::fromUtf8(kSchema));
    QStringList heads;
    QList<int> lines;
    for (const auto& statement : statements) {
        heads << statement.sql.section(QLatin1Char(' '), 0, 1).section(QLatin1Char('\n'), 0, 0);
        lines << statement.line;
    }
    EXPECT_EQ(heads,
              (QStringList{"SET SQL", "SET NAMES", "CREATE TABLE", "CREATE INDEX", "CREATE GENERATOR", "CREATE TRIGGER",
                           "CREATE PROCEDURE", "INSERT INTO", "COMMIT WORK", "INSERT INTO"}));
    EXPECT_EQ(lines, (QList<int>{1, 2, 4, 9, 10, 13, 18, 25, 26, 27}));
    EXPECT_TRUE(statements[5].sql.endsWith(QStringLiteral("END")));
    EXPECT_EQ(statements[7].sql, QStringLiteral("INSERT INTO MUSTERI (ADI) VALUES ('şule; ''ışık''')"));

    const struct
    {
        const char* script;
        int statements;
    } cases[] = {
        {"", 0},
        {"  -- only a comment\n/* and another */\n;;", 0},
        {"SELECT 1 FROM RDB$DATABASE", 1},
        {"SET TERM !! ;\nSELECT ';' FROM RDB$DATABASE!!SELECT 2 FROM RDB$DATABASE!!", 2},
        {"SELECT \"A;B\" FROM T; SELECT q'{;}' FROM T;", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(ScriptRunner::split(QString::fromUtf8(c.script)).size(), std::size_t(c.statements));
    }
    for (const char* broken : {"SELECT 'open FROM T;", "SELECT 1 FROM T;\n/* open comment"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(ScriptRunner::split(QString::fromUtf8(broken)), Error);
    }
}

TEST(FbScript, RunsDdlTriggersProceduresAndCommits)
{
    for (const bool autoDdlCommit : {true, false}) {
        SCOPED_TRACE(autoDdlCommit ? "automatic DDL commit" : "one transaction");
        TestDatabase db;
        ScriptRunner runner(db.attachment(), db.transaction(), ScriptOptions{autoDdlCommit});
        runner.run(QString::fromUtf8(kSchema));
        EXPECT_EQ(column(db, QStringLiteral("SELECT ADI FROM MUSTERI ORDER BY BLKODU")),
                  (QStringList{QStringLiteral("ŞULE; 'IŞIK'"), QStringLiteral("ÇELİK")}));
        EXPECT_EQ(column(db, QStringLiteral("SELECT ADET FROM MUSTERI_SAY")), QStringList{"2"});
        db.transaction().rollback(); // the row after COMMIT WORK was never committed
        EXPECT_EQ(column(db, QStringLiteral("SELECT ADET FROM MUSTERI_SAY")), QStringList{"1"});
    }
}

TEST(FbScript, FailuresNameTheStatementAndItsLine)
{
    TestDatabase db;
    const QString script = QStringLiteral("CREATE TABLE A (X INTEGER);\n\n-- next one fails\n"
                                          "INSERT INTO B\n  VALUES (1);\nCREATE TABLE C (X INTEGER);");
    try {
        zv::fb::runScript(db.attachment(), db.transaction(), script);
        FAIL() << "the script ran";
    } catch (const Error& error) {
        EXPECT_EQ(error.context(), QStringLiteral("script line 4: INSERT INTO B\n  VALUES (1)"));
        EXPECT_EQ(error.sqlCode(), -204);
    }
    EXPECT_EQ(column(db,
                     QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                    "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
              QStringList{"A"});

    try {
        zv::fb::runScript(db.attachment(), db.transaction(),
                          QStringLiteral("\nCREATE DATABASE '/tmp/x.fdb';\nCREATE TABLE D (X INTEGER);"));
        FAIL() << "CREATE DATABASE ran";
    } catch (const Error& error) {
        EXPECT_TRUE(error.context().startsWith(QStringLiteral("script line 2: CREATE DATABASE")));
        EXPECT_TRUE(error.codes().empty());
    }
}
