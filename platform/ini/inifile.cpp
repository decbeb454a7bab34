#include "platform/ini/inifile.h"

#include "platform/core/privatefiles.h"
#include "platform/text/cp1254.h"
#include "platform/text/integer.h"
#include "platform/text/turkish.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace zv::ini {
namespace {

// Blanks and control characters: what the classic reader trims.
bool isTrimmed(char byte)
{
    return static_cast<unsigned char>(byte) <= 0x20;
}

bool sameName(QStringView a, QStringView b)
{
    return text::sameTextIgnoringCase(a, b);
}

// Adds the name unless the list holds it already (in any case).
void appendName(QStringList& names, const QString& name)
{
    const bool known =
        std::any_of(names.cbegin(), names.cend(), [&](const QString& other) { return sameName(other, name); });
    if (!known)
        names.append(name);
}

bool holdsLineBreak(QByteArrayView bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

} // namespace

QByteArray trimmedValue(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isTrimmed(bytes[begin]))
        ++begin;
    while (end > begin && isTrimmed(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin).toByteArray();
}

QByteArray classicValue(QByteArrayView raw)
{
    const QByteArray value = trimmedValue(raw);
    const bool quoted =
        value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

IniError::IniError(const QString& fileName, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(fileName, reason).toStdString())
    , m_fileName(fileName)
{}

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
    reload();
}

IniFile::Line IniFile::parseLine(const QByteArray& text, bool inSection)
{
    Line line;
    line.text = text;
    const QByteArray trimmed = trimmedValue(text);
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        const QByteArray name = trimmed.sliced(1, (close < 0 ? trimmed.size() : close) - 1);
        line.kind = Kind::Section;
        line.name = text::fromCp1254(trimmedValue(name));
        return line;
    }
    const qsizetype equals = text.indexOf('=');
    if (!inSection || equals < 0 || trimmed.startsWith(';'))
        return line;
    const QByteArray name = trimmedValue(QByteArrayView(text).first(equals));
    if (name.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = text::fromCp1254(name);
    line.valueStart = equals + 1;
    return line;
}

void IniFile::reload()
{
    QFile file(m_fileName);
    if (!file.exists()) {
        m_lines.clear();
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(m_fileName, file.errorString());
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniError(m_fileName, file.errorString());
    if (content.endsWith('\n'))
        content.chop(1);
    std::vector<Line> lines;
    bool inSection = false;
    const QList<QByteArray> texts = content.isEmpty() ? QList<QByteArray>() : content.split('\n');
    for (QByteArray text : texts) {
        if (text.endsWith('\r'))
            text.chop(1);
        Line line = parseLine(text, inSection);
        inSection = inSection || line.kind == Kind::Section;
        lines.push_back(std::move(line));
    }
    m_lines = std::move(lines);
}

void IniFile::save()
{
    QByteArray content;
    for (const Line& line : m_lines) {
        content += line.text;
        content += "\r\n";
    }
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw IniError(m_fileName, file.errorString());
    // Settings may hold passwords: a file is for the program's user alone
    // before it holds a line.
    file.setPermissions(files::privateMode(QFileInfo(m_fileName).absolutePath(), false));
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw IniError(m_fileName, reason);
    }
    if (!file.commit())
        throw IniError(m_fileName, file.errorString());
}

std::optional<std::size_t> IniFile::findSection(QStringView section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t header) const
{
    std::size_t end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
        ++end;
    return end;
}

std::optional<std::size_t> IniFile::findKey(QStringView section, QStringView key) const
{
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, key))
            return i;
    }
    return std::nullopt;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section)
            appendName(names, line.name);
    }
    return names;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList names;
    const auto header = findSection(section);
    if (!header)
        return names;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key)
            appendName(names, m_lines[i].name);
    }
    return names;
}

bool IniFile::sectionExists(QStringView section) const
{
    return findSection(section).has_value();
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    return findKey(section, key).has_value();
}

std::optional<QByteArray> IniFile::rawBytes(QStringView section, QStringView key) const
{
    const auto index = findKey(section, key);
    if (!index)
        return std::nullopt;
    const Line& line = m_lines[*index];
    return line.text.sliced(line.valueStart);
}

QByteArray IniFile::readBytes(QStringView section, QStringView key, const QByteArray& fallback) const
{
    const auto raw = rawBytes(section, key);
    return raw ? classicValue(*raw) : fallback;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& fallback) const
{
    const auto raw = rawBytes(section, key);
    return raw ? text::fromCp1254(classicValue(*raw)) : fallback;
}

int IniFile::readInteger(QStringView section, QStringView key, int fallback) const
{
    return text::parseInteger(readString(section, key)).value_or(fallback);
}

bool IniFile::readBool(QStringView section, QStringView key, bool fallback) const
{
    const auto value = text::parseInteger(readString(section, key));
    return value ? *value != 0 : fallback;
}

double IniFile::readFloat(QStringView section, QStringView key, double fallback) const
{
    QByteArray value = readBytes(section, key);
    if (!value.contains('.'))
        value.replace(',', '.');
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

void IniFile::checkWritable(QStringView section, QStringView key, const QByteArray& value) const
{
    const QByteArray sectionBytes = text::toCp1254(section.toString());
    const QByteArray keyBytes = text::toCp1254(key.toString());
    if (holdsLineBreak(sectionBytes) || holdsLineBreak(keyBytes) || holdsLineBreak(value))
        throw IniError(m_fileName, QStringLiteral("a line break cannot be written into an INI line"));
    if (sectionBytes.contains(']'))
        throw IniError(m_fileName, QStringLiteral("a section name cannot hold \"]\""));
    if (keyBytes.contains('=') || trimmedValue(keyBytes).isEmpty())
        throw IniError(m_fileName, QStringLiteral("a key name must not be empty or hold \"=\""));
}

void IniFile::writeBytes(QStringView section, QStringView key, const QByteArray& value)
{
    checkWritable(section, key, value);
    if (const auto index = findKey(section, key)) {
        Line& line = m_lines[*index];
        line.text = text::toCp1254(line.name) + '=' + value;
        line.valueStart = line.text.size() - value.size();
        return;
    }
    const QByteArray keyLine = text::toCp1254(key.trimmed().toString()) + '=' + value;
    auto header = findSection(section);
    if (!header) {
        const QByteArray headerLine = '[' + text::toCp1254(section.trimmed().toString()) + ']';
        m_lines.push_back(parseLine(headerLine, true));
        header = m_lines.size() - 1;
    }
    std::size_t at = sectionEnd(*header);
    while (at > *header + 1 && trimmedValue(m_lines[at - 1].text).isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), parseLine(keyLine, true));
}

void IniFile::writeString(QStringView section, QStringView key, const QString& value)
{
    writeBytes(section, key, text::toCp1254(value));
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeBytes(section, key, QByteArray::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeBytes(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(QStringView section, QStringView key, double value)
{
    writeBytes(section, key, QByteArray::number(value, 'g', 15));
}

void IniFile::deleteKey(QStringView section, QStringView key)
{
    const auto header = findSection(section);
    if (!header)
        return;
    const auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(*header + 1);
    const auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header));
    m_lines.erase(std::remove_if(first, last,
                                 [&](const Line& line) { return line.kind == Kind::Key && sameName(line.name, key); }),
                  last);
}

void IniFile::eraseSection(QStringView section)
{
    while (const auto header = findSection(section)) {
        const auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(*header);
        m_lines.erase(first, m_lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header)));
    }
}

} // namespace zv::ini
