#include "reports/model/colors.h"

#include <array>

namespace zv::reports {

namespace {

struct Named
{
    const char* name;
    int value;
};

constexpr std::array<Named, 25> Colors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clBtnFace", int(0xFF00000F)},
    {"clWindow", int(0xFF000005)},
    {"clWindowText", int(0xFF000008)},
}};

} // namespace

std::optional<int> colorFromName(const QString& name)
{
    for (const Named& c : Colors)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

QString colorName(int color)
{
    for (const Named& c : Colors)
        if (c.value == color)
            return QLatin1String(c.name);
    return {};
}

std::optional<int> parseColor(const QString& text)
{
    const QString t = text.trimmed();
    if (auto named = colorFromName(t))
        return named;
    bool ok = false;
    const int value = t.startsWith(QLatin1Char('$')) ? int(t.mid(1).toUInt(&ok, 16)) : t.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace zv::reports
