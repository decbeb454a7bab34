#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace zv::test {

// Types the text into the widget one key press per character, as the keyboard
// would (no key code, only the text).
inline void type(QWidget& widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&widget, &press);
    }
}

} // namespace zv::test
