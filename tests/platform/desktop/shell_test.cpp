#include "platform/desktop/shell.h"

#include "tests/support/urlcatcher.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using zv::desktop::OpenResult;

TEST(ShellTest, MailAndWebAddressesGoToTheDesktop)
{
    zv::test::UrlCatcher catcher({QStringLiteral("mailto"), QStringLiteral("http")});
    EXPECT_EQ(zv::desktop::MailGonder(QStringLiteral("muhasebe@ornek.com.tr")), OpenResult::Opened);
    EXPECT_EQ(zv::desktop::WebSayfasiAc(QStringLiteral("www.ornek.com.tr/odeme")), OpenResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("mailto:muhasebe@ornek.com.tr")));
    EXPECT_EQ(catcher.opened[1], QUrl(QStringLiteral("http://www.ornek.com.tr/odeme")));

    // A desktop without a mail program or a browser: nothing is handed over.
    const zv::test::TestDesktop bare;
    EXPECT_EQ(zv::desktop::MailGonder(QStringLiteral("muhasebe@ornek.com.tr")), OpenResult::NoApplication);
    EXPECT_EQ(zv::desktop::WebSayfasiAc(QStringLiteral("www.ornek.com.tr/odeme")), OpenResult::NoApplication);
    EXPECT_EQ(zv::desktop::KabukAc(QStringLiteral("/")), OpenResult::NoApplication);
    EXPECT_EQ(catcher.opened.size(), 2);
}

} // namespace
