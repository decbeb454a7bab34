#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <memory>

// A connection to one Firebird database through the client library.
namespace zv::fb {

struct ConnectParams
{
    // A plain path opens the file with the embedded engine; "host:path" or
    // "host/port:path" goes through the Firebird server on that host.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    // Connection character set: every text value travels in it. WIN1254 and
    // UTF8 are decoded into QString; any other set is treated as code page 1254.
    QString lcCtype = QStringLiteral("WIN1254");
    QString role;

    bool operator==(const ConnectParams&) const = default;
};

// The version text of the client library, e.g. "LI-V6.3.11.33637 Firebird 3.0".
QString clientVersion();

// One attachment (isc_db_handle). Move-only; the destructor detaches and never
// throws. Transactions and statements refer to the Attachment by address, so an
// Attachment must stay in place while they exist.
class Attachment
{
public:
    Attachment() = default;
    explicit Attachment(const ConnectParams& params) { attach(params); }
    ~Attachment();
    Attachment(Attachment&& other) noexcept;
    Attachment& operator=(Attachment&& other) noexcept;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Attaches with user, password, lc_ctype and role. Throws Error (context
    // "attach <database>"); attaching an attachment that is connected throws too.
    void attach(const ConnectParams& params);
    // Detaches; does nothing when not connected. Throws, and stays connected,
    // while a transaction of this attachment is active: the caller commits or
    // rolls back first (the engine would refuse and shut the connection down).
    void detach();
    bool connected() const { return m_handle != 0; }
    // A number that differs for every attach in the process: statements prepared
    // on an earlier connection of this object know they are stale.
    quint64 connectionId() const { return m_connectionId; }

    // Creates a database file (CREATE DATABASE with USER, PASSWORD, PAGE_SIZE and
    // DEFAULT CHARACTER SET) and leaves nothing attached. Fails when the file exists.
    static void createDatabase(const ConnectParams& params, int pageSize = 4096,
                               const QString& defaultCharset = QStringLiteral("WIN1254"));
    // Creates the database and attaches this object to it with params.
    void create(const ConnectParams& params, int pageSize = 4096,
                const QString& defaultCharset = QStringLiteral("WIN1254"));
    // Drops the attached database (the file is deleted); afterwards not connected.
    void dropDatabase();

    isc_db_handle* handle() { return &m_handle; }
    const ConnectParams& params() const { return m_params; }

    // The engine's version, e.g. "3.0.11" (RDB$GET_CONTEXT('SYSTEM','ENGINE_VERSION')).
    QString serverVersion();
    // Runs one statement without parameters or result in a transaction of its own
    // and commits it; on failure the transaction is rolled back and Error thrown.
    void executeImmediate(const QString& sql);

    // Text in the connection character set, both ways.
    QString decode(const QByteArray& bytes) const;
    // Whether texts travel as UTF-8 (else as Windows-1254).
    bool isUtf8() const { return m_utf8; }
    QByteArray encode(const QString& text) const;

    // Transactions of this attachment that are active now.
    int activeTransactions() const { return *m_activeTransactions; }

private:
    friend class Transaction;

    isc_db_handle m_handle = 0;
    quint64 m_connectionId = 0;
    // Shared with the transactions, which may outlive the attachment.
    std::shared_ptr<int> m_activeTransactions = std::make_shared<int>(0);
    ConnectParams m_params;
    bool m_utf8 = false;
};

} // namespace zv::fb
