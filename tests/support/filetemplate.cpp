#include "tests/support/filetemplate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <stdexcept>

namespace zv::test {

namespace {

// How long a process waits for another one making the same template.
constexpr int kLockWaitMs = 10 * 60 * 1000;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QByteArray fileStamp(const QFileInfo& file)
{
    return file.absoluteFilePath().toUtf8() + '|' + QByteArray::number(file.size()) + '|'
        + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
}

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// The build of the code that makes the template, and the start of its
// folder's name: the program's own, or the libraries' (shared by every program
// linked after their last change).
struct Stamp
{
    QByteArray bytes;
    QString prefix;
};

Stamp buildStamp(const QString& name, TemplateScope scope)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (scope == TemplateScope::Build) {
        QByteArray libraries;
        bool programIsNewer = true;
        for (const QString& library : QStringLiteral(ZV_TEMPLATE_LIBRARIES).split(QLatin1Char('|'))) {
            const QFileInfo file(library);
            libraries += fileStamp(file);
            programIsNewer = programIsNewer && file.exists() && file.lastModified() <= program.lastModified();
        }
        if (programIsNewer)
            return {libraries, QStringLiteral("build-") + name + QLatin1Char('-')};
    }
    return {fileStamp(program), programName() + QLatin1Char('-') + name + QLatin1Char('-')};
}

QString hashOf(const QByteArray& bytes, int length)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(length));
}

// <prefix><build>-<key>: the templates of one build under a name share the
// start of their folders' names.
QString buildPart(const Stamp& stamp)
{
    return stamp.prefix + hashOf(stamp.bytes, 12) + QLatin1Char('-');
}

// Removes the templates that earlier builds made under this name, and what a
// making cut short left (only the lock's holder makes one).
void removeEarlierTemplates(const QDir& base, const Stamp& stamp)
{
    const QRegularExpression ofTheName(QLatin1Char('^') + QRegularExpression::escape(stamp.prefix)
                                       + QStringLiteral("[0-9a-f]{12}-[0-9a-f]{16}(\\.part[0-9]+)?$"));
    for (const QString& folder : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (ofTheName.match(folder).hasMatch()
            && (!folder.startsWith(buildPart(stamp)) || folder.contains(QLatin1Char('.'))))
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
QString templateFolder(const Stamp& stamp, const QStringList& files, const QByteArray& key,
                       const std::function<void(const QString&)>& make)
{
    const QDir base(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("filetemplates")));
    const QString folder = buildPart(stamp) + hashOf(key, 16);
    const QString path = base.filePath(folder);
    if (QFileInfo(path).isDir())
        return path;
    if (!QDir().mkpath(base.path()))
        fail(QStringLiteral("cannot create the templates' folder ") + base.path());
    // One process makes it; the others wait and take it. A lock whose process
    // died is taken over; a long making is waited for.
    QLockFile lock(base.filePath(stamp.prefix + QStringLiteral("lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockWaitMs))
        fail(QStringLiteral("the template's lock was not free in time: ") + path);
    if (!QFileInfo(path).isDir()) {
        removeEarlierTemplates(base, stamp);
        makeTemplate(base, folder, files, make);
    }
    return path;
}

} // namespace

void copyFromTemplate(const QString& name, const QStringList& files, const QByteArray& key, const QString& target,
                      const std::function<void(const QString& folder)>& make, TemplateScope scope)
{
    const QDir from(templateFolder(buildStamp(name, scope), files, key, make));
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
