#include "platform/fb/sqllexer.h"

#include <QRegularExpression>

namespace zv::fb::sqllexer {

namespace {

QChar at(const QString& sql, qsizetype pos)
{
    return pos < sql.size() ? sql.at(pos) : QChar();
}

// Moves pos past the next occurrence of closing; Unterminated when there is none.
Skip skipTo(const QString& sql, qsizetype& pos, const QString& closing, qsizetype from)
{
    const qsizetype end = sql.indexOf(closing, from);
    if (end < 0) {
        pos = sql.size();
        return Skip::Unterminated;
    }
    pos = end + closing.size();
    return Skip::Done;
}

QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

bool startsAlternateLiteral(const QString& sql, qsizetype pos)
{
    const QChar ch = sql.at(pos);
    return (ch == QLatin1Char('q') || ch == QLatin1Char('Q')) && at(sql, pos + 1) == QLatin1Char('\'')
        && pos + 2 < sql.size() && (pos == 0 || !isNameChar(sql.at(pos - 1)));
}

} // namespace

bool isNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$');
}

bool isPlainIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return identifier.match(text).hasMatch();
}

bool isCommentStart(const QString& sql, qsizetype pos)
{
    const QChar ch = at(sql, pos);
    const QChar next = at(sql, pos + 1);
    return (ch == QLatin1Char('-') && next == QLatin1Char('-')) || (ch == QLatin1Char('/') && next == QLatin1Char('*'));
}

Skip skipQuotedOrComment(const QString& sql, qsizetype& pos)
{
    const QChar ch = at(sql, pos);
    const QChar next = at(sql, pos + 1);
    if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), pos);
        pos = end < 0 ? sql.size() : end + 1;
        return Skip::Done;
    }
    if (ch == QLatin1Char('/') && next == QLatin1Char('*'))
        return skipTo(sql, pos, QStringLiteral("*/"), pos + 2);
    // A doubled quote inside a literal ends one literal and starts the next at
    // once, which skips the same text.
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
        return skipTo(sql, pos, QString(ch), pos + 1);
    if (pos < sql.size() && startsAlternateLiteral(sql, pos)) {
        const QString closing = QString(closingDelimiter(sql.at(pos + 2))) + QLatin1Char('\'');
        return skipTo(sql, pos, closing, pos + 3);
    }
    return Skip::None;
}

QString doubledQuotes(QStringView text)
{
    return text.toString().replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString stringLiteral(QStringView text)
{
    return QLatin1Char('\'') + doubledQuotes(text) + QLatin1Char('\'');
}

QString likeEscaped(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar sign : text) {
        if (sign == u'\\' || sign == u'%' || sign == u'_')
            escaped += u'\\';
        escaped += sign;
    }
    return escaped;
}

QString likeEscapeClause()
{
    return QStringLiteral(" ESCAPE '\\'");
}

QString withoutComments(const QString& sql)
{
    QString words;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        if (isCommentStart(sql, pos)) {
            skipQuotedOrComment(sql, pos);
            words += QLatin1Char(' ');
            continue;
        }
        words += sql.at(pos++);
    }
    return words.simplified();
}

namespace {

constexpr qsizetype kSummaryLength = 120;

// The position of the first FROM outside literals, comments and parentheses; -1 when none.
qsizetype topLevelFrom(const QString& sql)
{
    int depth = 0;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        if (skipQuotedOrComment(sql, pos) != Skip::None)
            continue;
        const QChar ch = sql.at(pos);
        if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (pos == 0 || !isNameChar(sql.at(pos - 1)))
                 && QStringView(sql).mid(pos, 4).compare(u"FROM", Qt::CaseInsensitive) == 0
                 && !isNameChar(at(sql, pos + 4)))
            return pos;
        ++pos;
    }
    return -1;
}

QString firstLine(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    return trimmed.left(trimmed.indexOf(QLatin1Char('\n'))).trimmed().left(kSummaryLength);
}

} // namespace

QString summary(const QString& sql)
{
    static const QString name = QStringLiteral("(\"[^\"]+\"|[\\w$]+)");
    static const QRegularExpression verbAndTable(
        QStringLiteral("^(INSERT INTO|UPDATE OR INSERT INTO|MERGE INTO|UPDATE|DELETE FROM|EXECUTE PROCEDURE) ") + name,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(QStringLiteral("^FROM ") + name, QRegularExpression::CaseInsensitiveOption);
    const QString words = withoutComments(sql);
    if (const QRegularExpressionMatch match = verbAndTable.match(words); match.hasMatch())
        return match.captured(1).toUpper() + QLatin1Char(' ') + match.captured(2);
    if (select.match(words).hasMatch()) {
        const qsizetype from = topLevelFrom(words);
        if (const QRegularExpressionMatch match = table.match(words.mid(qMax<qsizetype>(from, 0)));
            from >= 0 && match.hasMatch())
            return QStringLiteral("SELECT FROM ") + match.captured(1);
    }
    return firstLine(sql);
}

} // namespace zv::fb::sqllexer
