#pragma once

#include <ibase.h>

#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// Prepared SQL statements: parameters in, rows out, values as QVariant.
//
// Values: NULL is an invalid QVariant (a QVariant holding a null value binds as
// NULL too). SMALLINT and INTEGER give int, BIGINT qlonglong, FLOAT and DOUBLE
// double, NUMERIC and DECIMAL double (scaled), BOOLEAN bool; CHAR and VARCHAR
// give QString decoded from the connection character set, CHAR with the blanks
// that pad it, as the engine returns them; DATE gives QDate, TIME QTime (to the
// millisecond), TIMESTAMP QDateTime (local time, no zone conversion); a text
// BLOB gives QString, any other BLOB QByteArray.
// Binding converts the other way: a text parameter takes any value as text (a
// QByteArray as raw bytes), a numeric parameter takes numbers or a QString that
// parses as one ("12.5" or "12,5"), a date or time parameter takes QDate, QTime,
// QDateTime or a QString that the engine reads as a date literal, a BLOB
// parameter writes a new blob from a QString or QByteArray.
namespace zv::fb {

class Error;
class Transaction;

struct Column
{
    QString name;      // the column's name as the query returns it (its alias)
    QString fieldName; // the field of origin (sqlname), empty for expressions
    QString relation;  // the table of origin, empty for expressions
    QString alias;     // the alias (same as name)
    int sqlType = 0;   // SQL_TEXT, SQL_VARYING, SQL_LONG, ... without the null bit
    int subType = 0;   // BLOB sub_type, or the character set of a text column
    int scale = 0;     // negative for NUMERIC and DECIMAL
    int length = 0;    // bytes of the value in the message
    bool nullable = false;
};

// How prepare() treats ":NAME" in the text.
enum class ParamStyle {
    // ":NAME" outside string literals, quoted names and comments becomes a "?"
    // parameter called NAME. Statements with a PSQL body (EXECUTE BLOCK, CREATE
    // or ALTER PROCEDURE, TRIGGER, FUNCTION, PACKAGE) are left as they are, since
    // ":NAME" there refers to the body's own variables.
    Named,
    // The text goes to the engine unchanged; only "?" parameters exist.
    Positional,
};

// One prepared statement (isc_stmt_handle) in a Transaction. Move-only; the
// handle is freed in the destructor. Prepare once, execute many times: execute()
// never prepares again. Rows of a SELECT are fetched one at a time as fetch() asks.
class Statement
{
public:
    explicit Statement(Transaction& transaction);
    Statement(Transaction& transaction, const QString& sql, ParamStyle style = ParamStyle::Named);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares sql (starting the transaction when needed). Positional "?" and
    // named ":NAME" parameters may be mixed; a name may come several times.
    // Earlier parameter values are cleared. Throws Error (context "prepare").
    // Every Error of a statement names the statement (Error::statement()).
    void prepare(const QString& sql, ParamStyle style = ParamStyle::Named);
    bool prepared() const;
    // The text as given to prepare() and as sent to the engine.
    const QString& sql() const { return m_sql; }
    const QString& preparedSql() const { return m_preparedSql; }

    // Parameters in order of their markers; a positional one has an empty name.
    int paramCount() const;
    QStringList paramNames() const;
    // Values stay set until they are changed or the statement is prepared again.
    void setParam(int index, const QVariant& value);
    // Sets every occurrence of the name (compared without regard to case);
    // throws Error when the statement has no parameter of that name.
    void setParam(const QString& name, const QVariant& value);
    bool hasParam(const QString& name) const;
    const QVariant& param(int index) const;
    void clearParams();

    // Runs the statement with the current values. A SELECT opens its cursor
    // (closing a cursor left open before); EXECUTE PROCEDURE and statements with
    // RETURNING give their one row to fetch(). Throws Error (context "execute").
    void execute();
    // Moves to the next row; false at the end, and the cursor is then closed.
    bool fetch();
    // Closes the cursor, keeping the statement prepared.
    void close();
    bool cursorOpen() const;

    int columnCount() const;
    const std::vector<Column>& columns() const;
    // Index of the column with that name (without regard to case), -1 when none.
    int columnIndex(const QString& name) const;
    // The current row's values; a BLOB is read when its value is asked for.
    QVariant value(int column);
    QVariant value(const QString& name);
    bool isNull(int column) const;
    // The stored bytes of a CHAR or VARCHAR column of the current row, in the
    // connection's character set (UTF-8 when textIsUtf8()), as the message
    // buffer holds them until the next fetch; empty for NULL or another type.
    QByteArrayView textBytes(int column) const;
    bool textIsUtf8() const;

    // isc_info_sql_stmt_select, ..._insert, ..._ddl, ... (see ibase.h).
    int statementType() const;
    bool isSelect() const;
    // Rows inserted, updated or deleted by the last execute().
    long long rowsAffected();
    // The engine's plan of the prepared statement ("PLAN (T INDEX (...))"),
    // empty when it has none.
    QString plan();

    Transaction& transaction() { return *m_transaction; }
    // False once the attachment was detached and attached again after the
    // prepare: the handle belongs to the old connection and must be prepared anew.
    bool onCurrentConnection() const;

private:
    // Takes the open cursor off the transaction's count (the engine closes or
    // drops it with the next call on the handle).
    void forgetCursor() noexcept;
    // Throws the error naming this statement, unless it names one already.
    [[noreturn]] void rethrowNamed(const Error& error) const;

    struct Impl;
    Transaction* m_transaction;
    std::unique_ptr<Impl> m_impl;
    QString m_sql;
    QString m_preparedSql;
    quint64 m_connectionId = 0;
};

// Splits out the named parameters of sql: the text with every ":NAME" turned
// into "?", and one entry per "?" in order (the name, or empty for a "?" that
// was there already). Exposed for the data layer and for tests.
struct ParsedSql
{
    QString sql;
    QStringList params;
};
ParsedSql parseNamedParams(const QString& sql);

} // namespace zv::fb
