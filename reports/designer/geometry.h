#pragma once

#include "reports/model/component.h"

#include <QRect>
#include <QVariant>

// Where the components of a design lie on the designer's stage. Graphical
// controls keep pixels; text-report controls keep character cells, shown as
// cells of CellWidth by CellHeight pixels.
namespace zv::reports::designer {

constexpr int TemplateTag = -100;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

bool isPage(const QObject* o);
bool isBand(const QObject* o);
// A page or band: something that holds controls.
bool isContainer(const QObject* o);
// A component measured in character cells (text pages, bands and labels).
bool isCellMeasured(const QObject* o);

// The component's rectangle in stage pixels.
QRect stageRect(const ReportComponent* c);
// The rectangle in which a container's children are placed (their origin).
QRect contentRect(const ReportComponent* container);
// A text page's size in pixels; (0, 0) for nullptr.
QSize zReportSize(const QObject* zreport);

// An int property (0 when missing) and writing one (false when missing).
int intProp(const QObject* o, const char* name);
bool setIntProp(QObject* o, const char* name, int value);
bool hasProp(const QObject* o, const char* name);

// Position and size in the component's own units.
inline int leftOf(const QObject* o)
{
    return intProp(o, "Left");
}
inline int topOf(const QObject* o)
{
    return intProp(o, "Top");
}
inline int widthOf(const QObject* o)
{
    return intProp(o, "Width");
}
inline int heightOf(const QObject* o)
{
    return intProp(o, "Height");
}

} // namespace zv::reports::designer
