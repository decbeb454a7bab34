#pragma once

#include <QString>

#include <vector>

// Running SQL scripts: statements separated by a terminator, as isql reads them.
namespace zv::fb {

class Attachment;
class Transaction;

struct ScriptStatement
{
    QString sql;  // the statement without its terminator, comments kept inside
    int line = 0; // 1-based line of the statement's first character
};

struct ScriptOptions
{
    // Commit after every DDL statement. When off, the script runs in the one
    // transaction and the caller decides about the final commit. DDL statements
    // may then follow each other uncommitted (an index, a view or a procedure on
    // a table created just before works), but the engine lets data statements
    // use a new table only once it is committed: when a statement that follows
    // uncommitted DDL cannot be prepared, the runner commits retaining and
    // prepares it once more.
    bool autoDdlCommit = true;
};

// Splits and runs scripts. Statements end at the terminator (";" at first);
// "SET TERM x" followed by the current terminator changes it (for procedure and
// trigger bodies). "COMMIT [WORK]" and "ROLLBACK [WORK]" act on the transaction,
// "SET SQL DIALECT" and "SET NAMES" are skipped, "CREATE DATABASE" and "CONNECT"
// are refused. Comments (-- and /* */) and blank statements are skipped; string
// literals and quoted names may hold the terminator.
class ScriptRunner
{
public:
    ScriptRunner(Attachment& attachment, Transaction& transaction, ScriptOptions options = {});

    // The statements of a script. Throws Error when a string, quoted name or
    // comment is not closed, naming the line where it began. Text after the
    // last terminator counts as a last statement.
    static std::vector<ScriptStatement> split(const QString& script);

    // Runs every statement of the script in the transaction. On failure throws
    // the engine's Error with the context "script line N: <statement>"; what ran
    // before stays in the transaction as it is (committed or not).
    void run(const QString& script);

private:
    void runStatement(const ScriptStatement& statement);

    Attachment& m_attachment;
    Transaction& m_transaction;
    ScriptOptions m_options;
    bool m_uncommittedDdl = false;
};

// Convenience: ScriptRunner(attachment, transaction, options).run(script).
void runScript(Attachment& attachment, Transaction& transaction, const QString& script, ScriptOptions options = {});

} // namespace zv::fb
