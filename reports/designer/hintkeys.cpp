#include "reports/designer/hintkeys.h"

#include <QStringList>

namespace zv::reports::designer {

namespace {

QStringList linesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

QString nameOf(const QString& line)
{
    const int eq = int(line.indexOf(QLatin1Char('=')));
    return eq > 0 ? line.left(eq) : QString();
}

} // namespace

QString setHintValue(const QString& hint, const QString& key, const QString& value)
{
    QStringList lines = linesOf(hint);
    bool found = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (nameOf(lines[i]).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (value.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = key + QLatin1Char('=') + value;
    }
    if (!found && !value.isEmpty())
        lines.append(key + QLatin1Char('=') + value);
    return lines.join(QStringLiteral("\r\n"));
}

QString MergeNameValues(const QString& target, const QString& source)
{
    QStringList lines = linesOf(target);
    for (const QString& s : linesOf(source)) {
        const QString name = nameOf(s);
        if (name.isEmpty())
            continue;
        for (QString& t : lines)
            if (nameOf(t).compare(name, Qt::CaseInsensitive) == 0)
                t = s;
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zv::reports::designer
