#include "platform/desktop/opener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class Catcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(Opener, DocumentsGoToTheDesktopAndProgramsStartDetached)
{
    Catcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    EXPECT_TRUE(zv::desktop::openDocument(QStringLiteral("/tmp/a b/Temp1.txt")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), QStringLiteral("/tmp/a b/Temp1.txt"));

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

#include "opener_test.moc"
