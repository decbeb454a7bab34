#pragma once

class QWidget;

// Closing the main window's child windows. Every child window closes through
// here, whether it closes itself ("Kapat", Esc, the end of a save), from the
// close button of its tab, or with the other windows (log-off, hiding, quitting):
// the window that holds the form closes, which asks the form first.
namespace zv::shell {

// Closes the window of the widget now: the sub-window of the main window's area
// that holds it (or the widget itself when it is one), else the widget itself.
// The sub-window asks its form first, so a form that keeps unsaved work may
// refuse; it then stays open with its window. Answers whether it closed.
bool ChildFormKapat(QWidget& form);

// Closes the window of the widget as ChildFormKapat does, once the current event
// is done: for a step that must finish first (a data set's post, a signal of the
// tab bar). Nothing happens when the widget is gone by then.
void ChildFormKapatSonra(QWidget& form);

} // namespace zv::shell
