#include "platform/text/turkish.h"

#include "platform/text/cp1254.h"

#include <algorithm>

namespace zv::text {
namespace {

constexpr char16_t kDottedCapitalI = 0x0130; // İ
constexpr char16_t kDotlessSmallI = 0x0131;  // ı

bool inCp1254(QChar ch)
{
    return charToCp1254(ch) != '?' || ch == u'?';
}

// One character through Qt's mapping, kept as it is when the result would not
// survive code page 1254.
QChar mapped(QChar ch, QChar other)
{
    return inCp1254(other) ? other : ch;
}

QChar upperChar(QChar ch)
{
    const QChar letter = turkishUpperLetter(ch);
    return letter != ch ? letter : mapped(ch, ch.toUpper());
}

QChar lowerChar(QChar ch)
{
    switch (ch.unicode()) {
    case u'I':
        return QChar(kDotlessSmallI);
    case kDottedCapitalI:
        return QChar(u'i');
    default:
        return mapped(ch, ch.toLower());
    }
}

QChar foldChar(QChar ch)
{
    switch (ch.unicode()) {
    case u'Ç':
        return QChar(u'C');
    case u'Ğ':
        return QChar(u'G');
    case u'Ö':
        return QChar(u'O');
    case u'Ü':
        return QChar(u'U');
    case kDottedCapitalI:
        return QChar(u'I');
    case u'Ş':
        return QChar(u'S');
    case u'ç':
        return QChar(u'c');
    case u'ğ':
        return QChar(u'g');
    case u'ö':
        return QChar(u'o');
    case u'ü':
        return QChar(u'u');
    case kDotlessSmallI:
        return QChar(u'i');
    case u'ş':
        return QChar(u's');
    default:
        return ch;
    }
}

// The place of a character in the Turkish order, case left aside.
int turkishWeight(QChar ch)
{
    static const QString kAlphabet = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ");
    constexpr int kLetters = 0x10000;
    const QChar upper = upperChar(ch);
    const int letter = int(kAlphabet.indexOf(upper));
    if (letter >= 0)
        return kLetters + letter;
    return upper.unicode() < u'A' ? upper.unicode() : 2 * kLetters + upper.unicode();
}

template <typename Map>
QString eachChar(QStringView text, Map map)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar ch : text)
        *out++ = map(ch);
    return result;
}

} // namespace

QChar turkishUpperLetter(QChar ch)
{
    switch (ch.unicode()) {
    case u'i':
        return QChar(kDottedCapitalI);
    case kDotlessSmallI:
        return QChar(u'I');
    case u'ç':
        return QChar(u'Ç');
    case u'ğ':
        return QChar(u'Ğ');
    case u'ö':
        return QChar(u'Ö');
    case u'ü':
        return QChar(u'Ü');
    case u'ş':
        return QChar(u'Ş');
    default:
        break;
    }
    return ch >= u'a' && ch <= u'z' ? QChar(ch.unicode() - (u'a' - u'A')) : ch;
}

QString turkishUpperLetters(QStringView text)
{
    return eachChar(text, turkishUpperLetter);
}

QString turkishUpper(QStringView text)
{
    return eachChar(text, upperChar);
}

QString turkishLower(QStringView text)
{
    return eachChar(text, lowerChar);
}

QString foldTurkish(QStringView text)
{
    return eachChar(text, foldChar);
}

bool sameTextIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    return a.compare(b, Qt::CaseInsensitive) == 0 || turkishUpper(a) == turkishUpper(b);
}

int compareTurkish(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const int d = turkishWeight(a[i]) - turkishWeight(b[i]))
            return d;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace zv::text
