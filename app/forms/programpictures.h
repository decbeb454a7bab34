#pragma once

#include <QImage>
#include <QString>

#include <span>

class QAction;

namespace zv {
class ImageList;
}

// The program's own pictures for the image numbers that menus, the shortcut bar,
// the main-menu page and the window list ask for. Each number has a picture of
// the Tango icon library (public domain), chosen by its meaning and compiled into
// the program; one meaning has one picture wherever it is used.
namespace zv::forms {

struct ResimNumarasi
{
    int numara;
    const char* ad; // the picture's freedesktop icon name
};

// The numbered pictures of the 32-pixel and of the 16-pixel list.
std::span<const ResimNumarasi> ResimNumaralari32();
std::span<const ResimNumarasi> ResimNumaralari16();

// Fills the list with the numbered pictures of its size (32 or 16 pixels): the
// list gets as many places as the highest number needs, and a number without a
// picture is an empty place.
void ResimListesiDoldur(zv::ImageList& list);

// The menu item shows the picture of its image number (its imageIndexProperty)
// from the list; an item without a number, or with a negative one, keeps its icon.
void MenuResmiKoy(QAction& oge, const zv::ImageList& resimler);

// The main-menu page's background picture: a faded picture of a ledger.
QImage AnaMenuArkaPlanResmi();

} // namespace zv::forms
