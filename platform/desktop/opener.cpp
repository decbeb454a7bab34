#include "platform/desktop/opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <filesystem>
#include <mutex>
#include <optional>

namespace zv::desktop {
namespace {

constexpr int kQueryTimeoutMs = 5000;

// The types a spreadsheet program registers for, the tab-separated one first.
const QStringList& spreadsheetTypes()
{
    static const QStringList types = {
        QStringLiteral("text/tab-separated-values"),
        QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("text/csv"),
    };
    return types;
}

// The first line that xdg-mime answers to the query (empty when it answers
// nothing, also when the tool is missing); nullopt when it failed or did not
// run to its end.
std::optional<QString> askXdgMime(const QStringList& arguments)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

// The time a file or folder was last changed, to the nanosecond; 0 when it is not there.
QString changeTimeOf(const QString& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(QFile::encodeName(path).toStdString(), error);
    return QString::number(error ? 0 : qint64(time.time_since_epoch().count()));
}

// A fingerprint of where the desktop's default applications are read from:
// the variables that choose the folders and the desktop, and the change times
// of the configuration and application folders and of the lists in them. An
// application installed, removed or chosen as a default changes it.
QString registrationStamp()
{
    QStringList stamp;
    for (const char* name : {"PATH", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        stamp << qEnvironmentVariable(name);
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
        + QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    const QStringList lists = {QStringLiteral("*mimeapps.list"), QStringLiteral("defaults.list"),
                               QStringLiteral("mimeinfo.cache")};
    for (const QString& folder : folders) {
        stamp << folder << changeTimeOf(folder);
        for (const QFileInfo& list : QDir(folder).entryInfoList(lists, QDir::Files))
            stamp << list.fileName() << changeTimeOf(list.filePath()) << QString::number(list.size());
    }
    return stamp.join(u'\n');
}

// xdg-mime's default desktop entry for a MIME type. Asking xdg-mime starts a
// shell script that takes a noticeable moment (up to a second on a busy
// machine), so its answers are kept for as long as the registrations stay
// unchanged (stamp is registrationStamp()); an answer it did not give to its
// end is not kept.
QString defaultEntryFor(const QString& mimeType, const QString& stamp)
{
    static std::mutex guard;
    static QString answersStamp;
    static QHash<QString, QString> answers;
    {
        const std::scoped_lock lock(guard);
        if (stamp != answersStamp) {
            answers.clear();
            answersStamp = stamp;
        }
        if (const auto known = answers.constFind(mimeType); known != answers.cend())
            return known.value();
    }
    const std::optional<QString> entry = askXdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!entry)
        return {};
    const std::scoped_lock lock(guard);
    if (stamp == answersStamp)
        answers.insert(mimeType, *entry);
    return *entry;
}

bool desktopToolsThere()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

// An installed application: its desktop entry and the file that holds it.
struct Application
{
    QString entry;
    QString file;

    bool isEmpty() const { return entry.isEmpty(); }
};

// The desktop's applications as one hand-over sees them: the registration
// stamp is worked out once, at the first question, and serves every type the
// hand-over asks about.
class Registrations
{
public:
    // The installed application the desktop has for a MIME type; empty when
    // it has none, or names one whose entry is not there (mimeapps.list may
    // name an application that is no longer installed).
    Application applicationFor(const QString& mimeType)
    {
        if (mimeType.isEmpty())
            return {};
        if (!m_stamp)
            m_stamp = registrationStamp();
        const QString entry = defaultEntryFor(mimeType, *m_stamp);
        if (entry.isEmpty())
            return {};
        const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
        if (file.isEmpty())
            return {};
        return {entry, file};
    }

private:
    std::optional<QString> m_stamp;
};

// What a desktop entry's main group says about starting its program.
struct EntryStart
{
    QString exec;          // the Exec line
    bool terminal = false; // Terminal=true: the program runs in a terminal
};

// The desktop entry's main group, read once for both keys (the first of each
// counts).
EntryStart entryStartOf(const QString& entryFile)
{
    EntryStart start;
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return start;
    QTextStream in(&file);
    bool mainGroup = false;
    std::optional<QString> exec;
    std::optional<QString> terminal;
    while (!in.atEnd() && !(exec && terminal)) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'['))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && !exec && line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (mainGroup && !terminal && line.startsWith(QLatin1String("Terminal=")))
            terminal = line.mid(9);
    }
    start.exec = exec.value_or(QString());
    start.terminal = terminal.value_or(QString()).trimmed() == QLatin1String("true");
    return start;
}

