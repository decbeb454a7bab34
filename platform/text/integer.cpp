#include "platform/text/integer.h"

namespace zv::text {
namespace {

int digitValue(QChar ch, int base)
{
    const char16_t c = ch.unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value;
}

// The digits as a magnitude, or nothing when a sign is not a digit or the
// magnitude passes limit.
std::optional<qint64> magnitude(QStringView digits, int base, qint64 limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar ch : digits) {
        const int digit = digitValue(ch, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<qint32> parseInteger(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (!text.isEmpty() && text.front() == u'$') {
        const auto bits = magnitude(text.mid(1), 16, 0xFFFFFFFFll);
        if (!bits)
            return std::nullopt;
        const auto value = static_cast<qint32>(static_cast<quint32>(*bits));
        return negative ? static_cast<qint32>(0u - static_cast<quint32>(value)) : value;
    }
    const auto value = magnitude(text, 10, negative ? 0x80000000ll : 0x7FFFFFFFll);
    if (!value)
        return std::nullopt;
    return static_cast<qint32>(negative ? -*value : *value);
}

} // namespace zv::text
