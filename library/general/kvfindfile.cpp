#include "library/general/kvfindfile.h"

#include "platform/text/cp1254.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace zv {

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr QDir::SortFlags kByName = QDir::Name | QDir::IgnoreCase;

// The file system's "*.*" matches every name, with or without a dot.
QStringList patternOf(const QString& fileName)
{
    return {fileName == QLatin1String("*.*") ? QStringLiteral("*") : fileName};
}

QString withDelimiter(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A folder the scan may enter: a real one (not a link), its name not beginning with ".".
bool enterable(const QFileInfo& entry)
{
    return entry.isDir() && !entry.isSymLink() && !entry.fileName().startsWith(u'.');
}

} // namespace

TKvFindFile::TKvFindFile(QObject* parent)
    : QObject(parent)
{}

int TKvFindFile::attributesOf(const QFileInfo& entry)
{
    int attributes = 0;
    if (!(entry.permissions() & QFileDevice::WriteOwner))
        attributes |= foReadOnly;
    if (entry.fileName().startsWith(u'.'))
        attributes |= foHidden;
    if (entry.isDir())
        attributes |= foDirectory;
    else if (!entry.isFile())
        attributes |= foSysFile;
    return attributes;
}

void TKvFindFile::ScanFiles(bool namesOnly, bool sorted)
{
    FoundFiles.clear();
    if (!QFileInfo(CurDirectory).isDir())
        return;
    scanFolderForFiles(QDir::cleanPath(CurDirectory), namesOnly);
    if (sorted)
        sortFound();
}

void TKvFindFile::ScanDirectories(bool namesOnly, bool sorted)
{
    FoundFiles.clear();
    if (!QFileInfo(CurDirectory).isDir())
        return;
    scanFolderForDirectories(QDir::cleanPath(CurDirectory), namesOnly);
    if (sorted)
        sortFound();
}

void TKvFindFile::scanFolderForFiles(const QString& folder, bool namesOnly)
{
    const QDir dir(folder);
    const int mask = FileOptions & foAnyFile;
    for (const QFileInfo& entry : dir.entryInfoList(patternOf(FileName), kEveryEntry, kByName)) {
        if (entry.isDir() || (attributesOf(entry) & ~mask) != 0)
            continue;
        if (!passesConditions(entry))
            continue;
        FoundFiles.append(namesOnly ? entry.fileName() : withDelimiter(folder) + entry.fileName());
    }
    // A mask without the folder attribute finds no sub-folders.
    if (!SubFiles || !(mask & foDirectory))
        return;
    for (const QFileInfo& entry : dir.entryInfoList(kEveryEntry, kByName))
        if (enterable(entry) && (attributesOf(entry) & ~mask) == 0)
            scanFolderForFiles(entry.filePath(), namesOnly);
}

void TKvFindFile::scanFolderForDirectories(const QString& folder, bool namesOnly)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, kByName)) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        FoundFiles.append(namesOnly ? entry.fileName() : withDelimiter(folder) + entry.fileName());
        if (SubFiles && enterable(entry))
            scanFolderForDirectories(entry.filePath(), namesOnly);
    }
}

bool TKvFindFile::passesConditions(const QFileInfo& file) const
{
    if (FileSize != 0 && !compares(static_cast<double>(file.size()) / 1024.0, FileSize))
        return false;
    if (FileDate.isValid() && FileDate.toMSecsSinceEpoch() > 0
        && !compares(static_cast<double>(file.lastModified().toMSecsSinceEpoch()),
                     static_cast<double>(FileDate.toMSecsSinceEpoch())))
        return false;
    return FileContents.isEmpty() || containsText(file.filePath());
}

bool TKvFindFile::compares(double value, double condition) const
{
    switch (FileState) {
    case fsMax:
        return value >= condition;
    case fsMin:
        return value <= condition;
    case fsEqual:
        return value == condition;
    }
    return false;
}

bool TKvFindFile::containsText(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString wanted = FileContents.toLower();
    while (!file.atEnd()) {
        const QString line = text::fromCp1254(file.readLine());
        if (line.toLower().contains(wanted))
            return true;
    }
    return false;
}

void TKvFindFile::sortFound()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(FoundFiles.begin(), FoundFiles.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

} // namespace zv
