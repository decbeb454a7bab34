#include "library/general/fbclientcheck.h"

#include "platform/fb/client.h"
#include "platform/widgets/messagebox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace zv::general {

bool firebirdClientAcceptable(const QString& version)
{
    // The 3.0 client answers its version as "LI-V6.3.11.33637 Firebird 3.0": the
    // product version appears only as the closing "Firebird 3.0".
    static const QStringList accepted = {QStringLiteral("2.1.3"), QStringLiteral("2.5."), QStringLiteral("3.0."),
                                         QStringLiteral("Firebird 3.0")};
    return std::any_of(accepted.cbegin(), accepted.cend(),
                       [&version](const QString& part) { return version.contains(part); });
}

QString firebirdClientMessage(const QString& version)
{
    return QStringLiteral("Uyumsuz firebird sürümü : \nKullanılan Sürüm : ") + version
        + QStringLiteral("\nGerekli Sürüm : 2.1.3.xxxx veya 2.5.x.xxxx");
}

bool DosyaAc(const QString& file, const QString& parameters)
{
    if (parameters.trimmed().isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return QProcess::startDetached(file, QProcess::splitCommand(parameters));
}

QString ExeDizini()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool checkFirebirdClient(const QString& version, const QString& noteFolder)
{
    if (firebirdClientAcceptable(version))
        return true;
    try {
        zv::widgets::MessageBoxRequest request;
        request.caption = QStringLiteral("Bilgi");
        request.text = firebirdClientMessage(version);
        zv::widgets::showMessageBox(request);
        // Whether the note could be opened changes nothing: the program ends anyway.
        DosyaAc(QDir(noteFolder).filePath(QLatin1String(kFirebirdSetupNote)));
    } catch (const std::exception&) {
        // The check answers; it never raises.
    }
    return false;
}

bool FirebirdSurumKontrol(const QString& noteFolder)
{
    return FirebirdSurumKontrol(noteFolder, zv::fb::ClientLibrary::standard());
}

bool FirebirdSurumKontrol(const QString& noteFolder, zv::fb::ClientLibrary& library)
{
    QString version;
    try {
        version = library.version();
    } catch (const std::exception&) {
        // An unreadable version counts as a missing library.
    }
    return checkFirebirdClient(version, noteFolder);
}

} // namespace zv::general
