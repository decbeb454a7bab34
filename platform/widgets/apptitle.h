#pragma once

#include <QString>

namespace zv::widgets {

// The application's title, which message boxes and dialogs take for their
// captions. It is kept apart from QGuiApplication's display name, which the
// windowing system would append to the title of every window.
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace zv::widgets
