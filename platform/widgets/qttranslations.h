#pragma once

#include <QLocale>

namespace zv::widgets {

// Installs Qt's own texts (the line edits' context menus, the key-sequence
// box, the standard dialogs) in the given language from the translations
// that came with Qt. Answers false when none are found for it: Qt then
// speaks its built-in English.
bool installQtTranslations(const QLocale& locale);

} // namespace zv::widgets
