#pragma once

#include <QString>

#include <optional>

// Colour names of design files ("clWhite") and their colour integers.
namespace zv::reports {

std::optional<int> colorFromName(const QString& name);
// The name of a colour integer, empty when it has none.
QString colorName(int color);
// A colour given as a name, a decimal number or "$"-prefixed hexadecimal.
std::optional<int> parseColor(const QString& text);

} // namespace zv::reports
