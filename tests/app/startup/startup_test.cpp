#include "app/startup/startup.h"

#include "app/data/d_genel.h"
#include "app/mainwindow/anaf.h"
#include "app/startup/tsplashf.h"
#include "library/controls/kvanimate.h"
#include "tests/app/forms/formstest.h"
#include "platform/widgets/apptitle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zv::startup::TSplashF;

TEST(Splash, OnlyAFirstParameterOfMinusSpInAnyCaseHidesIt)
{
    const struct
    {
        QStringList arguments;
        bool shown;
    } cases[] = {
        {{"zelvanor"}, true},
        {{"zelvanor", "-sp"}, false},
        {{"zelvanor", "-SP"}, false},
        {{"zelvanor", "-Sp"}, false},
        {{"zelvanor", "-s"}, true},
        {{"zelvanor", "-spx"}, true},
        {{"zelvanor", "-g", "-sp"}, true},
        {{}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::startup::splashGosterilsin(c.arguments), c.shown) << c.arguments.join(u' ').toStdString();
}

TEST(Splash, VersionRowShowsABetaNumberOnlyForFourPartVersions)
{
    const struct
    {
        const char* version;
        const char* shown;
    } cases[] = {
        {"s1.02.02", "s1.02.02"},
        {"s1.02.02.05", "s1.02.02 (Beta-05)"},
        {"s1.02", "s1.02"},
        {"s1.2.3.4.5", "s1.2.3.4.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSplashF::surumMetni(QLatin1String(c.version)), QLatin1String(c.shown)) << c.version;
    EXPECT_EQ(TSplashF::kSurum, QStringLiteral("s1.02.02"));
}

// Rows of the picture where the text layers changed the background.
QList<int> changedRows(const QImage& picture)
{
    const QImage plain = TSplashF::arkaPlan().convertToFormat(picture.format());
    QList<int> rows;
    for (int y = 0; y < picture.height(); ++y) {
        if (memcmp(picture.constScanLine(y), plain.constScanLine(y), size_t(picture.bytesPerLine())) != 0)
            rows << y;
    }
    return rows;
}

TEST(Splash, PictureCarriesTheThreeTextLayersAndTheFadeIsSet)
{
    TSplashF splash;
    EXPECT_EQ(splash.size(), QSize(500, 310));
    const QImage& picture = splash.resim();
    ASSERT_EQ(picture.size(), QSize(500, 310));
    auto* image = splash.findChild<QLabel*>(QStringLiteral("ImageSplash"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().toImage().convertToFormat(picture.format()), picture);

    const QList<int> rows = changedRows(picture);
    ASSERT_FALSE(rows.isEmpty());
    // Each layer starts at its row; nothing is drawn above the first one.
    EXPECT_GE(rows.first(), 50);
    for (int row : {110, 260})
        EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(), [row](int y) { return y >= row && y < row + 20; })) << row;

    ASSERT_NE(splash.KvAnimate1, nullptr);
    EXPECT_TRUE(splash.KvAnimate1->active());
    EXPECT_EQ(splash.KvAnimate1->startStep(), 5u);
    EXPECT_EQ(splash.KvAnimate1->stopStep(), 5u);
}

TEST(Startup, PreparesTheProgramWithOrWithoutTheSplash)
{
    const QString share = qEnvironmentVariable("ZELVANOR_SHARE");
    ASSERT_FALSE(share.isEmpty());
    for (const char* first : {"-sp", "-SP", "", "-x"}) {
        SCOPED_TRACE(first);
        QTemporaryDir home;
        const zv::forms::test::ScopedEnv env("ZELVANOR_HOME", home.path().toUtf8());
        std::optional<zv::startup::Program> program =
            zv::startup::ProgramiHazirla({QStringLiteral("zelvanor"), QLatin1String(first)});
        ASSERT_TRUE(program.has_value());
        EXPECT_EQ(program->splashGosterildi, QByteArray(first).toLower() != "-sp");
        EXPECT_EQ(zv::widgets::applicationTitle(), QStringLiteral("KORVEDAN Zelvanor"));
        EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("mts.azt"))));

        ASSERT_TRUE(program->D_Genel);
        EXPECT_EQ(zv::app::D_Genel, program->D_Genel.get());
        EXPECT_FALSE(program->D_Genel->Ana_DB.connected());
        ASSERT_TRUE(program->AnaF);
        EXPECT_EQ(program->AnaF->windowTitle(), QStringLiteral("KORVEDAN Zelvanor"));
        EXPECT_EQ(program->AnaF->objectName(), QStringLiteral("AnaF"));
        EXPECT_EQ(zv::mainwindow::AnaF, program->AnaF.get());
        EXPECT_NE(program->AnaF->mdiArea(), nullptr);
        // Nothing has run the login yet.
        EXPECT_TRUE(program->AnaF->BaslangicBekliyor);
        // The splash is gone once the main window stands.
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TSplashF*>(widget), nullptr);
        // No OpenGL driver is loaded at start: the context the browser engine
        // shares comes with the first news window.
        EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    }
    EXPECT_EQ(zv::app::D_Genel, nullptr);
    EXPECT_EQ(zv::mainwindow::AnaF, nullptr);
}

} // namespace
