#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QStringView>

// The shortcut texts of the shortcut files ("PgDn", "Ctrl+F2", "Shift+Ctrl+F1")
// and the keys they stand for. The files keep the classic spelling, which differs
// from Qt's own ("PgDown", "Ctrl+Shift+F1"), so one table of ours converts both
// ways: modifiers are written "Shift+", "Ctrl+", "Alt+" in this order; reading
// takes them in any order and any case.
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
