#pragma once

class QMdiArea;
class QMdiSubWindow;

// Keeping the child windows inside the visible part of the main window's area,
// so that the area shows no scroll bars for a window that could fit.
namespace zv::shell {

// Keeps a child window inside its area's room (the area without its scroll
// bars): no larger than it, and moved back so that its right and bottom edges
// show. A form that cannot be made that small keeps its least size, starting at
// the area's top left; the area's scroll bars reach the rest, rather than the
// window cutting off its bottom rows (the record buttons). A maximised or
// minimised window is the area's to place.
void AlanaSigdir(QMdiSubWindow& pencere);

// From now on, whenever the area's room shrinks (the tab bar above it shows,
// the main window gets smaller), the windows that stood inside it are kept
// inside (AlanaSigdir); a window the user left hanging over an edge stays.
// When the room grows again, a window AlanaSigdir made smaller or moved takes
// back the size and place it had before, as far as the room allows; one sized
// or moved since (by the user or its form) stays where it is.
void AlaniKoru(QMdiArea& alan);

} // namespace zv::shell
