#include "platform/desktop/shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

namespace zv::desktop {
namespace {

// The program a file names: a path to an executable file, or a bare name found
// on the search path. Empty when it is no program.
QString programOf(const QString& file)
{
    if (file.contains(u'/')) {
        const QFileInfo info(file);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(file);
}

} // namespace

QString BilgisayarAdi()
{
    return QSysInfo::machineHostName();
}

OpenResult MailGonder(const QString& address)
{
    return openAddress(QUrl(QStringLiteral("mailto:") + address, QUrl::TolerantMode));
}

OpenResult WebSayfasiAc(const QString& address)
{
    return openAddress(QUrl::fromUserInput(address));
}

OpenResult KabukAc(const QString& file, const QString& parameters)
{
    if (const QString program = programOf(file); !program.isEmpty())
        return QProcess::startDetached(program, QProcess::splitCommand(parameters)) ? OpenResult::Opened
                                                                                    : OpenResult::NotStarted;
    if (QFileInfo::exists(file))
        return openDocument(file);
    const QUrl address(file, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty() || address.isLocalFile())
        return OpenResult::NotStarted;
    return openAddress(address);
}

void DosyaCalistir(const QString& file, const QString& parameters)
{
    KabukAc(file, parameters);
}

} // namespace zv::desktop
