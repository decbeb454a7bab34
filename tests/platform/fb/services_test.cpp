#include "platform/fb/error.h"
#include "platform/fb/services.h"
#include "platform/fb/statement.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using zv::fb::Attachment;
using zv::fb::Error;
using zv::fb::ServiceManager;
using zv::fb::Statement;
using zv::fb::Transaction;
using zv::test::TestDatabase;

namespace {

void fillTable(Attachment& attachment)
{
    attachment.executeImmediate(QStringLiteral("CREATE TABLE ISLEM (BLKODU INTEGER NOT NULL PRIMARY KEY, "
                                               "ADI VARCHAR(20), NOTU BLOB SUB_TYPE TEXT)"));
    Transaction transaction(attachment);
    Statement insert(transaction, QStringLiteral("INSERT INTO ISLEM VALUES (:K, :ADI, :NOTU)"));
    for (int k = 1; k <= 50; ++k) {
        insert.setParam(QStringLiteral("K"), k);
        insert.setParam(QStringLiteral("ADI"), QStringLiteral("Müşteri %1").arg(k));
        insert.setParam(QStringLiteral("NOTU"), QStringLiteral("Not ğüşiöç %1").arg(k));
        insert.execute();
    }
    transaction.commit();
}

QStringList rows(Attachment& attachment)
{
    Transaction transaction(attachment);
    Statement select(transaction, QStringLiteral("SELECT BLKODU, ADI, NOTU FROM ISLEM ORDER BY BLKODU"));
    select.execute();
    QStringList result;
    while (select.fetch())
        result << QStringLiteral("%1|%2|%3")
                      .arg(select.value(0).toInt())
                      .arg(select.value(1).toString(), select.value(2).toString());
    return result;
}

zv::fb::ConnectParams at(const TestDatabase& db, const QString& database)
{
    zv::fb::ConnectParams params = db.params();
    params.database = database;
    return params;
}

} // namespace

TEST(FbServices, BackupAndRestoreGiveBackTheSameRows)
{
    TestDatabase db;
    fillTable(db.attachment());
    const QStringList original = rows(db.attachment());
    ASSERT_EQ(original.size(), 50);

    ServiceManager services(QString(), QStringLiteral("SYSDBA"), QString::fromLatin1(TestDatabase::kPassword));
    const QString backupFile = db.folder() + QStringLiteral("/DATA.FBK");
    QStringList backupLines;
    services.backup(db.path(), backupFile, [&](const QString& line) { backupLines << line; });
    EXPECT_TRUE(QFile::exists(backupFile));
    EXPECT_GT(backupLines.size(), 5);
    EXPECT_TRUE(backupLines.join('\n').contains(QStringLiteral("ISLEM")));

    const QString restored = db.folder() + QStringLiteral("/RESTORED.FDB");
    QStringList restoreLines;
    services.restore(backupFile, restored, [&](const QString& line) { restoreLines << line; });
    EXPECT_TRUE(restoreLines.join('\n').contains(QStringLiteral("going home")));
    {
        Attachment copy(at(db, restored));
        EXPECT_EQ(rows(copy), original);
    }

    // Without "replace" an existing file is not overwritten; with it, it is.
    EXPECT_THROW(services.restore(backupFile, restored, {}), Error);
    zv::fb::RestoreOptions replace;
    replace.replace = true;
    replace.verbose = false;
    replace.pageSize = 8192;
    services.restore(backupFile, restored, {}, replace);
    Attachment copy(at(db, restored));
    EXPECT_EQ(rows(copy), original);
}

TEST(FbServices, FailuresThrowWithTheOperation)
{
    QTemporaryDir dir;
    ServiceManager services(QString(), QStringLiteral("SYSDBA"), QString::fromLatin1(TestDatabase::kPassword));
    const QString missing = dir.filePath(QStringLiteral("YOK.FDB"));
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose);
        zv::fb::BackupOptions options;
        options.verbose = verbose;
        try {
            services.backup(missing, dir.filePath(QStringLiteral("YOK.FBK")), {}, options);
            FAIL() << "backed up a missing file";
        } catch (const Error& error) {
            EXPECT_EQ(error.context(), QStringLiteral("backup ") + missing);
            EXPECT_FALSE(error.codes().empty()) << error.what();
        }
    }
    QFile notABackup(dir.filePath(QStringLiteral("BOZUK.FBK")));
    ASSERT_TRUE(notABackup.open(QIODevice::WriteOnly));
    notABackup.write("this is not a backup");
    notABackup.close();
    EXPECT_THROW(services.restore(notABackup.fileName(), dir.filePath(QStringLiteral("X.FDB")), {}), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("X.FDB"))));
}

