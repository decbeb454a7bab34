#pragma once

#include "platform/ini/inifile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace zv::settings {

// One named setting of a settings store. The value is held as code page 1254
// bytes, as in the file; for an encoded setting these are the encoded bytes.
struct TStoredValue
{
    QString name;
    QByteArray value;
    bool encode = false;

    // The name, or "Item <index>" for an unnamed setting.
    QString displayName(int index) const;
    // Every byte complemented (b -> 255 - b): encodes and decodes alike.
    static QByteArray enDeCrypt(const QByteArray& text);
};

// A list of named string settings mirrored in the section "KvStored" of an INI
// file. The owner declares the settings with their defaults, then sets the file
// name: that opens the store and replaces each default by the file's value.
// Values change in memory (setStoredValue) and reach the file on saveValues.
// Encoded settings are encoded on the way in through setStoredValue and decoded
// on the way out through getStoredValue; the file holds them encoded.
class TKvStorage
{
public:
    static const QString kSection; // "KvStored"

    TKvStorage() = default;
    explicit TKvStorage(std::vector<TStoredValue> declared);

    // Declares a setting; its default is taken as it is held (already encoded
    // for an encoded setting).
    void addStoredValue(const QString& name, const QString& defaultValue, bool encode = false);
    const std::vector<TStoredValue>& storedValues() const { return m_values; }

    bool active() const { return m_active; }
    // A different value is stored and the store opened (when now active).
    void setActive(bool active);
    const QString& fileName() const { return m_fileName; }
    // A different name (compared case-sensitively) is stored and the store opened.
    void setFileName(const QString& fileName);
    bool isOpen() const { return m_ini != nullptr; }

    // Reads every setting's value from the file again; a missing key keeps the
    // current value. Throws std::logic_error when the store is not open and
    // zv::ini::IniError when the file cannot be read.
    void restoreValues();
    // Writes every setting into the file; other keys and sections stay. Throws
    // std::logic_error when the store is not open, zv::ini::IniError on failure.
    void saveValues();

    // The setting's text, decoded when encoded; the name is compared without
    // regard to case, the first match winning. Unknown names give "".
    QString getStoredValue(QStringView name) const;
    // Sets the setting's text (a Boolean as "True" or "False"), encoded when the
    // setting is; an unknown name appends a plain setting. The file is not written.
    void setStoredValue(QStringView name, const QVariant& value);

private:
    void open();
    void readValues();
    std::optional<std::size_t> find(QStringView name) const;
    ini::IniFile& iniFile();

    bool m_active = true;
    QString m_fileName;
    std::vector<TStoredValue> m_values;
    std::unique_ptr<ini::IniFile> m_ini;
};

} // namespace zv::settings
