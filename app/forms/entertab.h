#pragma once

#include <QChar>

class QWidget;

// Enter as Tab: the forms' key-press handlers pass Enter ('\r') here.
namespace zv::forms {

// Moves the focus from the form's active control to the next one with posted Tab
// keys (two when the control has a focusable button of its own, so the focus passes
// over it) and clears the key, so the control does not get it. An editable combo box
// has its text selected first; one whose list is open keeps the key, so the list
// still takes the item.
void FormEnterTab(QWidget* form, QChar& key);

// The key filter of the shortcut bar: a single quote is swallowed, Enter moves on as
// in FormEnterTab, other keys pass.
void KisayolCubuguTusu(QWidget* form, QChar& key);

} // namespace zv::forms
