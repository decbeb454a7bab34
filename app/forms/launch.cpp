#include "app/forms/launch.h"

#include "app/forms/messages.h"
#include "app/forms/shell.h"
#include "app/session/loginstate.h"
#include "platform/desktop/opener.h"
#include "platform/ini/inifile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace zv::forms {
namespace {

const QString kYardimGosterilemez =
    QStringLiteral("Yardım dosyası (%1) açılamadı: bu bilgisayarda bu türdeki dosyaları gösterecek bir "
                   "program tanımlı değil.");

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

// One argument of a desktop entry's Exec line: quoted when it holds a blank or a
// reserved character, with the characters that a quoted argument escapes.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(u'%', QStringLiteral("%%"));
    const bool plain = !text.isEmpty() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return reserved.contains(c);
    });
    if (plain)
        return text;
    QString quoted;
    for (const QChar c : std::as_const(text)) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// A text as one word of the shell.
QString shellWord(const QString& text)
{
    QString word = text;
    return u'\'' + word.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString execLine(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments)
        words << execArgument(argument);
    // The value of a desktop entry keeps its backslashes doubled.
    return words.join(u' ').replace(u'\\', QStringLiteral("\\\\"));
}

QString escapedValue(const QString& value)
{
    QString text = value;
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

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

QString yardimWebAdresi()
{
    return QStringLiteral("http://www.korvedan.com.tr/programlar/prg.php?id=ZLV7");
}

bool YardimAc(const QString& helpFile, const QString& topicKey, const QStringList& topics)
{
    if (!QFileInfo::exists(helpFile)) {
        WebSayfasiAc(yardimWebAdresi());
        return false;
    }
    // The desktop's viewers open a help file at its own start page: a topic
    // cannot be handed to them, so the file opens whichever topic was asked.
    (void)topicKey;
    (void)topics;
    if (zv::desktop::openWithViewer(helpFile))
        return true;
    BilgiVer(kYardimGosterilemez.arg(QFileInfo(helpFile).fileName()), 1);
    return false;
}

QString autostartDosyasi(bool once)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/");
    return folder + (once ? QStringLiteral("zelvanor-once.desktop") : QStringLiteral("zelvanor.desktop"));
}

void BaslangicaEkle(const QString& name, const QString& command, bool once)
{
    const QString path = autostartDosyasi(once);
    // A run-once entry deletes itself before it starts the command.
    const QStringList arguments =
        once ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                           QStringLiteral("rm -f -- %1; exec %2").arg(shellWord(path), shellWord(command))}
             : QStringList{command};
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(escapedValue(name), execLine(arguments));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw zv::ini::IniError(path, QStringLiteral("the folder cannot be made"));
    QSaveFile file(path);
    const QByteArray bytes = entry.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw zv::ini::IniError(path, file.errorString());
}

void ProgramiBaslangicaEkle(QWidget* button)
{
    BaslangicaEkle(QStringLiteral("KORVEDAN Zelvanor"), QCoreApplication::applicationFilePath(), false);
    BilgiVer(QStringLiteral("Program Windows Başlangıcına eklendi !"), zv::session::MesajTipi, button);
}

} // namespace zv::forms
