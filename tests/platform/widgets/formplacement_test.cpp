#include "platform/ini/inifile.h"
#include "platform/widgets/formplacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace zv::widgets {
namespace {

class FormPlacement : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("Form_Setting_X.ini")); }
};

TEST_F(FormPlacement, NormalWindowRoundTrips)
{
    QWidget window;
    window.setGeometry(30, 40, 320, 240);
    savePlacement(window, file(), QStringLiteral("Form"));
    const ini::IniFile ini(file());
    EXPECT_EQ(ini.readInteger(u"Form", u"Left", -1), 30);
    EXPECT_EQ(ini.readInteger(u"Form", u"Height", -1), 240);
    EXPECT_EQ(ini.readInteger(u"Form", u"State", -1), 0);

    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    restorePlacement(other, file(), QStringLiteral("Form"));
    EXPECT_EQ(other.geometry(), QRect(30, 40, 320, 240));
    EXPECT_FALSE(other.isMaximized());
}

TEST_F(FormPlacement, MaximisedChildKeepsItsLastNormalPlace)
{
    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    child->setGeometry(10, 20, 300, 200);
    area.show();
    savePlacement(*child, file(), QStringLiteral("Form"));
    child->showMaximized();
    savePlacement(*child, file(), QStringLiteral("Form"));
    const ini::IniFile ini(file());
    EXPECT_EQ(ini.readInteger(u"Form", u"State", -1), 2);
    EXPECT_EQ(ini.readInteger(u"Form", u"Width", -1), 300);

    QMdiSubWindow* again = area.addSubWindow(new QWidget);
    again->setGeometry(0, 0, 50, 50);
    restorePlacement(*again, file(), QStringLiteral("Form"));
    EXPECT_TRUE(again->isMaximized());
}

// A place kept on a larger screen (or in a larger area) opens whole inside the
// room there is now, at any screen size.
TEST_F(FormPlacement, APlaceKeptOnALargerScreenOpensInsideTheSmallerOne)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    const struct
    {
        const char* how;
        QRect kept;
    } cases[] = {
        {"hanging over the right and bottom", QRect(screen.right() - 100, screen.bottom() - 50, 400, 300)},
        {"larger than the screen", QRect(0, 0, screen.width() * 2, screen.height() * 2)},
        {"beyond the left and top", QRect(screen.left() - 500, screen.top() - 400, 300, 200)},
    };
    const auto keep = [this](const QRect& kept) {
        ini::IniFile ini(file());
        ini.writeInteger(u"Form", u"Left", kept.x());
        ini.writeInteger(u"Form", u"Top", kept.y());
        ini.writeInteger(u"Form", u"Width", kept.width());
        ini.writeInteger(u"Form", u"Height", kept.height());
        ini.writeInteger(u"Form", u"State", 0);
        ini.save();
    };
    for (const auto& c : cases) {
        keep(c.kept);
        restorePlacement(window, file(), QStringLiteral("Form"));
        EXPECT_TRUE(screen.contains(window.geometry())) << c.how;
        EXPECT_EQ(window.size(), c.kept.size().boundedTo(screen.size())) << c.how;
    }

    // A child window kept in a larger area opens inside its area.
    QMdiArea area;
    area.resize(500, 400);
    area.show();
    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    child->show();
    keep(QRect(300, 250, 900, 700));
    restorePlacement(*child, file(), QStringLiteral("Form"));
    EXPECT_TRUE(area.viewport()->rect().contains(child->geometry())) << child->geometry().x();
}

TEST_F(FormPlacement, NoFileOrSectionLeavesTheWindowAlone)
{
    QWidget window;
    window.setGeometry(5, 6, 70, 80);
    restorePlacement(window, file(), QStringLiteral("Form"));
    EXPECT_EQ(window.geometry(), QRect(5, 6, 70, 80));
    EXPECT_FALSE(QFile::exists(file()));
}

} // namespace
} // namespace zv::widgets
