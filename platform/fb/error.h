#pragma once

#include <ibase.h>

#include <QString>

#include <stdexcept>
#include <vector>

// Failures of the Firebird client layer. Every call into the client library that
// reports an error through its status vector becomes one zv::fb::Error; callers
// tell errors apart by the engine's codes (gdsCode(), hasCode(), sqlCode()),
// never by the message text, which depends on the server's message file.
// An error says where it happened: the operation (context()) and, for an error
// of a statement, what the statement does (statement(): "INSERT INTO HESAP").
// what() gives "<operation>: <text>", and the statement on a line of its own.
namespace zv::fb {

class Error : public std::runtime_error
{
public:
    // An error found by this layer itself (misuse, an unknown parameter name, a
    // script that cannot be split): it carries no engine codes.
    Error(const QString& context, const QString& text);
    // An error reported by the engine: codes are the isc_arg_gds codes in order.
    Error(const QString& context, const QString& text, std::vector<long> codes, int sqlCode);

    // Reads the status vector of a failed call: its codes, SQL code and the text
    // that fb_interpret gives for it (one line per message, joined with "\n").
    static Error fromStatus(const ISC_STATUS* status, const QString& context);

    // The isc_arg_gds codes of the status vector, in order (warnings excluded).
    const std::vector<long>& codes() const { return m_codes; }
    // The first code; 0 for an error of this layer.
    long gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    bool hasCode(long code) const;
    // The SQL code derived from the status vector (isc_sqlcode), 0 when none.
    int sqlCode() const { return m_sqlCode; }
    // The operating system's error number the engine reported with the error
    // (isc_arg_unix, e.g. ENOSPC for a full disk); 0 when none.
    int osError() const { return m_osError; }
    // The engine's message text.
    const QString& text() const { return m_text; }
    // The operation that failed, e.g. "attach /data/DATA.FDB", "prepare", "backup".
    const QString& context() const { return m_context; }
    // The statement the operation ran, summed up as its verb and table or its
    // first line; empty for an error outside a statement.
    const QString& statement() const { return m_statement; }
    // "<operation>: <text>" without the statement: what a user may be shown.
    QString message() const;

    // The same error with another operation named (what() follows).
    Error withContext(const QString& context) const;
    // The same error naming the statement it happened in (what() follows).
    Error withStatement(const QString& statement) const;

private:
    Error(const Error& from, const QString& context, const QString& statement);

    QString m_context;
    QString m_statement;
    QString m_text;
    std::vector<long> m_codes;
    int m_sqlCode = 0;
    int m_osError = 0;
};

// Throws Error::fromStatus(status, context) when status holds an error.
void check(const ISC_STATUS* status, const QString& context);

// True when the status vector reports an error (not only warnings).
bool failed(const ISC_STATUS* status);

} // namespace zv::fb
