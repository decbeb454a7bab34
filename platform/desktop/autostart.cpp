#include "platform/desktop/autostart.h"

#include "platform/ini/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace zv::desktop {
namespace {

// One argument of a desktop entry's Exec line: quoted when it holds a blank or a
// reserved character, with the characters that a quoted argument escapes.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(u'%', QStringLiteral("%%"));
    const bool plain =
        !text.isEmpty() && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); });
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

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/");
}

void writeAutostartEntry(const QString& path, const QString& name, const QString& command, bool once)
{
    // A run-once entry deletes itself before it starts the command.
    const QStringList arguments = once
        ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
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

} // namespace zv::desktop
