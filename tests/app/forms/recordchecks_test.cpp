#include "tests/app/data/datamodulefixture.h"

#include "app/forms/recordchecks.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"

namespace {

using zv::app::test::ConnectedModule;
using zv::forms::AyniDegerSay;
using zv::forms::SunucuZamaniAl;

// ISLEM and HESAP rows in a fresh database, and a record data set over ISLEM as
// the transaction form has it.
class RecordChecks : public ::testing::Test
{
protected:
    RecordChecks()
    {
        const char* rows[][3] = {
            {"1", "MK0001", "5"},
            {"2", "MK0002", "5"},
            {"3", "O'NEİL-İ", "7"},
            {"4", "ŞİŞLİ", "8"},
        };
        for (const auto& row : rows)
            db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, MAKBUZ_NO, BLITKODU) VALUES (%1, '%2', %3)")
                           .arg(QLatin1String(row[0]),
                                QString::fromUtf8(row[1]).replace(QLatin1Char('\''), QStringLiteral("''")),
                                QLatin1String(row[2])));
        islem.setSelectSql(QStringLiteral("SELECT * FROM ISLEM ORDER BY BLKODU"));
        islem.setModifySql(QStringLiteral("UPDATE ISLEM SET MAKBUZ_NO = :MAKBUZ_NO WHERE BLKODU = :OLD_BLKODU"));
        islem.open();
    }

    // The count for the row with that key when its receipt number is typed as text.
    int count(int key, const QString& typed, const QString& extra = {})
    {
        EXPECT_TRUE(islem.locate(QStringLiteral("BLKODU"), double(key)));
        islem.edit();
        islem.fieldByName(QStringLiteral("MAKBUZ_NO")).setValue(typed);
        const int answer = AyniDegerSay(islem.fieldByName(QStringLiteral("MAKBUZ_NO")), extra);
        islem.cancel();
        return answer;
    }

    ConnectedModule db;
    zv::data::EditableDataSet islem{db.dm().Ana_Tr};
};

TEST_F(RecordChecks, TextCountsOtherRowsWithoutRegardToTurkishCase)
{
    struct Case
    {
        int key;
        const char* typed;
        int expected;
    };
    const Case cases[] = {
        {2, "mk0001", 1},                       // another row holds it in capitals
        {1, "MK0001", 0},                       // the record's own row never counts
        {1, "mk0001", 0},   {4, "o'neil-i", 1}, // quotes are doubled; i is İ in Turkish
        {4, "o'neıl-i", 0},                     // ı is I, not İ
        {1, "şişli", 1},    {2, "MK0003", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(c.key, QString::fromUtf8(c.typed)), c.expected) << c.key << " " << c.typed;
    EXPECT_EQ(count(2, QStringLiteral("mk0001"), QStringLiteral("BLITKODU <> 5")), 0) << "extra condition";
    EXPECT_EQ(count(2, QStringLiteral("mk0001"), QStringLiteral("BLITKODU = 5")), 1);
}

TEST_F(RecordChecks, AnEmptyCollationLeavesTheCollateOut)
{
    zv::session::oturum().VeritabaniCollate.clear();
    EXPECT_EQ(count(2, QStringLiteral("MK0001")), 1);
    EXPECT_EQ(count(1, QStringLiteral("MK0001")), 0);
}

TEST_F(RecordChecks, OtherFieldsCompareTheirValue)
{
    ASSERT_TRUE(islem.locate(QStringLiteral("BLKODU"), 1.0));
    EXPECT_EQ(AyniDegerSay(islem.fieldByName(QStringLiteral("BLITKODU"))), 1);
    ASSERT_TRUE(islem.locate(QStringLiteral("BLKODU"), 3.0));
    EXPECT_EQ(AyniDegerSay(islem.fieldByName(QStringLiteral("BLITKODU"))), 0);
}

TEST_F(RecordChecks, AFieldWithoutATableIsRefused)
{
    zv::data::Query query(db.dm().Ana_Tr);
    query.setSql(QStringLiteral("SELECT 'X' AS SABIT FROM RDB$DATABASE"));
    query.open();
    EXPECT_THROW(AyniDegerSay(query.fieldByName(QStringLiteral("SABIT"))), std::exception);
}

TEST_F(RecordChecks, ServerTimeStartsTheTransactionAndLeavesItActive)
{
    zv::fb::Transaction& transaction = db.dm().NewKodu_Tr;
    ASSERT_FALSE(transaction.active());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime now = SunucuZamaniAl(transaction);
    EXPECT_TRUE(transaction.active());
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(5));
    EXPECT_GE(SunucuZamaniAl(transaction), now);
    transaction.commit();
}

} // namespace
