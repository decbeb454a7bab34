#include "library/settings/kvstorage.h"

#include "platform/text/cp1254.h"
#include "platform/text/turkish.h"

#include <stdexcept>

namespace zv::settings {
namespace {

// Encoded values in the file.
//
// Complementing turns some letters into bytes that an INI line cannot carry as
// they are: "ö" becomes a tab and "ß" a blank, which the reader trims at the
// ends of a value; "ÿ", "õ" and "ò" become NUL, LF and CR; "İ" becomes a double
// quote, and a value enclosed in quotes loses them on reading. An encoded value
// that the classic reader gives back unchanged is written as it is, so files in
// the classic form stay byte for byte the same. Any other encoded value is
// written between double quotes, with "\" written "\\", NUL "\0", CR "\r" and
// LF "\n". On reading, an encoded value enclosed in double quotes is taken in
// that form. The classic reader dropped such quotes, so a value in the classic
// form that was enclosed in them had lost its first and last letter already;
// only such a value with a "\" inside reads differently here.

bool survivesClassicReading(const QByteArray& value)
{
    return ini::classicValue(value) == value && !value.contains('\0') && !value.contains('\r') && !value.contains('\n');
}

QByteArray toFileForm(const QByteArray& encoded)
{
    if (survivesClassicReading(encoded))
        return encoded;
    QByteArray form = "\"";
    for (const char byte : encoded) {
        switch (byte) {
        case '\\':
            form += "\\\\";
            break;
        case '\0':
            form += "\\0";
            break;
        case '\r':
            form += "\\r";
            break;
        case '\n':
            form += "\\n";
            break;
        default:
            form += byte;
        }
    }
    return form + '"';
}

char unescaped(char code)
{
    switch (code) {
    case '0':
        return '\0';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    default:
        return code;
    }
}

// The encoded value of a raw file value in the quoted form, or nothing when the
// value is in the classic form.
std::optional<QByteArray> fromQuotedForm(const QByteArray& raw)
{
    const QByteArray form = ini::trimmedValue(raw);
    if (form.size() < 2 || form.front() != '"' || form.back() != '"')
        return std::nullopt;
    QByteArray value;
    const qsizetype end = form.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (form[i] == '\\' && i + 1 < end)
            value += unescaped(form[++i]);
        else
            value += form[i];
    }
    return value;
}

QString variantText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace

const QString TKvStorage::kSection = QStringLiteral("KvStored");

QString TStoredValue::displayName(int index) const
{
    return name.isEmpty() ? QStringLiteral("Item %1").arg(index) : name;
}

QByteArray TStoredValue::enDeCrypt(const QByteArray& text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(255 - static_cast<unsigned char>(text[i]));
    return result;
}

TKvStorage::TKvStorage(std::vector<TStoredValue> declared)
    : m_values(std::move(declared))
{}

void TKvStorage::addStoredValue(const QString& name, const QString& defaultValue, bool encode)
{
    m_values.push_back({name, text::toCp1254(defaultValue), encode});
}

void TKvStorage::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    open();
}

void TKvStorage::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    open();
}

void TKvStorage::open()
{
    if (!m_active || m_fileName.isEmpty())
        return;
    m_ini.reset();
    m_ini = std::make_unique<ini::IniFile>(m_fileName);
    readValues();
}

ini::IniFile& TKvStorage::iniFile()
{
    if (!m_ini)
        throw std::logic_error("the settings store has no file open");
    return *m_ini;
}

void TKvStorage::readValues()
{
    for (TStoredValue& item : m_values) {
        const auto raw = m_ini->rawBytes(kSection, item.name);
        if (!raw)
            continue;
        const auto quoted = item.encode ? fromQuotedForm(*raw) : std::nullopt;
        item.value = quoted ? *quoted : m_ini->readBytes(kSection, item.name);
    }
}

void TKvStorage::restoreValues()
{
    iniFile().reload();
    readValues();
}

void TKvStorage::saveValues()
{
    ini::IniFile& file = iniFile();
    // Start from the file as it is now, so that keys written by others since it
    // was read stay too.
    file.reload();
    for (const TStoredValue& item : m_values)
        file.writeBytes(kSection, item.name, item.encode ? toFileForm(item.value) : item.value);
    file.save();
}

std::optional<std::size_t> TKvStorage::find(QStringView name) const
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (text::sameTextIgnoringCase(m_values[i].name, name))
            return i;
    }
    return std::nullopt;
}

QString TKvStorage::getStoredValue(QStringView name) const
{
    const auto index = find(name);
    if (!index)
        return {};
    const TStoredValue& item = m_values[*index];
    return text::fromCp1254(item.encode ? TStoredValue::enDeCrypt(item.value) : item.value);
}

void TKvStorage::setStoredValue(QStringView name, const QVariant& value)
{
    const QByteArray bytes = text::toCp1254(variantText(value));
    if (const auto index = find(name)) {
        TStoredValue& item = m_values[*index];
        item.value = item.encode ? TStoredValue::enDeCrypt(bytes) : bytes;
        return;
    }
    m_values.push_back({name.toString(), bytes, false});
}

} // namespace zv::settings
