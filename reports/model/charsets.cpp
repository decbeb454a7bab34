#include "reports/model/charsets.h"

#include <array>
#include <utility>

namespace zv::reports {

namespace {

constexpr std::array<std::pair<const char*, int>, 19> charsets{{
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", DefaultCharset},
    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", TurkishCharset},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};

} // namespace

std::optional<int> charsetFromName(const QString& name)
{
    for (const auto& [n, value] : charsets)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QString charsetName(int charset)
{
    for (const auto& [n, value] : charsets)
        if (value == charset)
            return QString::fromLatin1(n);
    return {};
}

} // namespace zv::reports
