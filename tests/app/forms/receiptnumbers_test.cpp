#include "tests/app/data/datamodulefixture.h"
#include "tests/support/fbtestdb.h"

#include "app/forms/receiptnumbers.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/data/sqldataset.h"

#include <QProcess>
#include <QSet>

#include <thread>
#include <vector>

namespace {

using zv::app::TD_Genel;
using zv::app::test::ConnectedModule;
using zv::forms::MakbuzNoOlustur;
using zv::forms::SifirDoldur;

QString doldur(const QString& front, const QString& body, int length, const QString& place)
{
    QString result = QStringLiteral("önceki");
    SifirDoldur(front, body, length, result, place);
    return result;
}

TEST(SifirDoldur, ZerosGoAfterTheFrontOnlyOnTheLeftPlace)
{
    EXPECT_EQ(doldur(QStringLiteral("MK"), QStringLiteral("12"), 6, QStringLiteral("sol")), QStringLiteral("MK0012"));
    EXPECT_EQ(doldur(QStringLiteral("MK"), QStringLiteral("12"), 6, QStringLiteral("SOL")), QStringLiteral("MK0012"));
    EXPECT_EQ(doldur(QStringLiteral("MK"), QStringLiteral("12"), 6, QStringLiteral("sağ")), QStringLiteral("00MK12"));
    EXPECT_EQ(doldur(QStringLiteral("MK"), QStringLiteral("12"), 4, QStringLiteral("sol")), QStringLiteral("MK12"));
    EXPECT_EQ(doldur(QString(), QStringLiteral("7"), 0, QStringLiteral("sol")), QStringLiteral("7"));
}

// Other kinds only format: nothing reaches a database (there is no data module here).
TEST(MakbuzNoOlustur, FormatsPrefixZerosNumberAndSuffix)
{
    struct Case
    {
        const char* prefix;
        const char* suffix;
        double number;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {"MK", "/A", 12, 8, "MK0012/A"}, {"MK", "/A", 12, 3, "MK12/A"}, {"A", "", 7, 5, "A0007"},
        {"", "", 1, 5, "00001"},         {"", "", 123456, 5, "123456"},
    };
    ASSERT_EQ(zv::app::D_Genel, nullptr);
    for (const Case& c : cases) {
        QString result;
        MakbuzNoOlustur(QStringLiteral("BASKA"), QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix), c.number,
                        c.length, result);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.prefix << c.number << c.suffix << " " << c.length;
    }
}

// A data module on a fresh database with the settings row the login posts
// (MAKBUZ_OTONO 1, MAKBUZ_NO 1, MAKBUZ_BSMKSAYI 5, no prefix or suffix).
class ReceiptNumbers : public ::testing::Test
{
protected:
    ReceiptNumbers()
    {
        zv::data::EditableDataSet& ayar = db.dm().Ayar_Ds;
        ayar.open();
        ayar.insert();
        ayar.post();
    }

    zv::data::EditableDataSet& ayar() { return db.dm().Ayar_Ds; }
    QString ayarText(const char* column) { return ayar().fieldByName(QLatin1String(column)).asString(); }

    // What the transaction form does for a new record.
    QString yeniMakbuzNo()
    {
        QString result;
        MakbuzNoOlustur(QStringLiteral("MAKBUZ"), ayarText("MAKBUZ_BASEK"), ayarText("MAKBUZ_SONEK"),
                        ayar().fieldByName(QStringLiteral("MAKBUZ_NO")).asFloat(),
                        ayar().fieldByName(QStringLiteral("MAKBUZ_BSMKSAYI")).asInteger(), result);
        return result;
    }

    QString storedNumber() { return db.column(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")).value(0); }
    QString generator()
    {
        return db.column(QStringLiteral("SELECT GEN_ID(MAKBUZ_NO_GEN, 0) FROM RDB$DATABASE")).value(0);
    }

    ConnectedModule db;
};

TEST_F(ReceiptNumbers, AFreshDatabaseStartsAtOneAndCounts)
{
    EXPECT_EQ(generator(), QStringLiteral("0"));
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("00001"));
    EXPECT_EQ(storedNumber(), QStringLiteral("2"));
    EXPECT_EQ(generator(), QStringLiteral("2"));
    EXPECT_EQ(ayar().fieldByName(QStringLiteral("MAKBUZ_NO")).asInteger(), 2) << "the settings row is shown anew";
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("00002"));
    EXPECT_EQ(storedNumber(), QStringLiteral("3"));
    EXPECT_EQ(generator(), QStringLiteral("3"));
}

