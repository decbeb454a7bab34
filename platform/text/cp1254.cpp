#include "platform/text/cp1254.h"

#include <algorithm>
#include <array>

namespace zv::text {
namespace {

// Characters of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// The high half ordered by character, for the way back from a character to its byte.
struct CharByte
{
    char16_t ch;
    unsigned char byte;
};

constexpr std::array<CharByte, 128> makeReverseTable()
{
    std::array<CharByte, 128> table{};
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end(), [](const CharByte& a, const CharByte& b) { return a.ch < b.ch; });
    return table;
}

constexpr std::array<CharByte, 128> kReverse = makeReverseTable();

} // namespace

QChar cp1254ToChar(unsigned char byte)
{
    return byte < 0x80 ? QChar(byte) : QChar(kHighHalf[byte - 0x80]);
}

char charToCp1254(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code < 0x80)
        return static_cast<char>(code);
    const auto* found = std::lower_bound(kReverse.begin(), kReverse.end(), code,
                                         [](const CharByte& entry, char16_t c) { return entry.ch < c; });
    if (found != kReverse.end() && found->ch == code)
        return static_cast<char>(found->byte);
    return '?';
}

QString fromCp1254(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = cp1254ToChar(static_cast<unsigned char>(byte));
    return text;
}

QByteArray toCp1254(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar ch : text)
        *out++ = charToCp1254(ch);
    return bytes;
}

} // namespace zv::text
