#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QStringView>

// The shortcut texts of the shortcut files ("PgDn", "Ctrl+F2", "Shift+Ctrl+F1")
// and the keys they stand for, through the program's key names
// (library/general/keytext), and the texts the shortcut editors offer.
namespace zv::forms {

// The key of a shortcut text; an empty sequence when the text names no key
// ("Yok", an empty or unknown text).
QKeySequence shortcutFromText(QStringView text);

// The text of the first key of a sequence; empty for an empty sequence or a key
// the table does not know.
QString shortcutToText(const QKeySequence& shortcut);

// The key texts that the shortcut editors offer, in their order: "Yok" (no key),
// Ctrl+, Alt+ and Ctrl+Alt+ letters, the function keys plain and with Ctrl+,
// Alt+, Shift+ and Shift+Ctrl+, the paging, Home, End, Esc and Enter keys, and
// Ctrl+1 to Ctrl+9.
QStringList KisayolMetinleri();

} // namespace zv::forms
