#include "tests/support/filetemplate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

namespace zv::test {

namespace {

// How long a process waits for another one making the same template.
constexpr int kLockWaitMs = 10 * 60 * 1000;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// The program's build: its path, size and time.
QByteArray programStamp()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absoluteFilePath().toUtf8() + '|' + QByteArray::number(program.size()) + '|'
        + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
}

QString templatePrefix(const QString& name)
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char('-') + name + QLatin1Char('-');
}

QString templateFolderName(const QString& name, const QByteArray& key)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(programStamp());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(key);
    return templatePrefix(name) + QString::fromLatin1(hash.result().toHex().left(16));
}

// Removes the templates an earlier build of the program made under this name,
// and what a making cut short left (only the lock's holder makes one).
void removeEarlierTemplates(const QDir& base, const QString& name, const QString& current)
{
    const QStringList earlier =
        base.entryList({templatePrefix(name) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : earlier)
        if (folder != current)
            QDir(base.filePath(folder)).removeRecursively();
}

// Makes the template in a folder of this process's own, then renames it into
// place: a template folder is there whole or not at all.
void makeTemplate(const QDir& base, const QString& folder, const QStringList& files,
                  const std::function<void(const QString&)>& make)
{
    const QString part =
        base.filePath(folder + QStringLiteral(".part") + QString::number(QCoreApplication::applicationPid()));
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        fail(QStringLiteral("cannot create the template folder ") + part);
    try {
        make(part);
        for (const QString& file : files)
            if (!QFileInfo::exists(QDir(part).filePath(file)))
                fail(QStringLiteral("the template was made without ") + file);
        if (!QDir().rename(part, base.filePath(folder)))
            fail(QStringLiteral("cannot rename the template into place: ") + base.filePath(folder));
    } catch (...) {
        QDir(part).removeRecursively();
        throw;
    }
}

// The template's folder, made first when it is not there yet.
QString templateFolder(const QString& name, const QStringList& files, const QByteArray& key,
                       const std::function<void(const QString&)>& make)
{
    const QDir base(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("filetemplates")));
    const QString folder = templateFolderName(name, key);
    const QString path = base.filePath(folder);
    if (QFileInfo(path).isDir())
        return path;
    if (!QDir().mkpath(base.path()))
        fail(QStringLiteral("cannot create the templates' folder ") + base.path());
    // One process makes it; the others wait and take it. A lock whose process
    // died is taken over; a long making is waited for.
    QLockFile lock(base.filePath(templatePrefix(name) + QStringLiteral("lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockWaitMs))
        fail(QStringLiteral("the template's lock was not free in time: ") + path);
    if (!QFileInfo(path).isDir()) {
        removeEarlierTemplates(base, name, folder);
        makeTemplate(base, folder, files, make);
    }
    return path;
}

} // namespace

void copyFromTemplate(const QString& name, const QStringList& files, const QByteArray& key, const QString& target,
                      const std::function<void(const QString& folder)>& make)
{
    const QDir from(templateFolder(name, files, key, make));
    const QDir to(target);
    for (const QString& file : files) {
        QFile source(from.filePath(file));
        if (!source.copy(to.filePath(file)))
            fail(QStringLiteral("cannot copy the template's ") + file + QStringLiteral(" to ") + to.path()
                 + QStringLiteral(": ") + source.errorString());
        // The copy is the test's own: writable whatever the template's mode.
        QFile::setPermissions(to.filePath(file),
                              QFile::permissions(to.filePath(file)) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
}

} // namespace zv::test