bool programThere(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (program.contains(u'/'))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// A terminal program needs a terminal to run in, as the desktop's opener
// looks for it: the one $TERMINAL names, else x-terminal-emulator.
bool terminalThere()
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    if (!chosen.isEmpty())
        return programThere(QProcess::splitCommand(chosen).value(0));
    return programThere(QStringLiteral("x-terminal-emulator"));
}

// Whether starting the entry's program from here shows the user anything: it
// is installed, and a program for a terminal (a text editor such as vi) has a
// terminal to run in. An entry that merely exists does not open a file.
bool canStart(const EntryStart& start)
{
    if (!programThere(QProcess::splitCommand(start.exec).value(0)))
        return false;
    return !start.terminal || terminalThere();
}

bool canStart(const Application& application)
{
    return !application.isEmpty() && canStart(entryStartOf(application.file));
}

// The command line of an Exec line for one file: the file goes where the
// line's file or address field code stands (at the end when it has none); the
// other field codes are dropped.
QStringList commandFor(const QString& exec, const QString& path)
{
    QStringList command;
    bool placed = false;
    for (QString argument : QProcess::splitCommand(exec)) {
        if (argument == QLatin1String("%i") || argument == QLatin1String("%c") || argument == QLatin1String("%k"))
            continue;
        QString out;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%' || i + 1 == argument.size()) {
                out += argument[i];
                continue;
            }
            const QChar code = argument[++i];
            if (code == u'%') {
                out += u'%';
            } else if (QStringLiteral("fFuU").contains(code)) {
                out += path;
                placed = true;
            }
        }
        if (!out.isEmpty())
            command << out;
    }
    if (!placed && !command.isEmpty())
        command << path;
    return command;
}

// Starts an application's program on a file.
OpenResult launch(const EntryStart& start, const QString& path)
{
    const QStringList command = commandFor(start.exec, path);
    if (command.isEmpty())
        return OpenResult::NotStarted;
    return QProcess::startDetached(command.first(), command.mid(1)) ? OpenResult::Opened : OpenResult::NotStarted;
}

OpenResult openUrl(const QUrl& address)
{
    return QDesktopServices::openUrl(address) ? OpenResult::Opened : OpenResult::NotStarted;
}

// Opens a local file or folder (by its absolute path) with the desktop's
// opener when the desktop has a program for its type (without the desktop's
// tools, the opener alone decides).
OpenResult openAbsolute(const QString& absolute, Registrations& registrations)
{
    if (desktopToolsThere() && !canStart(registrations.applicationFor(mimeTypeOf(absolute))))
        return OpenResult::NoApplication;
    return openUrl(QUrl::fromLocalFile(absolute));
}

} // namespace

QString applicationFor(const QString& mimeType)
{
    return Registrations().applicationFor(mimeType).entry;
}

QString mimeTypeOf(const QString& path)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("inode/directory");
    return QMimeDatabase().mimeTypeForFile(path).name();
}

OpenResult openDocument(const QString& path)
{
    Registrations registrations;
    return openAbsolute(QFileInfo(path).absoluteFilePath(), registrations);
}

OpenResult openSpreadsheet(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Registrations registrations;
    // The entry is read once, for the check and for the start.
    for (const QString& type : spreadsheetTypes()) {
        const Application application = registrations.applicationFor(type);
        if (application.isEmpty())
            continue;
        if (const EntryStart start = entryStartOf(application.file); canStart(start))
            return launch(start, absolute);
    }
    return openAbsolute(absolute, registrations);
}

OpenResult openAddress(const QUrl& address)
{
    if (!address.isValid() || address.scheme().isEmpty())
        return OpenResult::NotStarted;
    if (address.isLocalFile())
        return openDocument(address.toLocalFile());
    // Without the desktop's tools the opener alone decides.
    if (!desktopToolsThere())
        return openUrl(address);
    const QString scheme = address.scheme().toLower();
    Registrations registrations;
    if (canStart(registrations.applicationFor(QStringLiteral("x-scheme-handler/") + scheme)))
        return openUrl(address);
    // A web page also opens in the program the desktop has for web pages.
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (web && canStart(registrations.applicationFor(QStringLiteral("text/html"))))
        return openUrl(address);
    return OpenResult::NoApplication;
}

QString viewerFor(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QString type = askXdgMime({QStringLiteral("query"), QStringLiteral("filetype"), path}).value_or(QString());
    if (type.isEmpty())
        return {};
    return askXdgMime({QStringLiteral("query"), QStringLiteral("default"), type}).value_or(QString());
}

bool openWithViewer(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || viewerFor(path).isEmpty())
        return false;
    return QProcess::startDetached(opener, {QFileInfo(path).absoluteFilePath()});
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace zv::desktop
