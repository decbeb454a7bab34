#include "reports/service/slotfile.h"

#include "platform/text/cp1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace zv::reports {

QStringList readSlotLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = text::fromCp1254(file.readAll());
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString slotValue(const QStringList& lines, const QString& name)
{
    const QString prefix = QStringLiteral("[*]") + name + QLatin1Char('=');
    for (const QString& line : lines)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

SlotSettings parseSlot(const QStringList& lines)
{
    SlotSettings s;
    s.showPicker = lines.join(QStringLiteral("\r\n")).contains(QLatin1String("[*]RAPORSECENEKLERINIGOSTER"));
    s.printer = slotValue(lines, QStringLiteral("PRINTER"));
    s.copies = slotValue(lines, QStringLiteral("COPY"));
    for (QString line : lines) {
        if (line.startsWith(QLatin1String("[*]")))
            continue;
        SlotEntry e;
        if (line.startsWith(QLatin1String("[def]"))) {
            e.isDefault = true;
            line = line.mid(5);
        }
        const int bar = int(line.indexOf(QLatin1Char('|')));
        e.path = bar < 0 ? line : line.left(bar);
        e.description = bar < 0 ? QString() : line.mid(bar + 1);
        s.entries.append(e);
    }
    return s;
}

bool writeSlotFile(const QString& path, const SlotSettings& settings)
{
    QStringList lines;
    for (const SlotEntry& e : settings.entries)
        lines << (e.isDefault ? QStringLiteral("[def]") : QString()) + e.path + QLatin1Char('|') + e.description;
    if (settings.showPicker)
        lines << QStringLiteral("[*]RAPORSECENEKLERINIGOSTER");
    lines << QStringLiteral("[*]PRINTER=") + settings.printer;
    lines << QStringLiteral("[*]COPY=") + settings.copies;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text::toCp1254(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return file.commit();
}

} // namespace zv::reports
