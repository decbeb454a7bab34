#include "library/filters/filtrekodu.h"

#include "platform/fb/sqllexer.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace zv::filters {
namespace {

struct Pattern
{
    const char* text;    // markers v1 to v5
    const char* integer; // field, then value
};

const std::array<Pattern, 12> kPatterns{{
    {"v1=v3'v2'v4", "%1=%2"},
    {"v1<v3'v2'v4", "%1<%2"},
    {"v1>v3'v2'v4", "%1>%2"},
    {"v1<>v3'v2'v4", "%1<>%2"},
    {"v1<=v3'v2'v4", "%1<=%2"},
    {"v1>=v3'v2'v4", "%1>=%2"},
    {"v1 STARTING WITH v3'v2'v4", "%1 LIKE %2"},
    {"(v1 NOT STARTING WITH v3'v2'v4 OR v1 IS NULL)", "%1 NOT LIKE %2"},
    {"v1 LIKE v3'%v2%'v4v5", "%1 LIKE %2"},
    {"(v1 NOT LIKE v3'%v2%'v4v5 OR v1 IS NULL)", "%1 NOT LIKE %2"},
    {"v1 IS NULL", "%1 IS NULL"},
    {"v1 IS NOT NULL", "%1 IS NOT NULL"},
}};

// The separated parts of a text that are not blank, as typed.
QStringList valueParts(QString text, QChar separator)
{
    QStringList parts;
    while (!text.isEmpty()) {
        const qsizetype at = text.indexOf(separator);
        const QString part = at < 0 ? text : text.left(at);
        text = at < 0 ? QString() : text.mid(at + 1);
        if (!part.trimmed().isEmpty())
            parts.append(part);
    }
    return parts;
}

// Replaces the markers v1 to v5 of a pattern in one pass, so that nothing a
// value brings in is taken for a marker.
QString fillMarkers(const QString& pattern, const std::array<QString, 5>& values)
{
    QString result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('v') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1')
            && pattern[i + 1] <= QLatin1Char('5')) {
            result += values[std::size_t(pattern[i + 1].unicode() - '1')];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

bool isPlainNumber(const QString& part)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
    return number.match(part).hasMatch();
}

QString integerCondition(const QString& field, const QString& part, TFilterType type)
{
    QString value;
    switch (type) {
    case ftLike1:
    case ftNotLike1:
        value = fb::sqllexer::stringLiteral(fb::sqllexer::likeEscaped(part) + QLatin1Char('%'))
            + fb::sqllexer::likeEscapeClause();
        break;
    case ftLike2:
    case ftNotLike2:
        value = fb::sqllexer::stringLiteral(QLatin1Char('%') + fb::sqllexer::likeEscaped(part) + QLatin1Char('%'))
            + fb::sqllexer::likeEscapeClause();
        break;
    default:
        value = isPlainNumber(part) ? part : fb::sqllexer::stringLiteral(part);
        break;
    }
    return QString::fromLatin1(kPatterns[std::size_t(type)].integer).arg(field, value);
}

QString textCondition(const QString& field, const QString& part, const QString& collation, TFilterType type,
                      TKVFSQLUpperType upper)
{
    const QString collate = collation.trimmed().isEmpty() ? QString() : QStringLiteral(" COLLATE ") + collation;
    const bool fieldSide = upper == sutVT || upper == sutVTSART;
    const bool valueSide = upper == sutSART || upper == sutVTSART;
    // Inside a "contains" pattern a typed "%" or "_" is found as typed;
    // "starts with" takes its text as it is anyway.
    const bool pattern = type == ftLike2 || type == ftNotLike2;
    const QString value = fb::sqllexer::doubledQuotes(pattern ? fb::sqllexer::likeEscaped(part) : part);
    return fillMarkers(QString::fromLatin1(kPatterns[std::size_t(type)].text),
                       {fieldSide ? QStringLiteral("UPPER(") + field + collate + QLatin1Char(')') : field, value,
                        valueSide ? QStringLiteral("UPPER(") : QString(),
                        valueSide ? QLatin1Char(' ') + collate + QLatin1Char(')') : QString(),
                        pattern ? fb::sqllexer::likeEscapeClause() : QString()});
}

} // namespace

QString FiltreKoduOlustur(const QString& field, const QString& text, QChar separator, const QString& collation,
                          TFieldType fieldType, TFilterType filterType, TKVFSQLUpperType upperType)
{
    if (field.trimmed().isEmpty())
        return {};
    if (filterType == ftIsNull || filterType == ftIsNotNull)
        return QStringLiteral(" AND ")
            + fillMarkers(QString::fromLatin1(kPatterns[std::size_t(filterType)].text), {field, {}, {}, {}, {}});
    const QStringList parts = valueParts(text, separator);
    if (parts.isEmpty())
        return {};
    const auto condition = [&](const QString& part) {
        return fieldType == ftInteger ? integerCondition(field, part, filterType)
                                      : textCondition(field, part, collation, filterType, upperType);
    };
    if (parts.size() == 1)
        return QStringLiteral(" AND ") + condition(parts.first());
    const bool negative = filterType == ftEsitDegil || filterType == ftNotLike1 || filterType == ftNotLike2;
    const QString joiner = negative ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    QString code = QStringLiteral(" AND (") + condition(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        code += joiner + condition(parts[i]);
    return code + QLatin1Char(')');
}

bool FiltreDegeriUygun(const QString& text, QChar separator, TFieldType fieldType, TFilterType filterType, int length)
{
    const bool benzer =
        filterType == ftLike1 || filterType == ftLike2 || filterType == ftNotLike1 || filterType == ftNotLike2;
    const bool sayi = fieldType == ftInteger && !benzer && filterType != ftIsNull && filterType != ftIsNotNull;
    const QStringList parts = valueParts(text, separator);
    return std::all_of(parts.cbegin(), parts.cend(), [&](const QString& part) {
        if (sayi) {
            bool sigar = false;
            part.trimmed().section(QLatin1Char('.'), 0, 0).toLongLong(&sigar);
            return isPlainNumber(part) && sigar;
        }
        return length <= 0 || part.size() <= length;
    });
}

QString dateOperator(TDateFilterType type)
{
    switch (type) {
    case dftEsit:
        return QStringLiteral("=");
    case dftKucuk:
        return QStringLiteral("<");
    case dftBuyuk:
        return QStringLiteral(">");
    case dftEsitDegil:
        return QStringLiteral("<>");
    case dftKucukEsit:
        return QStringLiteral("<=");
    case dftBuyukEsit:
        return QStringLiteral(">=");
    default:
        return {};
    }
}

QString filterDateText(const QDate& date)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1.%2.%3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year());
}

QString filterTimeText(double dayFraction)
{
    const qint64 seconds = std::llround(dayFraction * 86400.0) % 86400;
    return QStringLiteral("%1.%2.%3").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60);
}

} // namespace zv::filters
