#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zv::text {

// Lines of "name=value" text, as note files, the news settings and the hints of
// report controls hold them. A line's name is what stands before its first "=";
// a line without a name is kept as it is and never found. Names are found
// without regard to case, and the first line of a name gives its value.
class NameValueLines
{
public:
    NameValueLines() = default;
    explicit NameValueLines(QStringList lines)
        : m_lines(std::move(lines))
    {}
    // Splits text at CR LF, CR or LF; an empty text has no lines.
    static NameValueLines fromText(const QString& text);

    std::optional<QString> value(const QString& name) const;
    bool contains(const QString& name) const { return find(name) >= 0; }
    // Writes value into the first line of name, or appends "name=value".
    void setValue(const QString& name, const QString& value);
    // Writes value into every line of name, or appends "name=value"; an empty
    // value removes the lines of name instead.
    void setOrRemove(const QString& name, const QString& value);
    // Every line of other that has a name replaces the lines of that name here;
    // names this text lacks are not added.
    void replaceFrom(const NameValueLines& other);

    const QStringList& lines() const { return m_lines; }
    QStringList& lines() { return m_lines; }
    QString join(const QString& lineEnd) const { return m_lines.join(lineEnd); }

    // The value of name in text read as lines, without splitting the text: for
    // hints read while a report prints.
    static std::optional<QString> valueIn(QStringView text, const QString& name);
    // The name of a line, or an empty string for a line without one.
    static QString nameOf(const QString& line);

private:
    qsizetype find(const QString& name) const;
    QStringList m_lines;
};

} // namespace zv::text
