#include "app/program/shippedfiles.h"

#include "app/program/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv::program {
namespace {

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Copies one file without ever replacing what is there. QFile::copy writes to a
// temporary file and renames it, so an interrupted copy leaves no half file that
// would then pass for the user's own. The copy is made writable for its owner: a
// shipped file installed read-only is still the user's to change.
bool copyMissing(const QString& source, const QString& target)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    if (!QFile::copy(source, target))
        return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString shippedFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZELVANOR_SHARE");
    if (!fromEnvironment.isEmpty())
        return isFolder(fromEnvironment) ? QDir(fromEnvironment).absolutePath() : QString();

    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    if (const QString installed = prefix.absoluteFilePath(QStringLiteral("share/zelvanor")); isFolder(installed))
        return QDir::cleanPath(installed);
    // A system prefix's share/ holds other programs' files: the one beside the
    // executable counts only in the build tree.
    if (const QString built = prefix.absoluteFilePath(QStringLiteral("share"));
        isFolder(built) && QFileInfo::exists(prefix.absoluteFilePath(QStringLiteral("CMakeCache.txt"))))
        return QDir::cleanPath(built);
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("zelvanor"),
                                  QStandardPaths::LocateDirectory);
}

QString shippedFile(const QString& relativePath)
{
    const QString folder = shippedFolder();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(relativePath);
    return QFileInfo(path).isFile() ? path : QString();
}

ShippedCopy copyShippedFiles(const QString& from, const QString& to)
{
    ShippedCopy result;
    const QDir source(from);
    const QDir target(to);
    if (!isFolder(from) || source.absolutePath() == target.absolutePath())
        return result;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        const QString destination = target.absoluteFilePath(relative);
        if (exists(destination))
            continue;
        (copyMissing(file, destination) ? result.copied : result.failed).append(relative);
    }
    result.copied.sort();
    result.failed.sort();
    return result;
}

ShippedCopy copyShippedFiles()
{
    return copyShippedFiles(shippedFolder(), ProgramDizini());
}

} // namespace zv::program
