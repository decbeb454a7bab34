#include "library/general/kvgenel.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::general;

namespace {

// Five rows of names, two of which hold the words of the clauses in their text.
class RecordCountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execute(QStringLiteral("CREATE TABLE KISI (ID INTEGER, ADI VARCHAR(30))"));
        db.runScript(QStringLiteral("INSERT INTO KISI VALUES (1, 'Ali');"
                                    "INSERT INTO KISI VALUES (2, 'ORDER BY Ayşe');"
                                    "INSERT INTO KISI VALUES (3, 'Veli DESC');"
                                    "INSERT INTO KISI VALUES (4, 'Can');"
                                    "INSERT INTO KISI VALUES (5, 'Can');"));
    }

    int count(const QStringList& lines)
    {
        zv::data::Query query(db.transaction());
        query.setSql(lines);
        return KayitSayisi(query, db.transaction(), QStringLiteral("KISI"), QStringLiteral("*"));
    }

    zv::test::TestDatabase db;
};

} // namespace

TEST_F(RecordCountTest, CountsWhatTheStatementSelects)
{
    const struct
    {
        QStringList lines;
        int expected;
    } cases[] = {
        {{"SELECT * FROM KISI"}, 5},
        {{"SELECT * FROM KISI", "ORDER BY ID"}, 5},
        {{"SELECT * FROM KISI", "WHERE ID > 1", "ORDER BY ID", "DESC"}, 4},
        {{"SELECT * FROM KISI", "WHERE ID > 2", "ORDER BY ADI DESC, ID", "DESC"}, 3},
        {{"SELECT ADI FROM KISI", "WHERE ID > 3", "GROUP BY ADI"}, 2},
        // A value that holds the words is a condition, not a clause.
        {{"SELECT * FROM KISI", "WHERE ADI LIKE '%ORDER BY%'", "ORDER BY ID"}, 1},
        {{"SELECT * FROM KISI", "WHERE ADI = 'Veli DESC'", "ORDER BY ID DESC"}, 1},
        {{"SELECT * FROM KISI", "WHERE ID < 5 ORDER BY ID DESC"}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count(c.lines), c.expected) << c.lines.join(u'|').toStdString();
}

TEST_F(RecordCountTest, FailureAnswersMinusOneAndLeavesNoTransactionOpen)
{
    zv::data::Query query(db.transaction());
    query.setSql(QStringLiteral("SELECT * FROM KISI"));
    if (db.transaction().active())
        db.transaction().commit();
    EXPECT_EQ(KayitSayisi(query, db.transaction(), QStringLiteral("YOKTABLO"), QStringLiteral("*")), -1);
    EXPECT_FALSE(db.transaction().active());

    db.transaction().start();
    EXPECT_EQ(KayitSayisi(query, db.transaction(), QStringLiteral("KISI"), QStringLiteral("ID")), 5);
    EXPECT_TRUE(db.transaction().active());
}

TEST_F(RecordCountTest, QueryOpensOnTheTransaction)
{
    auto query = SorguAc(QStringLiteral("SELECT ADI FROM KISI WHERE ID = 4"), db.transaction());
    ASSERT_TRUE(query->active());
    EXPECT_EQ(query->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Can"));
    EXPECT_THROW(SorguAc(QStringLiteral("SELECT * FROM YOKTABLO"), db.transaction()), std::exception);
}

TEST_F(RecordCountTest, CountLinesRunThroughTheRunnerWhenOneIsGiven)
{
    const QStringList lines = KayitSayisiSatirlari(
        {QStringLiteral("SELECT * FROM KISI"), QStringLiteral("WHERE ID > 1"), QStringLiteral("ORDER BY ID")},
        QStringLiteral("KISI"), QStringLiteral("*"));
    int runs = 0;
    const auto runner = [&runs](const std::function<void()>& work) {
        ++runs;
        work();
    };
    EXPECT_EQ(KayitSayisi(lines, db.transaction(), runner), 4);
    EXPECT_EQ(runs, 1);
    // A run that fails (one abandoned, say) counts as a failure.
    const auto failing = [](const std::function<void()>&) { throw std::runtime_error("cancelled"); };
    EXPECT_EQ(KayitSayisi(lines, db.transaction(), failing), -1);
}
