#pragma once

#include <QString>

#include <optional>

// Character-set names of design files' fonts ("TURKISH_CHARSET") and their numbers.
namespace zv::reports {

inline constexpr int DefaultCharset = 1;
inline constexpr int TurkishCharset = 162;

std::optional<int> charsetFromName(const QString& name);
// The name of a character-set number, empty when it has none.
QString charsetName(int charset);

} // namespace zv::reports
