#include "platform/fb/script.h"

#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QRegularExpression>

namespace zv::fb {

namespace {

QString lineContext(int line)
{
    return QStringLiteral("script line %1").arg(line);
}

// Reads a script statement by statement, following the terminator as SET TERM changes it.
class Splitter
{
public:
    explicit Splitter(const QString& script)
        : m_script(script)
    {}

    std::vector<ScriptStatement> run()
    {
        while (m_pos < m_script.size()) {
            if (m_script.mid(m_pos, m_terminator.size()) == m_terminator) {
                finish();
                m_pos += m_terminator.size();
                continue;
            }
            const QChar ch = m_script.at(m_pos);
            if (m_start < 0 && ch.isSpace()) {
                advance(m_pos + 1);
                continue;
            }
            if (m_start < 0 && !sqllexer::isCommentStart(m_script, m_pos)) {
                m_start = m_pos;
                m_startLine = m_line;
            }
            qsizetype end = m_pos;
            const sqllexer::Skip skip = sqllexer::skipQuotedOrComment(m_script, end);
            if (skip == sqllexer::Skip::Unterminated)
                throw Error(lineContext(m_line), QStringLiteral("a string, quoted name or comment is not closed"));
            advance(skip == sqllexer::Skip::None ? m_pos + 1 : end);
        }
        finish();
        return std::move(m_statements);
    }

private:
    void advance(qsizetype to)
    {
        m_line += static_cast<int>(QStringView(m_script).mid(m_pos, to - m_pos).count(QLatin1Char('\n')));
        m_pos = to;
    }

    void finish()
    {
        if (m_start < 0)
            return;
        const QString sql = m_script.mid(m_start, m_pos - m_start).trimmed();
        m_start = -1;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = setTerm.match(sqllexer::withoutComments(sql));
        if (match.hasMatch())
            m_terminator = match.captured(1);
        else
            m_statements.push_back({sql, m_startLine});
    }

    const QString& m_script;
    QString m_terminator = QStringLiteral(";");
    qsizetype m_pos = 0;
    int m_line = 1;
    qsizetype m_start = -1;
    int m_startLine = 0;
    std::vector<ScriptStatement> m_statements;
};

bool startsWith(const QString& keywords, const char* words)
{
    const QString head = QString::fromLatin1(words);
    return keywords == head || keywords.startsWith(head + QLatin1Char(' '));
}

} // namespace

ScriptRunner::ScriptRunner(Attachment& attachment, Transaction& transaction, ScriptOptions options)
    : m_attachment(attachment)
    , m_transaction(transaction)
    , m_options(options)
{}

std::vector<ScriptStatement> ScriptRunner::split(const QString& script)
{
    return Splitter(script).run();
}

void ScriptRunner::run(const QString& script)
{
    if (&m_transaction.attachment() != &m_attachment)
        throw Error(QStringLiteral("script"), QStringLiteral("the transaction belongs to another attachment"));
    for (const ScriptStatement& statement : split(script)) {
        try {
            runStatement(statement);
        } catch (const Error& error) {
            throw error.withContext(lineContext(statement.line) + QStringLiteral(": ") + statement.sql);
        }
    }
}

void ScriptRunner::runStatement(const ScriptStatement& statement)
{
    const QString keywords = sqllexer::withoutComments(statement.sql).toUpper();
    if (keywords == QLatin1String("COMMIT") || keywords == QLatin1String("COMMIT WORK")) {
        m_transaction.commit();
        m_uncommittedDdl = false;
        return;
    }
    if (keywords == QLatin1String("ROLLBACK") || keywords == QLatin1String("ROLLBACK WORK")) {
        m_transaction.rollback();
        m_uncommittedDdl = false;
        return;
    }
    if (startsWith(keywords, "SET SQL DIALECT") || startsWith(keywords, "SET NAMES"))
        return;
    if (startsWith(keywords, "CREATE DATABASE") || startsWith(keywords, "CREATE SCHEMA")
        || startsWith(keywords, "CONNECT"))
        throw Error(QString(),
                    QStringLiteral("a script cannot create or connect to a database; "
                                   "create the database first and run the script on it"));

    Statement sql(m_transaction);
    try {
        sql.prepare(statement.sql, ParamStyle::Positional);
    } catch (const Error&) {
        if (!m_uncommittedDdl)
            throw;
        // The engine creates tables when their transaction commits, and data
        // statements see them only then: commit the DDL and prepare again.
        m_transaction.commitRetaining();
        m_uncommittedDdl = false;
        sql.prepare(statement.sql, ParamStyle::Positional);
    }
    const bool ddl = sql.statementType() == isc_info_sql_stmt_ddl;
    sql.execute();
    sql.close();
    if (!ddl)
        return;
    if (m_options.autoDdlCommit)
        m_transaction.commit();
    else
        m_uncommittedDdl = true;
}

void runScript(Attachment& attachment, Transaction& transaction, const QString& script, ScriptOptions options)
{
    ScriptRunner(attachment, transaction, options).run(script);
}

} // namespace zv::fb
