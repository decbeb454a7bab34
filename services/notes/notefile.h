#pragma once

#include "platform/text/namevaluelines.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// Note files: one plain text file of name=value lines per note (code page 1254,
// CR LF), named after the moment it was made, in the notes folder.
namespace zv::notes {

// A note file that could not be read or written; what() names the file.
class NoteFileError : public std::runtime_error
{
public:
    explicit NoteFileError(const QString& message);
};

// The name=value lines of one note file. Names are found without regard to
// case, the first line of a name wins; setting a value changes that line or
// appends one, and every other line stays as it was.
class NoteFile
{
public:
    NoteFile() = default;
    // Reads the file; throws NoteFileError when it cannot be read.
    static NoteFile load(const QString& fileName);

    std::optional<QString> value(const QString& name) const;
    QString value(const QString& name, const QString& fallback) const;
    void setValue(const QString& name, const QString& value);
    const QStringList& lines() const { return m_values.lines(); }

    // Writes every line with CR LF, replacing the file only once the new one is
    // complete; creates the folder when missing. Throws NoteFileError.
    void save(const QString& fileName) const;

private:
    text::NameValueLines m_values;
};

// The values of a note as its file holds them, with the defaults of a missing
// or unreadable value.
struct NoteValues
{
    int top = 0;                          // D_UST
    int left = 0;                         // D_SOL
    double date = 0;                      // D_TARIH, the day count of the date
    QString hour = QStringLiteral("8");   // D_SAAT1
    QString minute = QStringLiteral("0"); // D_SAAT2
    bool alarm = true;                    // D_ALARM
    QString text;                         // D_NOT, line breaks decoded
    bool shown = true;                    // D_GOSTER
};
NoteValues readNote(const NoteFile& file);

// Key names of a note file.
inline const QString kUst = QStringLiteral("D_UST");
inline const QString kSol = QStringLiteral("D_SOL");
inline const QString kTarih = QStringLiteral("D_TARIH");
inline const QString kSaat1 = QStringLiteral("D_SAAT1");
inline const QString kSaat2 = QStringLiteral("D_SAAT2");
inline const QString kAlarm = QStringLiteral("D_ALARM");
inline const QString kNot = QStringLiteral("D_NOT");
inline const QString kGoster = QStringLiteral("D_GOSTER");

// Booleans: "-1", "0", "True" and "False" are read (and any other integer,
// non-zero being true); anything else gives the fallback.
bool readBoolean(const QString& text, bool fallback);
// The two ways they are written: "-1"/"0" and "True"/"False".
inline QString numericBoolean(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}
inline QString textBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Line breaks of a note text: CR LF, then a lone CR, then a lone LF become
// "^M"; decoding turns every "^M" into CR LF.
QString EncodeLineBreak(const QString& text);
QString DecodeLineBreak(const QString& text);

// Date values: days since 30 December 1899, the fraction being the time of day.
double dateValue(const QDate& date);
QDate dateOfValue(double value);
// A date value as decimal text: whole days without decimals, a fraction with a
// comma. Reading accepts a comma or a point.
QString formatDateValue(double value);
std::optional<double> parseDateValue(const QString& text);

// The name of a new note file for the moment: year, month, day, "_", hour,
// minute, second, millisecond, "_", a random number below 10000 and ".INI"; all
// but the year with at least two digits.
QString NotDosyaAdi(const QDateTime& moment, int random);

// Reserves a new note file in the folder (`notDizini` followed by the name, so
// the folder ends with a path delimiter): the folder is created when missing and
// the file created empty, never taking a name that exists already. Answers its
// full path; throws NoteFileError when no file can be made. Names come from
// `adUret`, by default NotDosyaAdi of the clock with a fresh random number.
using NotAdiUretici = std::function<QString()>;
QString yeniNotDosyasi(const QString& notDizini, const NotAdiUretici& adUret = {});

} // namespace zv::notes
