#include "platform/core/privatefiles.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::files {

namespace {

std::function<void(const QString&)>& syncObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

bool sharedWithGroup(const QString& parent)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(parent).constData(), &info) == 0 && (info.st_mode & S_ISGID) != 0;
}

} // namespace

QFile::Permissions privateMode(const QString& parent, bool folder)
{
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (folder)
        mode |= QFile::ExeOwner;
    if (sharedWithGroup(parent)) {
        mode |= QFile::ReadGroup | QFile::WriteGroup;
        if (folder)
            mode |= QFile::ExeGroup;
    }
    return mode;
}

bool makePrivate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink())
        return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    struct stat now
    {};
    if (::stat(name.constData(), &now) != 0 || now.st_uid != ::geteuid())
        return false;
    const bool folder = S_ISDIR(now.st_mode);
    mode_t mode = S_IRUSR | S_IWUSR | (folder ? S_IXUSR : 0);
    if (sharedWithGroup(info.absolutePath()))
        mode |= S_IRGRP | S_IWGRP | (folder ? S_IXGRP : 0);
    // A folder keeps its set-group-ID bit: what is made in it stays the group's.
    mode |= now.st_mode & S_ISGID;
    if ((now.st_mode & 07777) == mode)
        return true;
    return ::chmod(name.constData(), mode) == 0;
}

bool closeToOthers(const QString& path, bool group)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink())
        return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    struct stat now
    {};
    if (::stat(name.constData(), &now) != 0 || now.st_uid != ::geteuid())
        return false;
    mode_t mode = now.st_mode & 07777 & ~mode_t(S_IRWXO);
    if (group && !sharedWithGroup(info.absolutePath()))
        mode &= ~mode_t(S_IRWXG);
    if ((now.st_mode & 07777) == mode)
        return true;
    return ::chmod(name.constData(), mode) == 0;
}

QStringList mendFolder(const QString& folder, const QStringList& patterns, bool group)
{
    QStringList changed;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(patterns, QDir::Files | QDir::Hidden)) {
        const QFile::Permissions before = file.permissions();
        if (closeToOthers(file.absoluteFilePath(), group) && QFileInfo(file.absoluteFilePath()).permissions() != before)
            changed << file.absoluteFilePath();
    }
    return changed;
}

bool syncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (synced && syncObserver())
        syncObserver()(path);
    return synced;
}

void setSyncObserver(std::function<void(const QString& path)> observer)
{
    syncObserver() = std::move(observer);
}

} // namespace zv::files
