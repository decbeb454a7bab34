#include "platform/desktop/wincolor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

using zv::desktop::fromWinColor;
using zv::desktop::toWinColor;

TEST(WinColor, BgrIntegersAndBack)
{
    const struct
    {
        qint32 value;
        QColor color;
    } rows[] = {
        {0, QColor(0, 0, 0)},
        {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {128, QColor(128, 0, 0)},
        {0x00CE9363, QColor(0x63, 0x93, 0xCE)},
        {16777215, QColor(255, 255, 255)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fromWinColor(row.value), row.color) << row.value;
        EXPECT_EQ(toWinColor(row.color), row.value) << row.value;
    }
}

TEST(WinColor, FlagsSystemColoursAndNoColour)
{
    EXPECT_EQ(fromWinColor(0x0200FF00), QColor(0, 255, 0)) << "palette-relative RGB";
    const qint32 buttonFace = static_cast<qint32>(0xFF00000Fu);
    EXPECT_EQ(fromWinColor(buttonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    const qint32 windowText = static_cast<qint32>(0x80000008u);
    EXPECT_EQ(fromWinColor(windowText), QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_FALSE(fromWinColor(0x1FFFFFFF).isValid()) << "none";
    EXPECT_FALSE(fromWinColor(0x20000000).isValid()) << "default";
    EXPECT_EQ(toWinColor(QColor()), 0);
    EXPECT_EQ(toWinColor(QColor::fromHsv(0, 255, 255)), 0x0000FF) << "any colour model";
}

} // namespace
