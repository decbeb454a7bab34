#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Closing the main window's child windows. Every child window closes through
// here, whether it closes itself ("Kapat", Esc, the end of a save), from the
// close button of its tab, or with the other windows (log-off, hiding, quitting):
// the window that holds the form closes, which asks the form first.
namespace zv::shell {

// Closes the window of the widget now: the sub-window of the main window's area
// that holds it (or the widget itself when it is one), else the widget itself.
// The sub-window asks its form first, so a form that keeps unsaved work may
// refuse; it then stays open with its window. Answers whether it closed. When
// the window in front closes, the window the user worked in before comes
// forward (OncekiPencere), not the one the area or the tab bar would pick.
bool ChildFormKapat(QWidget& form);

// Closes the window of the widget as ChildFormKapat does, once the current event
// is done: for a step that must finish first (a data set's post, a signal of the
// tab bar). Nothing happens when the widget is gone by then.
void ChildFormKapatSonra(QWidget& form);

// The window the user worked in last, leaving out `giden` (the one that goes):
// the most recently active window of the area (the order the window list shows
// with Alt+A) that is shown and not minimised; nullptr when there is none.
QMdiSubWindow* OncekiPencere(const QMdiArea& area, const QMdiSubWindow* giden);

// Brings the window forward in its area, restoring it when minimised.
void OneGetir(QMdiArea& area, QMdiSubWindow& pencere);

} // namespace zv::shell
