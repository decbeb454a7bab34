#include "platform/desktop/opener.h"

#include "tests/support/scoped.h"
#include "tests/support/urlcatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using zv::desktop::OpenResult;

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Waits until the file holds the text (a program started detached writes it).
bool waitForText(const QString& path, const QString& text)
{
    const QDeadlineTimer deadline(10000);
    while (fileText(path) != text && !deadline.hasExpired())
        QThread::msleep(20);
    return fileText(path) == text;
}

// A program that writes its arguments, each followed by "|", into the marker file.
QString recorder(const QTemporaryDir& dir, const QString& marker)
{
    const QString program = dir.filePath(QStringLiteral("kaydedici.sh"));
    QFile script(program);
    if (script.open(QIODevice::WriteOnly))
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return program;
}

TEST(Opener, DocumentsGoToTheDesktopWhenItHasAProgramForThem)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("a b/Temp1.txt"));
    const QString html = dir.filePath(QStringLiteral("Temp.html"));
    {
        zv::test::UrlCatcher catcher(QStringLiteral("file"));
        EXPECT_EQ(zv::desktop::openDocument(text), OpenResult::Opened);
        EXPECT_EQ(zv::desktop::openDocument(dir.path()), OpenResult::Opened);
        ASSERT_EQ(catcher.opened.size(), 2);
        EXPECT_EQ(catcher.opened[0].toLocalFile(), text);
        EXPECT_EQ(catcher.opened[1].toLocalFile(), dir.path());
    }
    // A desktop with nothing for the types: nothing is handed over, and the answer says so.
    zv::test::UrlCatcher catcher(QStringLiteral("file"));
    {
        const zv::test::TestDesktop bare;
        EXPECT_EQ(zv::desktop::openDocument(text), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openDocument(html), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openAddress(QUrl(QStringLiteral("mailto:a@b.com.tr"))), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openSpreadsheet(text), OpenResult::NoApplication);
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// A program that cannot show anything does not count as opening: a terminal
// program (the stock text handler may be vi) without a terminal to run in, or
// an entry whose program is not installed. The user is then told, instead of
// nothing happening.
TEST(Opener, AProgramThatCannotStartOpensNothing)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("Temp1.txt"));
    const QString marker = dir.filePath(QStringLiteral("acilan"));
    const QString editor = recorder(dir, marker);
    const zv::test::ScopedEnv noTerminal("TERMINAL", "zv-no-such-terminal");
    {
        zv::test::UrlCatcher catcher(QStringList{});
        catcher.desktop.registerApplication(QStringLiteral("zv-test-vi.desktop"), editor + QStringLiteral(" %F"),
                                            {QStringLiteral("text/plain"), QStringLiteral("text/html"),
                                             QStringLiteral("text/tab-separated-values"),
                                             QStringLiteral("x-scheme-handler/mailto")},
                                            true);
        EXPECT_EQ(zv::desktop::openDocument(text), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openSpreadsheet(text), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openAddress(QUrl(QStringLiteral("mailto:a@b.com.tr"))), OpenResult::NoApplication);
        EXPECT_EQ(zv::desktop::openAddress(QUrl(QStringLiteral("http://ornek.com.tr"))), OpenResult::NoApplication);
        EXPECT_FALSE(QFile::exists(marker)) << "nothing was started";

        // With a terminal to run in, the same program opens the file.
        const zv::test::ScopedEnv terminal("TERMINAL", "/bin/true");
        EXPECT_EQ(zv::desktop::openSpreadsheet(text), OpenResult::Opened);
        EXPECT_TRUE(waitForText(marker, text + u'|'));
    }
    zv::test::UrlCatcher catcher(QStringList{});
    catcher.desktop.registerApplication(QStringLiteral("zv-test-gone.desktop"), QStringLiteral("zv-no-such-program %f"),
                                        {QStringLiteral("text/plain")});
    EXPECT_EQ(zv::desktop::openDocument(text), OpenResult::NoApplication);
}

