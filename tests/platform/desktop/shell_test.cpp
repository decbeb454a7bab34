#include "platform/desktop/shell.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(ShellTest, MailAndWebAddressesGoToTheDesktop)
{
    UrlCatcher catcher;
    for (const char* scheme : {"mailto", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    zv::desktop::MailGonder(QStringLiteral("muhasebe@ornek.com.tr"));
    zv::desktop::WebSayfasiAc(QStringLiteral("www.ornek.com.tr/odeme"));
    for (const char* scheme : {"mailto", "http"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("mailto:muhasebe@ornek.com.tr")));
    EXPECT_EQ(catcher.opened[1], QUrl(QStringLiteral("http://www.ornek.com.tr/odeme")));
}

} // namespace

#include "shell_test.moc"
