#pragma once

#include <QString>

// The name=value lines of a control's or page's Hint (CR LF between lines).
namespace zv::reports::designer {

// Sets one key: an empty value removes its line, a missing key is added at the end.
QString setHintValue(const QString& hint, const QString& key, const QString& value);

// Each line of source that holds "=" after its first character and whose name
// is a name of target replaces that line of target; other lines are ignored.
QString MergeNameValues(const QString& target, const QString& source);

} // namespace zv::reports::designer