// A tab-separated table goes to the application registered for tab-separated
// values (or for a spreadsheet type), started on the file, whatever the file's
// extension; without one, to the program for the file's own type.
TEST(Opener, ATableOpensInTheSpreadsheetProgram)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("Temp 1.txt"));
    const QString marker = dir.filePath(QStringLiteral("acilan"));
    for (const char* type : {"text/tab-separated-values", "application/vnd.oasis.opendocument.spreadsheet"}) {
        QFile::remove(marker);
        zv::test::UrlCatcher catcher(QStringLiteral("file"));
        catcher.desktop.registerApplication(QStringLiteral("zv-test-calc.desktop"),
                                            recorder(dir, marker) + QStringLiteral(" --calc %U"),
                                            {QString::fromLatin1(type)});
        EXPECT_EQ(zv::desktop::applicationFor(QString::fromLatin1(type)), QStringLiteral("zv-test-calc.desktop"));
        EXPECT_EQ(zv::desktop::openSpreadsheet(table), OpenResult::Opened) << type;
        EXPECT_TRUE(waitForText(marker, QStringLiteral("--calc|") + table + u'|'))
            << type << ": " << fileText(marker).toStdString();
        EXPECT_TRUE(catcher.opened.isEmpty()) << type;
    }
    // An application the list names that is not installed counts as none.
    zv::test::UrlCatcher catcher(QStringLiteral("file"));
    catcher.desktop.registerApplication(QStringLiteral("zv-test-calc.desktop"),
                                        recorder(dir, marker) + QStringLiteral(" %f"),
                                        {QStringLiteral("text/tab-separated-values")});
    QFile::remove(catcher.desktop.path(QStringLiteral("data/applications/zv-test-calc.desktop")));
    EXPECT_EQ(zv::desktop::applicationFor(QStringLiteral("text/tab-separated-values")), QString());
    EXPECT_EQ(zv::desktop::openSpreadsheet(table), OpenResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), table);
}

// The desktop's answer for a type is asked of xdg-mime once for as long as the
// registrations stay the same; a new default or a removed application is seen
// at the next call.
TEST(Opener, TheDesktopsAnswerIsAskedOnceUntilTheRegistrationsChange)
{
    const QString realTool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (realTool.isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    QTemporaryDir tools;
    const QString asked = tools.filePath(QStringLiteral("asked"));
    const QString tool = tools.filePath(QStringLiteral("xdg-mime"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$3\" >> '%1'\nexec '%2' \"$@\"\n").arg(asked, realTool).toUtf8());
    script.close();
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    const zv::test::ScopedEnv path("PATH", tools.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    const auto timesAsked = [&] { return fileText(asked).count(u'\n'); };
    const QString type = QStringLiteral("text/csv");
    {
        zv::test::TestDesktop desktop;
        desktop.registerApplication(QStringLiteral("zv-test-calc.desktop"), QStringLiteral("/bin/true %f"), {type});
        EXPECT_EQ(zv::desktop::applicationFor(type), QStringLiteral("zv-test-calc.desktop"));
        EXPECT_EQ(zv::desktop::applicationFor(type), QStringLiteral("zv-test-calc.desktop"));
        EXPECT_EQ(timesAsked(), 1);

        // Another application chosen as the default for the type.
        desktop.registerApplication(QStringLiteral("zv-test-sheet.desktop"), QStringLiteral("/bin/true %f"),
                                    {QStringLiteral("text/x-zv-other")});
        QFile list(desktop.path(QStringLiteral("config/mimeapps.list")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Text));
        list.write("[Default Applications]\ntext/csv=zv-test-sheet.desktop\n");
        list.close();
        EXPECT_EQ(zv::desktop::applicationFor(type), QStringLiteral("zv-test-sheet.desktop"));
        EXPECT_EQ(timesAsked(), 2);
        // Its removal is seen: the desktop falls back to the other program for the type.
        QFile::remove(desktop.path(QStringLiteral("data/applications/zv-test-sheet.desktop")));
        EXPECT_EQ(zv::desktop::applicationFor(type), QStringLiteral("zv-test-calc.desktop"));
        EXPECT_EQ(timesAsked(), 3);
    }
    // Another desktop (other folders) is asked anew.
    {
        zv::test::TestDesktop bare;
        EXPECT_EQ(zv::desktop::applicationFor(type), QString());
        EXPECT_EQ(timesAsked(), 4);
    }
}

TEST(Opener, ProgramsStartDetached)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    ASSERT_TRUE(zv::desktop::startProgram(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QStringLiteral("echo > \"$0\""), marker}));
    const QDeadlineTimer deadline(5000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(zv::desktop::startProgram(dir.filePath(QStringLiteral("yok")), {}));
}

} // namespace
