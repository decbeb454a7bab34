#pragma once

#include <QString>

// Qt's own texts (the buttons, labels and titles of its colour, font, file and
// print dialogs) in the user's language.
namespace zv::widgets {

// Installs Qt's catalogue of a language ("tr") on the application; false when
// the catalogue is not installed on this system, in which case Qt keeps its
// built-in texts. Installing again replaces the earlier catalogue.
bool installQtTranslations(const QString& language);

} // namespace zv::widgets
