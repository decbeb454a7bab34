#include "app/data/passwordcipher.h"
#include "platform/text/cp1254.h"
#include "tests/app/login/logintestsupport.h"

#include <gtest/gtest.h>

namespace {

using zv::app::SifreDecode;
using zv::app::SifreEncode;

TEST(PasswordCipher, RoundTripsTypicalTexts)
{
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("gizli123"),
                                QStringLiteral("şifreĞÜİıöç"), QStringLiteral("parola ile \"tırnak\" ^M"),
                                QStringLiteral("uzun bir parola, anahtarın on sekiz baytını aşan")}) {
        const QString stored = SifreEncode(text);
        EXPECT_EQ(SifreDecode(stored), text) << text.toStdString();
        EXPECT_FALSE(stored.contains(QLatin1Char('\r')) || stored.contains(QLatin1Char('\n')));
        if (!text.isEmpty()) {
            EXPECT_NE(stored, text);
        }
    }
}

// Every byte at every key position: the enciphered bytes run through all 256
// values there, so CR, LF and NUL come out somewhere and must survive.
TEST(PasswordCipher, RoundTripsEveryByteAtEveryKeyPosition)
{
    bool sawCr = false, sawLf = false, sawNul = false;
    for (int position = 0; position < 18; ++position) {
        for (int byte = 0; byte < 256; ++byte) {
            const QString text = QString(position, QLatin1Char('a')) + zv::text::cp1254ToChar(uchar(byte));
            const QString stored = SifreEncode(text);
            ASSERT_EQ(SifreDecode(stored), text) << "position " << position << " byte " << byte;
            sawCr = sawCr || stored.endsWith(QLatin1String("|^13|"));
            sawLf = sawLf || stored.endsWith(QLatin1String("|^10|"));
            sawNul = sawNul || stored.endsWith(QChar(0));
        }
    }
    EXPECT_TRUE(sawCr && sawLf && sawNul);
}

// Stored passwords are only readable with the key that wrote them: the key must
// never change between versions.
TEST(PasswordCipher, StoredFormIsStableAcrossVersions)
{
    EXPECT_EQ(zv::text::toCp1254(SifreEncode(QStringLiteral("abc"))), QByteArray("\xbb\x99\xaf"));
    // "³" (179) plus the key's first byte 'Z' (90) gives 13, a CR.
    EXPECT_EQ(SifreEncode(QStringLiteral("³")), QStringLiteral("|^13|"));
}

// A password the code page cannot hold is never stored as something else: an
// empty stored form would let anyone in with an empty password.
TEST(PasswordCipher, TextsOutsideTheCodePageAreRefusedNotStoredEmpty)
{
    // "İ" lowered by the general rule ("i" and a combining dot), Cyrillic, CJK.
    for (const QString& text : {QStringLiteral("İzmir").toLower(), QStringLiteral("пароль1"), QStringLiteral("日本")}) {
        EXPECT_FALSE(zv::app::SifreSaklanabilir(text)) << text.toStdString();
        EXPECT_THROW(SifreEncode(text), zv::app::SifreSaklanamaz) << text.toStdString();
    }
    for (const QString& text : {QString(), QStringLiteral("izmir35"), QStringLiteral("ÇİÇEK ığüşöç €")})
        EXPECT_TRUE(zv::app::SifreSaklanabilir(text)) << text.toStdString();
    EXPECT_EQ(SifreDecode(QStringLiteral("日本")), QString());
}

} // namespace
