#pragma once

#include "reports/model/quickrep.h"

#include <QStringList>

// The standard paper sizes a graphical page can name.
namespace zv::reports {

struct PaperMm
{
    double width = 0;  // upright (portrait) width in mm
    double length = 0; // upright length in mm
    bool known() const { return width > 0 && length > 0; }
};

// The upright size of a standard paper; 0 x 0 for "Default", "Custom" and the
// two reserved entries, whose page keeps its own width and length.
PaperMm paperSizeMm(TQuickRep::PaperKind paper);
// The names of all paper sizes in their order ("Default" to "Custom").
QStringList paperNames();

} // namespace zv::reports
