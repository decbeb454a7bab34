#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringView>

// The program's key names ("PgDn", "Ctrl+F2", "Shift+Ctrl+F1"), as its shortcut
// files and tools menu files keep them, and the keys they stand for. The
// classic spelling differs from Qt's own ("PgDown", "Ctrl+Shift+F1"), so one
// table converts both ways: modifiers are written "Shift+", "Ctrl+", "Alt+" in
// this order; reading takes them in any order and any case.
namespace zv::keytext {

// The key of a text; an empty sequence when the text names no key ("Yok", an
// empty or unknown text).
QKeySequence fromText(QStringView text);

// The text of the first key of a sequence; empty for an empty sequence or a key
// the table does not know.
QString toText(const QKeySequence& shortcut);

} // namespace zv::keytext
