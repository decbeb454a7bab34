#pragma once

#include <QString>

// The fonts designs print in. Designs name Windows fonts ("Arial", "Times New
// Roman", "Courier New", ...); they print in the metric-compatible Liberation
// families, chosen here rather than left to the system's font matching, so
// that a design lays out the same whatever other fonts a machine has.
namespace zv::reports {

// The family a design's font name prints in: a Windows name maps to its
// Liberation family; any other name is kept.
QString printFamily(const QString& designName);

// The name a design keeps for a family chosen in the font dialog: a Liberation
// family is stored as the Windows name it stands in for, so that the design
// reads the same on every machine.
QString designFamily(const QString& family);

} // namespace zv::reports
