#include "platform/text/namevaluelines.h"

#include <gtest/gtest.h>

namespace {

using zv::text::NameValueLines;

// Reading: every line end, names without regard to case, the first line wins, a
// line without a name (or with "=" first) is never found; the whole-text reader
// and the scanning reader agree on each case.
TEST(NameValueLines, ReadsEveryLineEndAndTheFirstLineOfAName)
{
    struct Case
    {
        QString text;
        QString name;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {QStringLiteral("A=1\r\nB=2"), QStringLiteral("b"), QStringLiteral("2")},
        {QStringLiteral("A=1\rB=2\nC=3"), QStringLiteral("C"), QStringLiteral("3")},
        {QStringLiteral("A=1\rB=2\nC=3"), QStringLiteral("B"), QStringLiteral("2")},
        {QStringLiteral("X=first\r\nx=second"), QStringLiteral("X"), QStringLiteral("first")},
        {QStringLiteral("K=a=b"), QStringLiteral("K"), QStringLiteral("a=b")},
        {QStringLiteral("K="), QStringLiteral("K"), QString()},
        {QStringLiteral("=V\r\nplain"), QString(), std::nullopt},
        {QStringLiteral("KEY=1"), QStringLiteral("KE"), std::nullopt},
        {QString(), QStringLiteral("A"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameValueLines::fromText(c.text).value(c.name), c.value) << c.text.toStdString();
        EXPECT_EQ(NameValueLines::valueIn(c.text, c.name), c.value) << c.text.toStdString();
    }
}

TEST(NameValueLines, WritingKeepsEveryOtherLine)
{
    NameValueLines lines = NameValueLines::fromText(QStringLiteral("; note\r\nA=1\r\nb=2\r\nB=3"));
    lines.setValue(QStringLiteral("B"), QStringLiteral("9"));
    lines.setValue(QStringLiteral("NEW"), QStringLiteral("x"));
    EXPECT_EQ(lines.join(QStringLiteral("|")), QStringLiteral("; note|A=1|B=9|B=3|NEW=x"));

    lines.setOrRemove(QStringLiteral("b"), QStringLiteral("7"));
    EXPECT_EQ(lines.join(QStringLiteral("|")), QStringLiteral("; note|A=1|b=7|b=7|NEW=x"));
    lines.setOrRemove(QStringLiteral("B"), QString());
    lines.setOrRemove(QStringLiteral("MISSING"), QString());
    EXPECT_EQ(lines.join(QStringLiteral("|")), QStringLiteral("; note|A=1|NEW=x"));

    lines.replaceFrom(NameValueLines::fromText(QStringLiteral("new=y\r\nOTHER=z\r\nno name")));
    EXPECT_EQ(lines.join(QStringLiteral("|")), QStringLiteral("; note|A=1|new=y"));
}

} // namespace
