#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <functional>
#include <memory>

using zv::fb::Attachment;
using zv::fb::Error;
using zv::fb::Statement;
using zv::fb::Transaction;
using zv::test::TestDatabase;

namespace {

// Counts the rows of T as a separate attachment sees them (committed work only).
int committedRows(const TestDatabase& db)
{
    Attachment other(db.params());
    Transaction transaction(other);
    Statement count(transaction, QStringLiteral("SELECT COUNT(*) FROM T"));
    count.execute();
    count.fetch();
    return count.value(0).toInt();
}

void insertRow(Transaction& transaction, int id)
{
    Statement insert(transaction, QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    insert.setParam(QStringLiteral("ID"), id);
    insert.execute();
}

class FbTransaction : public ::testing::Test
{
protected:
    void SetUp() override { db.execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)")); }

    TestDatabase db;
};

} // namespace

TEST_F(FbTransaction, RetainingFormsKeepTheTransactionAndItsCursorUsable)
{
    Transaction& transaction = db.transaction();
    insertRow(transaction, 1);
    insertRow(transaction, 2);
    Statement select(transaction, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    select.execute();
    ASSERT_TRUE(select.fetch());

    transaction.commitRetaining();
    EXPECT_TRUE(transaction.active());
    EXPECT_EQ(committedRows(db), 2);
    ASSERT_TRUE(select.fetch()); // the cursor survives the commit retaining
    EXPECT_EQ(select.value(0), 2);

    insertRow(transaction, 3);
    transaction.rollbackRetaining();
    EXPECT_TRUE(transaction.active());
    insertRow(transaction, 4);
    transaction.commit();
    EXPECT_FALSE(transaction.active());
    EXPECT_EQ(committedRows(db), 3); // 1, 2 and 4
}

TEST_F(FbTransaction, EndingTheTransactionClosesCursorsAndDestructionRollsBack)
{
    {
        Transaction scoped(db.attachment());
        insertRow(scoped, 1);
        EXPECT_TRUE(scoped.active());
    }
    EXPECT_EQ(committedRows(db), 0);

    insertRow(db.transaction(), 1);
    insertRow(db.transaction(), 2);
    Statement select(db.transaction(), QStringLiteral("SELECT ID FROM T"));
    select.execute();
    ASSERT_TRUE(select.fetch());
    db.transaction().commit();
    EXPECT_THROW(select.fetch(), Error);
    select.execute(); // starts the transaction again and reopens the cursor
    int rows = 0;
    while (select.fetch())
        ++rows;
    EXPECT_EQ(rows, 2);
}

// The transaction counts the cursors that may still fetch: each one that
// opens, until it reads its end, is closed, prepared anew or destroyed, or its
// transaction ends. A statement without a cursor never counts.
TEST_F(FbTransaction, CountsTheCursorsThatMayStillFetch)
{
    Transaction& transaction = db.transaction();
    insertRow(transaction, 1);
    insertRow(transaction, 2);
    const QString select = QStringLiteral("SELECT ID FROM T ORDER BY ID");
    struct Durum
    {
        const char* ad;
        std::function<void(std::unique_ptr<Statement>&)> bitir;
    };
    const Durum durumlar[] = {
        {"read to its end",
         [](std::unique_ptr<Statement>& s) {
             while (s->fetch()) {
             }
         }},
        {"closed", [](std::unique_ptr<Statement>& s) { s->close(); }},
        {"prepared anew", [](std::unique_ptr<Statement>& s) { s->prepare(QStringLiteral("SELECT 1 FROM T")); }},
        {"destroyed", [](std::unique_ptr<Statement>& s) { s.reset(); }},
        {"replaced", [&](std::unique_ptr<Statement>& s) { *s = Statement(transaction); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto statement = std::make_unique<Statement>(transaction, select);
        EXPECT_EQ(transaction.openCursors(), 0);
        statement->execute();
        ASSERT_TRUE(statement->fetch());
        EXPECT_EQ(transaction.openCursors(), 1);
        statement->execute(); // the cursor opened again counts once
        EXPECT_EQ(transaction.openCursors(), 1);
        d.bitir(statement);
        EXPECT_EQ(transaction.openCursors(), 0);
    }
    Statement insert(transaction, QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
    insert.execute();
    EXPECT_EQ(transaction.openCursors(), 0);
    // Ending the transaction closes its cursors; the old one's close counts
    // nothing in the next start.
    Statement first(transaction, select), second(transaction, select);
    first.execute();
    transaction.commit();
    EXPECT_EQ(transaction.openCursors(), 0);
    second.execute();
    EXPECT_EQ(transaction.openCursors(), 1);
    first.close();
    EXPECT_EQ(transaction.openCursors(), 1);
    second.close();
    EXPECT_EQ(transaction.openCursors(), 0);
}

TEST_F(FbTransaction, NowaitUpdateConflictFailsAtOnce)
{
    insertRow(db.transaction(), 1);
    db.transaction().commit();

    Statement first(db.transaction(), QStringLiteral("UPDATE T SET A = 1 WHERE ID = 1"));
    first.execute();
    Transaction second(db.attachment());
    Statement other(second, QStringLiteral("UPDATE T SET A = 2 WHERE ID = 1"));
    try {
        other.execute();
        FAIL() << "the second update went through";
    } catch (const Error& error) {
        EXPECT_TRUE(error.hasCode(isc_deadlock)) << error.what();
        EXPECT_TRUE(error.hasCode(isc_update_conflict)) << error.what();
        EXPECT_EQ(error.gdsCode(), isc_deadlock);
        EXPECT_EQ(error.sqlCode(), -913);
    }
}

// A waiting transaction with a lock timeout waits for the holder of the row, and
// gives up with an update conflict once the holder keeps it about that long (the
// engine counts the time in whole seconds).
TEST_F(FbTransaction, AWaitWithALockTimeoutGivesUpAfterIt)
{
    insertRow(db.transaction(), 1);
    db.transaction().commit();

    Statement first(db.transaction(), QStringLiteral("UPDATE T SET A = 1 WHERE ID = 1"));
    first.execute();
    Attachment other(db.params());
    zv::fb::TransactionOptions options;
    options.wait = true;
    options.lockTimeoutSeconds = 3;
    Transaction second(other, options);
    Statement update(second, QStringLiteral("UPDATE T SET A = 2 WHERE ID = 1"));
    QElapsedTimer waited;
    waited.start();
    try {
        update.execute();
        FAIL() << "the second update went through";
    } catch (const Error& error) {
        EXPECT_TRUE(error.hasCode(isc_update_conflict)) << error.what();
    }
    EXPECT_GE(waited.elapsed(), 1500) << "it did not wait for the holder";
    second.rollback();

    // Once the holder has rolled back, the waiting kind updates the row.
    db.transaction().rollback();
    update.execute();
    second.commit();
}

TEST_F(FbTransaction, ErrorsCarryCodesSqlCodeAndContext)
{
    insertRow(db.transaction(), 1);
    try {
        insertRow(db.transaction(), 1);
        FAIL() << "duplicate key accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.hasCode(isc_unique_key_violation)) << error.what();
        EXPECT_EQ(error.sqlCode(), -803);
        EXPECT_EQ(error.context(), QStringLiteral("execute"));
        EXPECT_TRUE(error.text().contains(QStringLiteral("PRIMARY")) || error.text().contains(QStringLiteral("INTEG")))
            << error.what();
        EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(QStringLiteral("execute: ")));
    }
    try {
        Statement bad(db.transaction(), QStringLiteral("SELEC * FROM T"));
        FAIL() << "syntax error accepted";
    } catch (const Error& error) {
        EXPECT_EQ(error.sqlCode(), -104);
        EXPECT_EQ(error.context(), QStringLiteral("prepare"));
        EXPECT_FALSE(error.codes().empty());
    }
    zv::fb::ConnectParams missing = db.params();
    missing.database = db.folder() + QStringLiteral("/YOK.FDB");
    try {
        Attachment attachment(missing);
        FAIL() << "attached a missing file";
    } catch (const Error& error) {
        EXPECT_TRUE(error.hasCode(isc_io_error)) << error.what();
        EXPECT_EQ(error.context(), QStringLiteral("attach ") + missing.database);
    }
}

TEST_F(FbTransaction, GeneratorsAndServerTimestamp)
{
    db.execute(QStringLiteral("CREATE GENERATOR PERSONEL_GEN"));
    Transaction& transaction = db.transaction();
    EXPECT_EQ(zv::fb::generatorValue(transaction, QStringLiteral("PERSONEL_GEN"), 0), 0);
    EXPECT_EQ(zv::fb::generatorValue(transaction, QStringLiteral("PERSONEL_GEN"), 1), 1);
    EXPECT_EQ(zv::fb::generatorValue(transaction, QStringLiteral("PERSONEL_GEN"), 10), 11);
    transaction.rollback(); // generators stand outside transactions
    EXPECT_EQ(zv::fb::generatorValue(transaction, QStringLiteral("personel_gen"), 0), 11);
    EXPECT_THROW(zv::fb::generatorValue(transaction, QStringLiteral("X) FROM T; --"), 1), Error);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime server = zv::fb::serverTimestamp(transaction);
    EXPECT_TRUE(server >= before && server <= QDateTime::currentDateTime().addSecs(2))
        << server.toString().toStdString();
}

TEST_F(FbTransaction, RowsAreFetchedOnlyAsTheyAreAsked)
{
    // A selectable procedure that fails at its thousandth row: reading the first
    // rows must not reach it.
    db.execute(QStringLiteral("CREATE PROCEDURE NUMBERS RETURNS (N INTEGER) AS BEGIN N = 0; "
                              "WHILE (N < 1000000) DO BEGIN N = N + 1; IF (N = 1000) THEN N = 1 / 0; SUSPEND; END "
                              "END"));
    Statement select(db.transaction(), QStringLiteral("SELECT N FROM NUMBERS"));
    select.execute();
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(select.fetch());
        EXPECT_EQ(select.value(0), n);
    }
    select.close();
    select.execute();
    int rows = 0;
    EXPECT_THROW(while (select.fetch())++ rows, Error);
    EXPECT_EQ(rows, 999);
}

TEST_F(FbTransaction, AttachmentInformation)
{
    EXPECT_TRUE(zv::fb::clientVersion().contains(QStringLiteral("Firebird")));
    EXPECT_TRUE(db.attachment().serverVersion().startsWith(QStringLiteral("3.")));
    db.attachment().executeImmediate(QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    EXPECT_EQ(committedRows(db), 1);
    EXPECT_THROW(db.attachment().executeImmediate(QStringLiteral("INSERT INTO T (ID) VALUES (7)")), Error);
    EXPECT_EQ(committedRows(db), 1);
}

TEST_F(FbTransaction, DetachRefusesOpenWorkAndLeftoverHandlesAreHarmless)
{
    Attachment attachment(db.params());
    auto transaction = std::make_unique<Transaction>(attachment);
    auto statement = std::make_unique<Statement>(*transaction, QStringLiteral("SELECT ID FROM T"));
    statement->execute();
    try {
        attachment.detach();
        FAIL() << "detached with an active transaction";
    } catch (const Error& error) {
        EXPECT_TRUE(error.codes().empty()) << error.what();
    }
    EXPECT_TRUE(attachment.connected());
    transaction->commit();
    attachment.detach();
    EXPECT_FALSE(attachment.connected());
    statement.reset(); // frees a handle of a detached attachment: no crash, no throw
    transaction.reset();
    attachment.attach(db.params());
    EXPECT_TRUE(attachment.connected());
}
