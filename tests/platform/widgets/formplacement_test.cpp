#include "platform/ini/inifile.h"
#include "platform/widgets/formplacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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
