#include "library/controls/opendir.h"

namespace zv {
namespace {

// 16 x 16, magenta is the transparent colour (the bottom-left pixel).
const char* const openDirPicture[] = {
    "16 16 5 1",        "m c #FF00FF",      "k c #000000",      "y c #FFFF00",      "o c #808000",
    "w c #FFFFFF",      "mmmmmmmmmmmmmmmm", "mmmmmmmmmmmmmmmm", "mmmmmmmmmmmmmmmm", "mkkkkmmmmmmmmmmm",
    "kwyywkmmmmmmmmmm", "kywyykkkkkkkkmmm", "kwyywyywyywyykmm", "kywkkkkkkkkkkkkk", "kwykoooooooooook",
    "kykoooooooooookm", "kwkoooooooooookm", "kkoooooooooookmm", "kkkkkkkkkkkkkmmm", "mmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmm", "mmmmmmmmmmmmmmmm",
};

} // namespace

const QPixmap& openDirGlyph()
{
    static const QPixmap glyph(openDirPicture);
    return glyph;
}

} // namespace zv