TEST_F(ReceiptNumbers, PrefixSuffixAndLengthOfTheSettingsRow)
{
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 12, MAKBUZ_BASEK = 'MK', MAKBUZ_SONEK = '/A', "
                              "MAKBUZ_BSMKSAYI = 8"));
    db.execute(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO 12"));
    ayar().refresh();
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("MK0012/A"));
    EXPECT_EQ(storedNumber(), QStringLiteral("13"));
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("MK0013/A"));
    EXPECT_EQ(storedNumber(), QStringLiteral("14"));
}

// The number comes from the generator, which the settings form sets; a stale
// cached row neither repeats a number nor undoes what another installation
// changed in the row meanwhile.
TEST_F(ReceiptNumbers, NumbersComeFromTheGeneratorAndTheCachedRowIsNotWrittenBack)
{
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("00001"));
    // Another installation numbers a receipt and renames the company.
    db.execute(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO 3"));
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 3, KISAADI = 'YENİ AD'"));
    QString result;
    MakbuzNoOlustur(QStringLiteral("makbuz"), QString(), QString(), 2, 5, result);
    EXPECT_EQ(result, QStringLiteral("00003"));
    EXPECT_EQ(storedNumber(), QStringLiteral("4"));
    EXPECT_EQ(db.column(QStringLiteral("SELECT KISAADI FROM AYAR")), QStringList{QStringLiteral("YENİ AD")});
    EXPECT_EQ(ayarText("KISAADI"), QStringLiteral("YENİ AD"));
}

// A counter that finds the row held by another installation leaves the mirror
// to it and keeps no one waiting; its number still goes by the row (here ahead
// of the generator by one).
TEST_F(ReceiptNumbers, ARowHeldByAnotherInstallationKeepsNoOneWaiting)
{
    db.execute(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO 5"));
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 6"));
    zv::fb::Attachment other(db.dm().Ana_DB.params);
    zv::fb::Transaction holder(other);
    zv::fb::Statement(holder, QStringLiteral("UPDATE AYAR SET KISAADI = 'BAŞKA GİŞE'")).execute();

    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("00006"));
    holder.rollback();
    EXPECT_EQ(storedNumber(), QStringLiteral("6"));
    EXPECT_EQ(generator(), QStringLiteral("7"));
}

// A database carried over whose settings row is ahead of the generator (a
// number set in the settings form and then given up, a hand edit): numbering
// goes on from the row's number, and neither a receipt, nor the settings
// form's mirror, nor a save of the settings row writes the row back.
TEST_F(ReceiptNumbers, ARowAheadOfTheGeneratorIsWhereNumberingGoesOn)
{
    struct Case
    {
        const char* what;
        int generator;
    };
    const Case cases[] = {{"generator never stepped", 0}, {"generator behind the row", 2}, {"one below", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 12, MAKBUZ_BASEK = 'MK', MAKBUZ_SONEK = '/A', "
                                  "MAKBUZ_BSMKSAYI = 8"));
        db.execute(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO %1").arg(c.generator));
        ayar().refresh();
        EXPECT_EQ(zv::forms::SiradakiMakbuzNo(db.dm()), 12);
        EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("MK0012/A"));
        EXPECT_EQ(storedNumber(), QStringLiteral("13"));
        EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("MK0013/A"));
        EXPECT_EQ(storedNumber(), QStringLiteral("14"));
        EXPECT_EQ(generator(), QStringLiteral("14"));
    }

    // The mirror and a save of the settings row leave a row that is ahead alone.
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 30"));
    zv::forms::MakbuzNoAyaraYaz(db.dm());
    EXPECT_EQ(storedNumber(), QStringLiteral("30"));
    ayar().edit();
    ayar().fieldByName(QStringLiteral("KISAADI")).setAsString(QStringLiteral("OFİS"));
    ayar().fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QStringLiteral("OFİS LTD"));
    ayar().post();
    EXPECT_EQ(storedNumber(), QStringLiteral("30"));
    EXPECT_EQ(yeniMakbuzNo(), QStringLiteral("MK0030/A"));
}

