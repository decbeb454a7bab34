/*
 * Checks that a grid over a table of 100,000 rows fetches what it has to show and goes on fetching
 * as the view or the record moves down. The database is shared by the tests of a suite, while each
 * test gets its own query, data source and shown grid. Rows go from the query into the grid's
 * model, so the tests compare recordCount(), the rows fetched so far, with the model's rowCount()
 * and the current record.
 */
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/query.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/settle.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::TKVRXDBGrid;

constexpr int kRows = 100000;

// One embedded database with a table of 100,000 rows, made once for the suite.
class LargeTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // CtrlEnd inherits this and is a suite of its own, so the database is made again for it
        // after the first one has been deleted.
        db = new zv::test::TestDatabase;
        db->execute(QStringLiteral("CREATE TABLE ISLEM (ID INTEGER NOT NULL PRIMARY KEY, ACIKLAMA VARCHAR(40))"));
        // The loop runs inside the database as one statement, which spares 100,000 single inserts.
        db->execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                   "WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO ISLEM VALUES (:I, 'Fatura ' || :I); I = I + 1; END END")
                        .arg(kRows));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    void SetUp() override
    {
        query.setTransaction(&db->transaction());
        query.setSql(QStringLiteral("SELECT * FROM ISLEM ORDER BY ID"));
        query.open();
        grid.setDataSource(&source);
        grid.resize(400, 300);
        // The grid must be shown and active: its layout starts the fetching, and the key tests
        // need the focus.
        grid.show();
        QApplication::setActiveWindow(&grid);
        QApplication::processEvents();
    }

    static zv::test::TestDatabase* db;
    // Declared before the source and the grid, so that it outlives both when the members are
    // destroyed.
    zv::data::Query query;
    zv::data::DataSource source{&query};
    TKVRXDBGrid grid;
};

zv::test::TestDatabase* LargeTable::db = nullptr;

TEST_F(LargeTable, OpensWithTheFirstRowsAndFetchesMoreAtTheEnd)
{
    // Laying the shown grid out fetches what fills it, no more.
    ASSERT_EVENTUALLY(query.recordCount() > 0);
    zv::test::settle();
    int fetched = query.recordCount();
    EXPECT_GT(fetched, 0);
    EXPECT_LE(fetched, 300);
    EXPECT_EQ(grid.model()->rowCount(), fetched);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("Fatura 1"));

    for (int step = 0; step < 3; ++step) {
        QScrollBar* bar = grid.verticalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 2000));
        // Reaching the end of the scroll range makes the view ask the model for more rows, which
        // then lengthens the range for the next step.
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        EXPECT_GT(query.recordCount(), fetched);
        fetched = query.recordCount();
    }
    EXPECT_LT(fetched, 1000);
    EXPECT_EQ(grid.model()->rowCount(), fetched);
    // Row 0 holds "Fatura 1", so the last text must carry the number of fetched rows; a skipped or
    // doubled row would shift it.
    EXPECT_EQ(grid.model()->index(fetched - 1, 1).data().toString(), QStringLiteral("Fatura %1").arg(fetched));
    EXPECT_EQ(query.recNo(), 1) << "scrolling does not move the record";
}

TEST_F(LargeTable, MovingDownWithTheKeysFetchesAheadOfTheRecord)
{
    grid.setFocus();
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    const int reached = query.recNo();
    // The first fetch brings at most 300 rows, so getting past that proves further fetches.
    EXPECT_GT(reached, 300);
    EXPECT_EQ(grid.currentIndex().row(), reached - 1);
    EXPECT_GE(query.recordCount(), reached);
    EXPECT_LT(query.recordCount(), reached + 500) << "only what came into view was fetched";
    for (int i = 0; i < 150; ++i) {
        QTest::keyClick(&grid, Qt::Key_Down);
        QApplication::processEvents();
    }
    EXPECT_EQ(query.recNo(), reached + 150);
    EXPECT_EQ(grid.model()->index(query.recNo() - 1, 1).data().toString(),
              QStringLiteral("Fatura %1").arg(query.recNo()));
}

// A data set reopened with its controls disabled and the grid's visible rows
// fetched reaches the grid in one reset with the rows that begin inside the
// viewport and one more, not a whole batch; the view fetches nothing after,
// as the last row lies partly below the viewport. A short list comes whole.
TEST_F(LargeTable, TheVisibleRowsFetchedBeforeAResetFillTheViewAndNoMore)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return query.recordCount() > 1; }, 2000));
    QApplication::processEvents();
    const int satirYuksekligi = grid.verticalHeader()->defaultSectionSize();
    // Rounds up to the rows that begin inside the viewport, then adds one: at a height of 275 and
    // rows of 30 that is 304 / 30 = 10, plus 1 makes 11.
    const int gorunen = (grid.viewport()->height() + satirYuksekligi - 1) / satirYuksekligi + 1;
    ASSERT_LT(gorunen, 100) << "a batch is more than a screen";
    struct Durum
    {
        const char* kosul;
        int satir;
    };
    const Durum durumlar[] = {{"", gorunen}, {"WHERE ID<=5", 5}, {"WHERE ID<0", 0}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kosul);
        QSignalSpy sifirlamalar(grid.model(), &QAbstractItemModel::modelReset);
        QSignalSpy eklemeler(grid.model(), &QAbstractItemModel::rowsInserted);
        // The order matters: while the controls are disabled the grid hears nothing of the closing
        // and opening, and the visible rows must be in before enableControls() sends the one
        // reset.
        query.disableControls();
        query.close();
        query.setSql(QStringLiteral("SELECT * FROM ISLEM %1 ORDER BY ID").arg(QString::fromLatin1(d.kosul)));
        query.open();
        grid.fetchVisibleRows();
        query.enableControls();
        EXPECT_EQ(sifirlamalar.count(), 1);
        EXPECT_EQ(grid.model()->rowCount(), d.satir);
        // Gives the view the chance to ask for more rows; none may be inserted.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(eklemeler.count(), 0);
        EXPECT_EQ(query.recordCount(), d.satir);
        // An empty data set has record number 0.
        EXPECT_EQ(query.recNo(), d.satir > 0 ? 1 : 0);
    }
}

class CtrlEnd
    : public LargeTable
    , public ::testing::WithParamInterface<bool>
{};

TEST_P(CtrlEnd, GoesToTheLastRecordUnlessSwitchedOff)
{
    const bool enabled = GetParam();
    grid.setKeyVK_END(enabled);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Switched on, the key has to fetch all rows to reach number 100,000; switched off, the record
    // stays on 1.
    EXPECT_EQ(query.recNo(), enabled ? kRows : 1);
    EXPECT_EQ(grid.currentIndex().row(), query.recNo() - 1);
}

INSTANTIATE_TEST_SUITE_P(KeyVK_END, CtrlEnd, ::testing::Bool());

} // namespace
