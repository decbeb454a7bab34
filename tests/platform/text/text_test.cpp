#include "platform/text/cp1254.h"
#include "platform/text/integer.h"
#include "platform/text/turkish.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace zv::text;
using namespace Qt::StringLiterals;

TEST(Cp1254, EveryByteRoundTripsThroughItsOwnCharacter)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(static_cast<char>(byte));
    const QString text = fromCp1254(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(QSet<QChar>(text.cbegin(), text.cend()).size(), 256) << "two bytes share a character";
    EXPECT_EQ(toCp1254(text), all);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(static_cast<unsigned char>(charToCp1254(cp1254ToChar(byte))), byte) << byte;
}

TEST(Cp1254, KnownCharactersAndOutsiders)
{
    EXPECT_EQ(toCp1254(QStringLiteral("ĞİŞğış€")), QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE\x80"));
    EXPECT_EQ(toCp1254(QStringLiteral("Ωa✓")), QByteArray("?a?"));
}

struct CaseRow
{
    const char16_t* text;
    const char16_t* upper;
    const char16_t* lower;
    const char16_t* folded;
};

const CaseRow kCases[] = {
    {u"istanbul", u"İSTANBUL", u"istanbul", u"istanbul"},
    {u"ılık IŞIK", u"ILIK IŞIK", u"ılık ışık", u"ilik ISIK"},
    {u"İzmir", u"İZMİR", u"izmir", u"Izmir"},
    {u"çğöüş ÇĞÖÜŞ", u"ÇĞÖÜŞ ÇĞÖÜŞ", u"çğöüş çğöüş", u"cgous CGOUS"},
    {u"Abc-12 âé", u"ABC-12 ÂÉ", u"abc-12 âé", u"Abc-12 âé"},
    // ÿ has an upper case in the code page; µ and ß keep their form.
    {u"ÿ µ ß", u"Ÿ µ ß", u"ÿ µ ß", u"ÿ µ ß"},
};

TEST(Turkish, CasingAndFolding)
{
    for (const CaseRow& row : kCases) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(turkishUpper(text), QString::fromUtf16(row.upper)) << text.toStdString();
        EXPECT_EQ(turkishLower(text), QString::fromUtf16(row.lower)) << text.toStdString();
        EXPECT_EQ(foldTurkish(text), QString::fromUtf16(row.folded)) << text.toStdString();
    }
}

TEST(Turkish, UpperLettersOfTheTurkishAlphabetOnly)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"istanbul ılık", u"İSTANBUL ILIK"},
        {u"çğöüş ÇĞÖÜŞİI", u"ÇĞÖÜŞ ÇĞÖÜŞİI"},
        // Letters of other alphabets, signs and the apostrophe stay.
        {u"âé ÿ µ ß 'x-1'", u"âé ÿ µ ß 'X-1'"},
        {u"", u""},
    };
    for (const auto& [text, upper] : cases)
        EXPECT_EQ(turkishUpperLetters(QString::fromUtf16(text)), QString::fromUtf16(upper));
}

TEST(Turkish, NamesComparedWithoutCase)
{
    EXPECT_TRUE(sameTextIgnoringCase(u"userpwd", u"USERPWD"));
    EXPECT_TRUE(sameTextIgnoringCase(u"siralama", u"SIRALAMA"));
    EXPECT_TRUE(sameTextIgnoringCase(u"şifre", u"ŞİFRE"));
    EXPECT_TRUE(sameTextIgnoringCase(u"ılık", u"ILIK"));
    EXPECT_FALSE(sameTextIgnoringCase(u"port", u"ports"));
    EXPECT_FALSE(sameTextIgnoringCase(u"abc", u"abd"));
}

TEST(Turkish, TextsSortInTheTurkishAlphabetWithoutCase)
{
    QStringList texts = {u"Ödeme"_s, u"zaman"_s, u"İşlem"_s,   u"ılık"_s, u"Ceza"_s,  u"çek"_s, u"Işık"_s, u"iade"_s,
                         u"Şube"_s,  u"sıra"_s,  u"10 adet"_s, u"Uzun"_s, u"ücret"_s, u"Gün"_s, u"ğ"_s,    u"oda"_s};
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return compareTurkish(a, b) < 0; });
    EXPECT_EQ(texts,
              (QStringList{u"10 adet"_s, u"Ceza"_s, u"çek"_s, u"Gün"_s, u"ğ"_s, u"ılık"_s, u"Işık"_s, u"iade"_s,
                           u"İşlem"_s, u"oda"_s, u"Ödeme"_s, u"sıra"_s, u"Şube"_s, u"Uzun"_s, u"ücret"_s, u"zaman"_s}));
    // Equal but for case, they still have an order, the same both ways.
    EXPECT_NE(compareTurkish(u"işlem", u"İŞLEM"), 0);
    EXPECT_EQ(compareTurkish(u"işlem", u"İŞLEM") < 0, compareTurkish(u"İŞLEM", u"işlem") > 0);
    EXPECT_EQ(compareTurkish(u"abc", u"abc"), 0);
    EXPECT_LT(compareTurkish(u"ab", u"abc"), 0);
    EXPECT_GT(compareTurkish(u"b", u"Abc"), 0);
}

TEST(Integer, DecimalAndDollarHexadecimal)
{
    const struct
    {
        const char* text;
        std::optional<qint32> value;
    } rows[] = {
        {"123", 123},
        {"-5", -5},
        {"+7", 7},
        {"  42", 42},
        {"$00FF00", 0x00FF00},
        {"$00ce9363", 0x00CE9363},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"clWhite", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"42 ", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseInteger(QString::fromLatin1(row.text)), row.value) << row.text;
}

} // namespace