// The form's way: the number drawn in the save's own transaction, the mirror
// written in it and stored by its commit, only upward; a row held by another
// installation is skipped at once, not waited for.
TEST_F(ReceiptNumbers, DrawnInTheCallersTransactionAndTheMirrorOnlyUpward)
{
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 7"));
    zv::data::SqlText cek;
    zv::data::SqlText ayna;
    zv::fb::Transaction kayit(db.dm().Ana_DB.attachment());
    kayit.start();
    EXPECT_EQ(zv::forms::MakbuzNumarasiCek(cek, kayit), 7);
    EXPECT_EQ(zv::forms::MakbuzNumarasiCek(cek, kayit), 8);
    EXPECT_EQ(generator(), QStringLiteral("9")) << "the numbers are taken before any commit";
    EXPECT_TRUE(zv::forms::MakbuzAynasiniYaz(ayna, kayit));
    EXPECT_EQ(storedNumber(), QStringLiteral("7")) << "stored by the caller's commit";
    kayit.commit();
    EXPECT_EQ(storedNumber(), QStringLiteral("9"));

    // Another installation holds the row: no wait, no failure, nothing written.
    kayit.start();
    EXPECT_EQ(zv::forms::MakbuzNumarasiCek(cek, kayit), 9);
    zv::fb::Attachment other(db.dm().Ana_DB.params);
    zv::fb::Transaction holder(other);
    zv::fb::Statement(holder, QStringLiteral("UPDATE AYAR SET KISAADI = 'BAŞKA GİŞE'")).execute();
    EXPECT_FALSE(zv::forms::MakbuzAynasiniYaz(ayna, kayit));
    kayit.commit();
    holder.rollback();
    EXPECT_EQ(storedNumber(), QStringLiteral("9"));
    // The next write brings the row up to the generator, not to its own number.
    kayit.start();
    EXPECT_TRUE(zv::forms::MakbuzAynasiniYaz(ayna, kayit));
    kayit.commit();
    EXPECT_EQ(storedNumber(), QStringLiteral("10"));

    // A row ahead is never written back.
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 50"));
    kayit.start();
    EXPECT_TRUE(zv::forms::MakbuzAynasiniYaz(ayna, kayit));
    kayit.commit();
    EXPECT_EQ(storedNumber(), QStringLiteral("50"));
}

TEST_F(ReceiptNumbers, AFailingGeneratorIsReportedAndConsumesNothing)
{
    db.execute(QStringLiteral("DROP SEQUENCE MAKBUZ_NO_GEN"));
    QString result = QStringLiteral("eski");
    EXPECT_THROW(MakbuzNoOlustur(QStringLiteral("MAKBUZ"), QString(), QString(), 1, 5, result), zv::fb::Error);
    EXPECT_EQ(result, QStringLiteral("eski"));
    EXPECT_EQ(storedNumber(), QStringLiteral("1"));
    EXPECT_FALSE(db.dm().NewKodu_Tr.active());
}

