#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zv {

// Lists the files, or the sub-folders, of a folder whose names match a pattern
// and that meet optional attribute, size, date and content conditions, through
// all sub-folders when asked. The caller sets CurDirectory and FileName, scans,
// and reads FoundFiles.
//
// Attributes on this platform: a file is read-only when its owner may not write
// it, hidden when its name begins with ".", a system file when it is neither a
// regular file nor a folder (device, socket, pipe). There is no archive bit and
// no volume label. Links to folders are never entered, so a link that points
// back up the tree cannot make the scan go round.
class TKvFindFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CurDirectory MEMBER CurDirectory)
    Q_PROPERTY(QString FileName MEMBER FileName)
    Q_PROPERTY(int FileSize MEMBER FileSize)
    Q_PROPERTY(QString FileContents MEMBER FileContents)
    Q_PROPERTY(QDateTime FileDate MEMBER FileDate)
    Q_PROPERTY(bool SubFiles MEMBER SubFiles)
    Q_PROPERTY(QString About READ About)

public:
    enum TFileOp : int {
        foReadOnly = 1,
        foHidden = 2,
        foSysFile = 4,
        foVolumeID = 8,
        foDirectory = 16,
        foArchive = 32,
        foAnyFile = 63,
    };
    // How FileSize and FileDate compare: the file's value at least (fsMax), at
    // most (fsMin) or exactly (fsEqual) the condition.
    enum TFileSt { fsMax, fsMin, fsEqual };

    explicit TKvFindFile(QObject* parent = nullptr);

    QString CurDirectory = QStringLiteral("C:");
    QString FileName = QStringLiteral("*.*");
    int FileOptions = foAnyFile; // sum of TFileOp: attributes a listed entry may carry
    int FileSize = 0;            // kilobytes; 0 = no condition
    QString FileContents;        // text a file must contain; empty = no condition
    TFileSt FileState = fsMax;
    QDateTime FileDate; // invalid = no condition
    bool SubFiles = false;
    QString About() const { return QStringLiteral("s1.04"); }

    // The result of the last scan.
    QStringList FoundFiles;

    // Lists the matching files (bare names, or full paths), sorted without regard
    // to case when asked. A CurDirectory that is no folder gives an empty list.
    void ScanFiles(bool namesOnly, bool sorted);
    // The same for sub-folders (every folder below with SubFiles).
    void ScanDirectories(bool namesOnly, bool sorted);

    // The attribute bits (TFileOp) an entry carries here.
    static int attributesOf(const QFileInfo& entry);

private:
    void scanFolderForFiles(const QString& folder, bool namesOnly);
    void scanFolderForDirectories(const QString& folder, bool namesOnly);
    bool passesConditions(const QFileInfo& file) const;
    bool compares(double value, double condition) const;
    bool containsText(const QString& path) const;
    void sortFound();
};

} // namespace zv
