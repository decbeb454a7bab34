#include "platform/core/privatefiles.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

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

// A file or folder of this user's own that is no symbolic link, with its mode
// as it stands.
struct OwnFile
{
    QByteArray name;
    QString parent;
    mode_t mode = 0;
};

std::optional<OwnFile> ownFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink())
        return std::nullopt;
    OwnFile file{QFile::encodeName(info.absoluteFilePath()), info.absolutePath()};
    struct stat now
    {};
    if (::stat(file.name.constData(), &now) != 0 || now.st_uid != ::geteuid())
        return std::nullopt;
    file.mode = now.st_mode;
    return file;
}

// Gives the file the permission bits `mode`, unless it has them already.
bool setMode(const OwnFile& file, mode_t mode)
{
    if ((file.mode & 07777) == mode)
        return true;
    return ::chmod(file.name.constData(), mode) == 0;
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
    const std::optional<OwnFile> file = ownFile(path);
    if (!file)
        return false;
    const bool folder = S_ISDIR(file->mode);
    mode_t mode = S_IRUSR | S_IWUSR | (folder ? S_IXUSR : 0);
    if (sharedWithGroup(file->parent))
        mode |= S_IRGRP | S_IWGRP | (folder ? S_IXGRP : 0);
    // A folder keeps its set-group-ID bit: what is made in it stays the group's.
    mode |= file->mode & S_ISGID;
    return setMode(*file, mode);
}

bool closeToOthers(const QString& path, bool group)
{
    const std::optional<OwnFile> file = ownFile(path);
    if (!file)
        return false;
    mode_t mode = file->mode & 07777 & ~mode_t(S_IRWXO);
    if (group && !sharedWithGroup(file->parent))
        mode &= ~mode_t(S_IRWXG);
    return setMode(*file, mode);
}

void mendFolder(const QString& folder, const QStringList& patterns, bool group)
{
    closeToOthers(folder, false);
    for (const QFileInfo& file : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden))
        closeToOthers(file.absoluteFilePath(), group);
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
