#pragma once

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

namespace zv::test {

// A desktop of the test's own for as long as the object lives: the XDG folders
// of a temporary folder (the machine's registrations are not seen), where
// applications can be registered for MIME types. The environment is restored
// afterwards.
class TestDesktop
{
public:
    TestDesktop()
    {
        for (const char* name : kVariables)
            m_saved.append({name, qgetenv(name)});
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString config = m_dir.filePath(QStringLiteral("config"));
        QDir().mkpath(data + QStringLiteral("/applications"));
        QDir().mkpath(config);
        // The MIME types themselves stay the system's.
        QFile::link(QStringLiteral("/usr/share/mime"), data + QStringLiteral("/mime"));
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("system")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("systemconfig")).toLocal8Bit());
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            qunsetenv(name);
    }
    ~TestDesktop()
    {
        for (const auto& [name, value] : std::as_const(m_saved))
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Registers an application (its desktop entry id) with the Exec line for
    // the MIME types, as their default; a terminal one runs in a terminal (a
    // text editor such as vi).
    void registerApplication(const QString& id, const QString& exec, const QStringList& mimeTypes,
                             bool terminal = false)
    {
        QFile entry(m_dir.filePath(QStringLiteral("data/applications/") + id));
        if (entry.open(QIODevice::WriteOnly | QIODevice::Text))
            entry.write(
                QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nMimeType=%3;\n%4")
                    .arg(id, exec, mimeTypes.join(u';'), terminal ? QStringLiteral("Terminal=true\n") : QString())
                    .toUtf8());
        for (const QString& type : mimeTypes)
            m_defaults.append(type + u'=' + id);
        QFile list(m_dir.filePath(QStringLiteral("config/mimeapps.list")));
        if (list.open(QIODevice::WriteOnly | QIODevice::Text))
            list.write((QStringLiteral("[Default Applications]\n") + m_defaults.join(u'\n') + u'\n').toUtf8());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME",    "XDG_DATA_DIRS",           "XDG_CONFIG_HOME",
                                                 "XDG_CONFIG_DIRS",  "XDG_CURRENT_DESKTOP",     "DESKTOP_SESSION",
                                                 "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};
    QTemporaryDir m_dir;
    QList<std::pair<const char*, QByteArray>> m_saved;
    QStringList m_defaults;
};

// Takes the addresses of the given schemes that the desktop would open, for as
// long as the object lives; the test's desktop has a program for them (and,
// for files, for text, HTML, PDF and folders, but for no spreadsheet type), so
// that they are handed over at all.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto")})
        : m_schemes(std::move(schemes))
    {
        QStringList types;
        for (const QString& scheme : m_schemes) {
            QDesktopServices::setUrlHandler(scheme, this, "open");
            if (scheme == QLatin1String("file"))
                types << QStringLiteral("text/plain") << QStringLiteral("text/html")
                      << QStringLiteral("inode/directory") << QStringLiteral("application/pdf");
            else
                types << QStringLiteral("x-scheme-handler/") + scheme;
        }
        desktop.registerApplication(QStringLiteral("zv-test-catcher.desktop"), QStringLiteral("/bin/true %u"), types);
    }
    explicit UrlCatcher(const QString& scheme)
        : UrlCatcher(QStringList{scheme})
    {}
    ~UrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;
    TestDesktop desktop;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList m_schemes;
};

} // namespace zv::test
