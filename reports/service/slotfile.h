#pragma once

#include <QString>
#include <QStringList>

// Report slot settings files: one line per added report ("path|description",
// "[def]" before the default one), then the settings lines "[*]..."; code page
// 1254 text with CR LF.
namespace zv::reports {

struct SlotEntry
{
    QString path;
    QString description;
    bool isDefault = false;
};

struct SlotSettings
{
    QList<SlotEntry> entries;
    bool showPicker = false;
    QString printer;
    QString copies;
};

// The file's lines; empty when it cannot be read.
QStringList readSlotLines(const QString& path);
// The value after "[*]NAME=" of the first such line ("" when missing).
QString slotValue(const QStringList& lines, const QString& name);
SlotSettings parseSlot(const QStringList& lines);
// Writes the file whole (its folder is made when missing); false on failure.
bool writeSlotFile(const QString& path, const SlotSettings& settings);

} // namespace zv::reports
