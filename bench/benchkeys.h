#pragma once

// Keys typed into the program's windows as a user types them: to the widget
// that has the focus (or a given one while none has it), letters by their text,
// since Turkish letters have no key code of their own.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace zv::bench {

// The widget the keys go to: the one with the focus, else `fallback`.
inline QWidget* focusOr(QWidget* fallback)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : fallback;
}

inline void pressKey(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focusOr(fallback), key, modifiers);
}

// Types the text key by key into the focused widget.
inline void typeText(QWidget* fallback, const QString& text)
{
    for (const QChar letter : text) {
        QWidget* w = focusOr(fallback);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(w, &release);
    }
}

// Types the text and presses Enter; answers whether Enter brought the focus
// to `next`. The event loop then turns once, as it does before a user's next
// key: what entering the next box posted (its text selected, its repaint) runs
// before anything is typed into it, and is timed with the keys.
inline bool typeAndEnter(QWidget* fallback, const QString& text, QWidget* next)
{
    typeText(fallback, text);
    pressKey(fallback, Qt::Key_Return);
    QCoreApplication::processEvents();
    return QApplication::focusWidget() == next;
}

} // namespace zv::bench
