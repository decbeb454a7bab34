#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Reading a date the user typed into a date box as one whole: the day, the
// month and the year come together, so no part is fitted to another before
// all of them are there.
namespace zv::typeddate {

// The date a typed text stands for, or nothing when it names no day of the
// calendar. The text holds the day, then the month, then the year, parted by
// any punctuation ("1.2.2026", "01/02/26") or as digits alone ("ddMMyyyy",
// "ddMMyy"); the parts left out at the end are the base date's ("14" over
// 30.04.2025 is 14.04.2025, "14.12" is 14.12.2025). A two-digit year falls in
// the hundred years around the base: at most 49 years ahead, else back (in
// 2026, "25" is 2025 and "80" is 1980). Nothing is clamped: "31.04.2025", or
// "31" over 30.04.2025, gives nothing, never the 30th.
std::optional<QDate> parse(const QString& typed, const QDate& base = QDate::currentDate());

} // namespace zv::typeddate
