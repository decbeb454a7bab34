#pragma once

#include <QStringView>

#include <optional>

namespace zv::text {

// The integer conversion of settings and INI values: optional leading blanks, an
// optional sign, then decimal digits or "$" and hexadecimal digits. Decimal text
// must fit a 32-bit signed integer; hexadecimal text may use all 32 bits
// ("$FFFFFFFF" is -1). Anything else, colour names such as "clWhite" included,
// gives no value.
std::optional<qint32> parseInteger(QStringView text);

} // namespace zv::text
