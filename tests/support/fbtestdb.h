#pragma once

#include "platform/fb/attachment.h"
#include "platform/fb/transaction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A fresh Firebird database for a test: created with the embedded engine in a
// temporary folder (a copy of the empty one the build made first) (user SYSDBA, password "masterkey", default character
// set WIN1254, page size 4096), attached with lc_ctype WIN1254, and removed with the folder when the object goes.
// transaction() is a read_committed, rec_version, nowait transaction on it, started on first use.
//
//   zv::test::TestDatabase db;
//   db.execute("CREATE TABLE T (ID INTEGER)");
//   zv::fb::Statement insert(db.transaction(), "INSERT INTO T VALUES (:ID)");
namespace zv::test {

class TestDatabase
{
public:
    static constexpr const char* kPassword = "masterkey";

    explicit TestDatabase(const QString& fileName = QStringLiteral("DATA.FDB"));

    // A copy of a database that make() fills (DDL, scripts, rows; committed)
    // on a fresh TestDatabase once per build of the test program, kept under
    // name for the key (what make() builds from: a script's bytes), as
    // tests/support/filetemplate.h says; attached like a fresh one.
    //
    //   auto db = TestDatabase::fromTemplate(QStringLiteral("schema"), scriptBytes,
    //                                        [&](TestDatabase& fresh) { fresh.runScript(script); });
    static std::unique_ptr<TestDatabase> fromTemplate(const QString& name, const QByteArray& key,
                                                      const std::function<void(TestDatabase&)>& make,
                                                      const QString& fileName = QStringLiteral("DATA.FDB"));

    fb::Attachment& attachment() { return m_attachment; }
    fb::Transaction& transaction() { return m_transaction; }
    // The parameters the database was created and attached with.
    const fb::ConnectParams& params() const { return m_attachment.params(); }
    QString path() const { return m_path; }
    // The temporary folder, for further files of the test (backups, copies).
    QString folder() const { return m_dir.path(); }

    // Runs DDL or any statement in a transaction of its own and commits it.
    void execute(const QString& sql);
    // Runs a script (terminators, SET TERM) in transaction() and commits it.
    void runScript(const QString& script);

private:
    struct Copied
    {};
    // Attaches to the file the template put into the folder.
    TestDatabase(Copied, const QString& fileName, const QString& name, const QByteArray& key,
                 const std::function<void(TestDatabase&)>& make);

    QTemporaryDir m_dir;
    QString m_path;
    fb::Attachment m_attachment;
    fb::Transaction m_transaction;
};

// The Firebird server that client-mode tests may use, from ZELVANOR_FB_SERVER
// ("localhost/3050") and ZELVANOR_FB_PASSWORD; nothing when they are unset.
struct FbServer
{
    QString server;
    QString password;
    // "host/port:path" for a database file on that server.
    QString databaseAt(const QString& path) const { return server + QLatin1Char(':') + path; }
    // The port of "host/port".
    quint16 port() const { return quint16(server.section(QLatin1Char('/'), 1).toUInt()); }
};
std::optional<FbServer> fbServerFromEnvironment();

// Opens a folder to everyone, so that the server process, running as a user
// of its own, can create and read the databases and backups in it.
void openFolderToServer(const QString& path);

// The keys of the attachments to the database other than the one asked
// through (the engine's own left out), from MON$ATTACHMENTS.
QStringList otherAttachments(fb::Attachment& through);

// The keys of the attachments to the database, asked through one made for the
// question: empty when the database is free (for a restore, a maintenance).
QStringList attachmentsTo(const fb::ConnectParams& database);

} // namespace zv::test