// A backup file cut short restores without an error in the status vector; the
// engine says so only in its output. Such a restore must fail.
TEST(FbServices, RestoreOfABackupFileCutShortFails)
{
    TestDatabase db;
    fillTable(db.attachment());
    // Enough rows that each cut falls among them, as in a working database.
    db.attachment().executeImmediate(
        QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 100; BEGIN WHILE (K < 20000) DO BEGIN "
                       "INSERT INTO ISLEM VALUES (:K, 'Müşteri ' || :K, 'Not ' || :K); K = K + 1; END END"));
    ServiceManager services(QString(), QStringLiteral("SYSDBA"), QString::fromLatin1(TestDatabase::kPassword));
    const QString whole = db.folder() + QStringLiteral("/WHOLE.FBK");
    services.backup(db.path(), whole, {});
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    for (const int percent : {10, 50, 90, 99}) {
        SCOPED_TRACE(percent);
        const QString cut = db.folder() + QStringLiteral("/CUT%1.FBK").arg(percent);
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() * percent / 100));
        out.close();
        for (const bool verbose : {true, false}) {
            zv::fb::RestoreOptions options;
            options.replace = true;
            options.verbose = verbose;
            const QString restored = db.folder() + QStringLiteral("/CUT%1.FDB").arg(percent);
            try {
                services.restore(cut, restored, {}, options);
                ADD_FAILURE() << "a backup cut at " << percent << "% restored; verbose " << verbose;
            } catch (const Error& error) {
                EXPECT_EQ(error.context(), QStringLiteral("restore ") + restored);
                EXPECT_FALSE(error.text().isEmpty());
            }
        }
    }
}

TEST(FbServices, ServerRouteAttachesAndBacksUp)
{
    const auto server = zv::test::fbServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER and ZELVANOR_FB_PASSWORD are not set";

    // The server process opens the file itself, so the folder must be open to it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    zv::test::openFolderToServer(dir.path());
    zv::fb::ConnectParams params;
    params.database = server->databaseAt(dir.filePath(QStringLiteral("SERVER.FDB")));
    params.password = server->password;
    Attachment attachment;
    attachment.create(params);
    fillTable(attachment);
    EXPECT_EQ(rows(attachment).size(), 50);
    EXPECT_TRUE(attachment.serverVersion().startsWith(QStringLiteral("3.")));

    const QString file = dir.filePath(QStringLiteral("SERVER.FDB"));
    ServiceManager services(server->server, QStringLiteral("SYSDBA"), server->password);
    QStringList lines;
    services.backup(file, dir.filePath(QStringLiteral("SERVER.FBK")), [&](const QString& line) { lines << line; });
    EXPECT_FALSE(lines.isEmpty());
    const QStringList original = rows(attachment);
    attachment.dropDatabase();
    EXPECT_FALSE(QFile::exists(file));

    // The server restores the backup it made, telling its progress line by line.
    const QString restoredFile = dir.filePath(QStringLiteral("RESTORED.FDB"));
    QStringList restoreLines;
    services.restore(dir.filePath(QStringLiteral("SERVER.FBK")), restoredFile,
                     [&](const QString& line) { restoreLines << line; });
    EXPECT_GT(restoreLines.size(), 5);
    {
        zv::fb::ConnectParams restoredParams = params;
        restoredParams.database = server->databaseAt(restoredFile);
        Attachment restored(restoredParams);
        EXPECT_EQ(rows(restored), original);
        restored.dropDatabase();
    }

    zv::fb::ConnectParams wrong = params;
    wrong.password = server->password + QStringLiteral("x");
    try {
        Attachment refused(wrong);
        FAIL() << "a wrong password was accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.hasCode(isc_login)) << error.what();
    }
}
