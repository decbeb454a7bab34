#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <vector>

// INI files in their classic form: "[Section]" lines, "Name=Value" lines below
// them, anything else (comments, blank lines) kept as it stands. Values are code
// page 1254 bytes; readString and writeString convert them to and from QString.
namespace zv::ini {

// A file that cannot be read or written, or a name or value that an INI line
// cannot carry. what() names the file and the reason.
class IniError : public std::runtime_error
{
public:
    IniError(const QString& fileName, const QString& reason);
    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// A value as it stands in a file with blanks and control characters trimmed at
// both ends, and then as the reader gives it back: with a matching pair of
// enclosing double or single quotes removed as well.
QByteArray trimmedValue(QByteArrayView raw);
QByteArray classicValue(QByteArrayView raw);

// One INI file held in memory. The constructor reads it (a missing file is an
// empty one); writes change the memory only, until save() writes the whole file.
//
// Look-up: section and key names are compared without regard to case, and the
// first match wins: a key is looked for only in the first section of its name.
// Reading trims blanks and control characters at both ends of names and values,
// and a value enclosed in a matching pair of double or single quotes loses them.
//
// Saving keeps every line it did not change, in its order, and ends every line
// with CR LF. A changed key keeps its place; a new key goes after the last
// non-blank line of its section, a new section at the end of the file.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    // Reads the file again, dropping changes not saved. Throws IniError when the
    // file exists but cannot be read.
    void reload();
    // Writes the file atomically: the old file is replaced only once the new one
    // is complete, so a failed save leaves it as it was. Throws IniError.
    void save();

    QStringList sections() const;
    QStringList keys(QStringView section) const;
    bool sectionExists(QStringView section) const;
    bool valueExists(QStringView section, QStringView key) const;

    // The value read the classic way (trimmed, outer quotes removed).
    QByteArray readBytes(QStringView section, QStringView key, const QByteArray& fallback = {}) const;
    // The value exactly as it stands after the "=", untrimmed; nothing when the
    // key is missing.
    std::optional<QByteArray> rawBytes(QStringView section, QStringView key) const;
    QString readString(QStringView section, QStringView key, const QString& fallback = {}) const;
    // Decimal or "$"-hexadecimal text; fallback when missing or not an integer.
    int readInteger(QStringView section, QStringView key, int fallback) const;
    // An integer value other than 0 is true; fallback when not an integer.
    bool readBool(QStringView section, QStringView key, bool fallback) const;
    // A decimal fraction with "." or ","; fallback when missing or not a number.
    double readFloat(QStringView section, QStringView key, double fallback) const;

    // Writes the value as it stands. Throws IniError when a name or the value
    // holds a line break, a key name holds "=" or a section name holds "]".
    void writeBytes(QStringView section, QStringView key, const QByteArray& value);
    void writeString(QStringView section, QStringView key, const QString& value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value); // "1" or "0"
    void writeFloat(QStringView section, QStringView key, double value);

    // Removes the key (every line of that name in the section it is read from).
    void deleteKey(QStringView section, QStringView key);
    // Removes every section of that name with all its lines.
    void eraseSection(QStringView section);

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QByteArray text; // the line's bytes without its line end
        Kind kind = Kind::Other;
        QString name; // trimmed section or key name
        qsizetype valueStart = 0;
    };

    static Line parseLine(const QByteArray& text, bool inSection);
    std::optional<std::size_t> findSection(QStringView section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(QStringView section, QStringView key) const;
    void checkWritable(QStringView section, QStringView key, const QByteArray& value) const;

    QString m_fileName;
    std::vector<Line> m_lines;
};

} // namespace zv::ini
