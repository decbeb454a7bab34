#pragma once

#include <QString>

namespace zv::reports {
class TKvRapor;
}

namespace zv::reports::designer {

// Shows the report designer modally on a design file (empty: a new design)
// for the report service, as its designer hook.
void openDesigner(TKvRapor& service, const QString& fileName);

} // namespace zv::reports::designer
