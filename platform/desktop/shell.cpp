#include "platform/desktop/shell.h"

#include <QDesktopServices>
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

void MailGonder(const QString& address)
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address, QUrl::TolerantMode));
}

void WebSayfasiAc(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool KabukAc(const QString& file, const QString& parameters)
{
    if (const QString program = programOf(file); !program.isEmpty())
        return QProcess::startDetached(program, QProcess::splitCommand(parameters));
    const QUrl address = QFileInfo::exists(file) ? QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())
                                                 : QUrl(file, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty() || (address.isLocalFile() && !QFileInfo::exists(file)))
        return false;
    return QDesktopServices::openUrl(address);
}

void DosyaCalistir(const QString& file, const QString& parameters)
{
    KabukAc(file, parameters);
}

} // namespace zv::desktop
