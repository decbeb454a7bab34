#include "library/controls/typeddate.h"

#include <QStringList>

namespace zv::typeddate {
namespace {

struct Parts
{
    QString day;
    QString month;
    QString year;
};

// The day, month and year texts as typed (the ones left out empty), or nothing
// when the text has another shape.
std::optional<Parts> split(const QString& typed)
{
    QStringList parts{QString()};
    for (const QChar c : typed.trimmed()) {
        if (c.isDigit())
            parts.last() += c;
        else if (c.isPunct() || c.isSpace())
            parts << QString();
        else
            return std::nullopt;
    }
    if (parts.size() > 3)
        return std::nullopt;
    if (parts.size() == 1) {
        // Digits alone fill the day and the month two by two, then the year.
        const QString digits = parts.first();
        return Parts{digits.left(2), digits.mid(2, 2), digits.mid(4)};
    }
    parts.resize(3);
    return Parts{parts[0], parts[1], parts[2]};
}

int fullYear(int shortYear, const QDate& base)
{
    const int latest = base.year() + 49;
    int year = latest - (latest % 100) + shortYear;
    if (year > latest)
        year -= 100;
    return year;
}

} // namespace

std::optional<QDate> parse(const QString& typed, const QDate& base)
{
    const std::optional<Parts> parts = split(typed);
    if (!parts || parts->day.isEmpty())
        return std::nullopt;
    const auto oneOrTwo = [](const QString& s) { return s.size() == 1 || s.size() == 2; };
    const bool monthTyped = !parts->month.isEmpty();
    const qsizetype yearDigits = parts->year.size();
    if (!oneOrTwo(parts->day) || (monthTyped && !oneOrTwo(parts->month)) || (!monthTyped && yearDigits > 0)
        || (yearDigits != 0 && yearDigits != 2 && yearDigits != 4))
        return std::nullopt;
    const int month = monthTyped ? parts->month.toInt() : base.month();
    int year = yearDigits == 0 ? base.year() : parts->year.toInt();
    if (yearDigits == 2)
        year = fullYear(year, base);
    const QDate date(year, month, parts->day.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace zv::typeddate