// Checks a race's numbers: every one of 1..count handed out exactly once, and the
// row and generator pointing at the next one.
void expectOneToCount(const QStringList& numbers, int count, ConnectedModule* db = nullptr)
{
    QSet<int> seen;
    for (const QString& number : numbers) {
        EXPECT_EQ(number.size(), 5) << number.toStdString();
        const int value = number.toInt();
        EXPECT_FALSE(seen.contains(value)) << "handed out twice: " << number.toStdString();
        seen.insert(value);
    }
    EXPECT_EQ(numbers.size(), count);
    for (int value = 1; value <= count; ++value)
        EXPECT_TRUE(seen.contains(value)) << "missing: " << value;
    if (db) {
        EXPECT_EQ(db->column(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")).value(0), QString::number(count + 1));
    }
}

// Connections of their own (data modules each attached to DATA.FDB, two and
// then ten, as the counters of an office) number receipts at the same time from
// threads of their own: no call fails, every number is handed out once, and the
// settings row ends showing the next one.
TEST_F(ReceiptNumbers, ConnectionsNumberingAtOnceNeverShareANumber)
{
    constexpr int kEach = 60;
    const zv::fb::ConnectParams params = db.dm().Ana_DB.params;
    int first = 1;
    for (const int counters : {2, 10}) {
        SCOPED_TRACE(counters);
        std::vector<QStringList> numbers(static_cast<std::size_t>(counters));
        std::vector<QString> failures(static_cast<std::size_t>(counters));
        std::atomic<int> ready{0};
        auto worker = [&](int index) {
            try {
                TD_Genel module;
                module.Ana_DB.params = params;
                module.Ana_DB.open();
                ++ready;
                while (ready.load() < counters)
                    std::this_thread::yield();
                for (int i = 0; i < kEach; ++i) {
                    QString result;
                    MakbuzNoOlustur(module, QStringLiteral("MAKBUZ"), QString(), QString(), 0, 5, result);
                    numbers[std::size_t(index)] << result;
                }
                module.Ana_DB.close();
            } catch (const std::exception& error) {
                failures[std::size_t(index)] = QString::fromLocal8Bit(error.what());
                ++ready;
            }
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < counters; ++i)
            threads.emplace_back(worker, i);
        for (std::thread& thread : threads)
            thread.join();
        QStringList all;
        for (int i = 0; i < counters; ++i) {
            EXPECT_EQ(failures[std::size_t(i)], QString());
            all += numbers[std::size_t(i)];
        }
        // Numbers of this round run on from the last one of the round before.
        QStringList shifted;
        for (const QString& number : all)
            shifted << QStringLiteral("%1").arg(number.toInt() - first + 1, 5, 10, QLatin1Char('0'));
        expectOneToCount(shifted, counters * kEach);
        EXPECT_EQ(storedNumber(), QString::number(first + counters * kEach));
        first += counters * kEach;
    }
}

// Two processes attached through the Firebird server number receipts at the
// same moment.
TEST(ReceiptNumberProcesses, TwoProcessesNumberingAtOnceNeverShareANumber)
{
    const std::optional<zv::test::FbServer> server = zv::test::fbServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    constexpr int kEach = 100;
    zv::app::test::SessionState state;
    zv::app::test::TestHome home;
    zv::session::oturum().VeritabaniYolu = home.dataFolder();
    zv::session::oturum().VeritabaniSifresi = server->password;
    TD_Genel dm;
    dm.ServerModuHazirla(server->port());
    ASSERT_TRUE(dm.Ana_DB.params.database.contains(QLatin1Char(':')));
    dm.Ana_DB.open();
    dm.Ayar_Ds.open();
    dm.Ayar_Ds.insert();
    dm.Ayar_Ds.post();

    QProcess children[2];
    for (QProcess& child : children) {
        child.start(QStringLiteral(ZV_MAKBUZ_YARISI),
                    {dm.Ana_DB.params.database, server->password, QString::number(kEach)});
        ASSERT_TRUE(child.waitForStarted(10000));
    }
    for (QProcess& child : children) {
        ASSERT_TRUE(child.waitForReadyRead(30000)) << child.readAllStandardError().toStdString();
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("HAZIR"));
    }
    // Both are told to go before either is waited for.
    for (QProcess& child : children)
        child.write("\n");
    for (QProcess& child : children)
        ASSERT_TRUE(child.waitForBytesWritten(10000));
    QStringList numbers;
    for (QProcess& child : children) {
        child.closeWriteChannel();
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        numbers += QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    expectOneToCount(numbers, 2 * kEach);
    QString stored;
    {
        zv::fb::Transaction transaction(dm.Ana_DB.attachment());
        zv::fb::Statement query(transaction, QStringLiteral("SELECT MAKBUZ_NO FROM AYAR"));
        query.execute();
        ASSERT_TRUE(query.fetch());
        stored = query.value(0).toString();
    }
    EXPECT_EQ(stored, QString::number(2 * kEach + 1));
}

} // namespace
