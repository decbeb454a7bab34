// Stopping a statement that runs on another thread; a stop that comes when
// nothing runs is refused and does not fail the attachment's next statement;
// stops that come while the stopped work is cleaned up leave no transaction
// open and no stop behind.
#include "platform/fb/cancel.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using zv::fb::Error;
using zv::fb::Statement;
using zv::fb::Transaction;
using zv::test::TestDatabase;

namespace {

// A statement that reads for minutes.
const QString kUzun = QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B CROSS JOIN RDB$FIELDS "
                                     "C CROSS JOIN RDB$FIELDS D CROSS JOIN RDB$FIELDS E");

int birSay(TestDatabase& db)
{
    Transaction tr(db.attachment());
    Statement bir(tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    bir.execute();
    bir.fetch();
    const int deger = bir.value(0).toInt();
    tr.commit();
    return deger;
}

TEST(FbCancel, AStatementOnAnotherThreadStopsWithCancelledAndTheNextOneRuns)
{
    TestDatabase db;
    std::atomic<bool> bitti = false;
    bool iptal = false;
    std::thread isci([&] {
        try {
            Transaction tr(db.attachment());
            Statement uzun(tr, kUzun);
            uzun.execute();
            uzun.fetch();
        } catch (const Error& hata) {
            iptal = hata.hasCode(isc_cancelled);
        }
        bitti = true;
    });
    QElapsedTimer saat;
    saat.start();
    // Asked again until it is heard: the first request may come before the
    // statement has started.
    while (!bitti && saat.elapsed() < 60000) {
        zv::fb::cancelOperation(db.attachment());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    isci.join();
    EXPECT_TRUE(iptal);
    EXPECT_LT(saat.elapsed(), 60000);
    EXPECT_EQ(birSay(db), 1);
}

// A search's way: the statement is stopped with requests asked again and again
// (the first may come before it starts), and the thread that ran it closes
// the cursor and rolls back while requests keep coming. A request can reach
// the close or the rollback, or come as a call ends and wait for the next one:
// each round must still close and end without an error, and after a leftover
// request is dropped the attachment's next statement runs; at the end the
// attachment detaches, no transaction left on it.
TEST(FbCancel, StopsThatComeWhileTheStoppedWorkIsCleanedUpLeaveNothingOpen)
{
    TestDatabase db;
    int cleanUpFailures = 0;
    int nextFailures = 0;
    for (int round = 0; round < 30; ++round) {
        std::atomic<bool> bitti = false;
        std::thread isci([&] {
            Transaction tr(db.attachment(), zv::fb::TransactionOptions{.readOnly = true});
            Statement uzun(tr);
            try {
                uzun.prepare(kUzun);
                uzun.execute();
                uzun.fetch();
            } catch (const Error&) {
                try {
                    uzun.close();
                    tr.rollback();
                } catch (const Error&) {
                    ++cleanUpFailures;
                }
            }
            bitti = true;
        });
        while (!bitti) {
            zv::fb::cancelOperation(db.attachment());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        isci.join();
        zv::fb::dropLeftoverCancel(db.attachment());
        try {
            birSay(db);
        } catch (const Error&) {
            ++nextFailures;
        }
    }
    EXPECT_EQ(cleanUpFailures, 0);
    EXPECT_EQ(nextFailures, 0);
    EXPECT_NO_THROW(db.attachment().detach());
}

TEST(FbCancel, AStopWhenNothingRunsIsRefusedAndChangesNothing)
{
    TestDatabase db;
    EXPECT_FALSE(zv::fb::cancelOperation(db.attachment()));
    EXPECT_EQ(birSay(db), 1);
    EXPECT_EQ(birSay(db), 1);
}

} // namespace
