#pragma once

#include "library/settings/kvstorage.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace zv::settings {

// How a typed setting is held as text in a store. parse() answers nothing for
// a text that does not convert; text() gives what set() stores.
template <typename T>
struct SettingText;

template <>
struct SettingText<QString>
{
    static std::optional<QString> parse(const QString& text) { return text; }
    static QString text(const QString& value) { return value; }
};

// "True" or "False" (any case) or an integer (0 is false).
template <>
struct SettingText<bool>
{
    static std::optional<bool> parse(const QString& text);
    static QString text(bool value);
};

// Decimal or "$"-hexadecimal integer text.
template <>
struct SettingText<int>
{
    static std::optional<int> parse(const QString& text);
    static QString text(int value);
};

// A Windows colour integer in decimal or "$"-hexadecimal text; a colour name
// such as "clWhite" does not convert. Stored as decimal text.
template <>
struct SettingText<QColor>
{
    static std::optional<QColor> parse(const QString& text);
    static QString text(const QColor& value);
};

// One setting of a TKvStorage, declared once: its name, the default text the
// store holds until the file gives another, and whether it is encoded. The
// store's owner declares its list of these in order (declareOn).
class StoredSetting
{
public:
    // defaultText may be computed when the store is declared (a folder below
    // the user's home): then computedDefault gives it.
    constexpr StoredSetting(const char16_t* name, const char* defaultText, bool encode = false,
                            QString (*computedDefault)() = nullptr)
        : m_name(name)
        , m_defaultText(defaultText)
        , m_encode(encode)
        , m_computedDefault(computedDefault)
    {}

    QStringView name() const { return QStringView(m_name); }
    QString defaultText() const { return m_computedDefault ? m_computedDefault() : QString::fromLatin1(m_defaultText); }
    bool encoded() const { return m_encode; }
    void declareOn(TKvStorage& store) const { store.addStoredValue(name().toString(), defaultText(), m_encode); }

private:
    const char16_t* m_name;
    const char* m_defaultText;
    bool m_encode;
    QString (*m_computedDefault)();
};

// A declared setting read and written as a T. A stored text that does not
// convert reads as the declared default: the default text's own value, or, for
// a default text that does not convert itself (a colour name), the value that
// the declaration gives for it.
template <typename T>
class StoredOption : public StoredSetting
{
public:
    StoredOption(const char16_t* name, const char* defaultText, bool encode = false,
                 QString (*computedDefault)() = nullptr)
        : StoredSetting(name, defaultText, encode, computedDefault)
    {}
    StoredOption(const char16_t* name, const char* defaultText, T fallback)
        : StoredSetting(name, defaultText)
        , m_fallback(std::move(fallback))
    {}

    T get(const TKvStorage& store) const { return stored(store).value_or(defaultValue()); }
    // The stored value when its text converts; nothing otherwise (for a reader
    // that starts from something of its own then, such as a colour on screen).
    std::optional<T> stored(const TKvStorage& store) const
    {
        return SettingText<T>::parse(store.getStoredValue(name()));
    }
    // Sets the value in the store's memory; saveValues() writes the file.
    void set(TKvStorage& store, const T& value) const { store.setStoredValue(name(), SettingText<T>::text(value)); }

    T defaultValue() const
    {
        if (m_fallback)
            return *m_fallback;
        return SettingText<T>::parse(defaultText()).value_or(T{});
    }

private:
    std::optional<T> m_fallback;
};

} // namespace zv::settings
