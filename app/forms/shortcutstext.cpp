#include "app/forms/shortcutstext.h"

#include "library/general/keytext.h"

namespace zv::forms {

QKeySequence shortcutFromText(QStringView text)
{
    return keytext::fromText(text);
}

QString shortcutToText(const QKeySequence& shortcut)
{
    return keytext::toText(shortcut);
}

QStringList KisayolMetinleri()
{
    QStringList texts{QStringLiteral("Yok")};
    for (const char* prefix : {"Ctrl+", "Alt+", "Ctrl+Alt+"})
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            texts << QString::fromLatin1(prefix) + QChar::fromLatin1(letter);
    for (const char* prefix : {"", "Ctrl+", "Alt+", "Shift+", "Shift+Ctrl+"})
        for (int f = 1; f <= 12; ++f)
            texts << QString::fromLatin1(prefix) + QStringLiteral("F%1").arg(f);
    for (const char* key :
         {"PgDn", "Ctrl+PgDn", "PgUp", "Ctrl+PgUp", "Home", "Ctrl+Home", "End", "Ctrl+End", "Esc", "Enter"})
        texts << QString::fromLatin1(key);
    for (int digit = 1; digit <= 9; ++digit)
        texts << QStringLiteral("Ctrl+%1").arg(digit);
    return texts;
}

} // namespace zv::forms
