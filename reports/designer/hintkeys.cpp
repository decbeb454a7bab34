#include "reports/designer/hintkeys.h"

#include "platform/text/namevaluelines.h"

namespace zv::reports::designer {

QString setHintValue(const QString& hint, const QString& key, const QString& value)
{
    text::NameValueLines lines = text::NameValueLines::fromText(hint);
    lines.setOrRemove(key, value);
    return lines.join(QStringLiteral("\r\n"));
}

QString MergeNameValues(const QString& target, const QString& source)
{
    text::NameValueLines lines = text::NameValueLines::fromText(target);
    lines.replaceFrom(text::NameValueLines::fromText(source));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zv::reports::designer
