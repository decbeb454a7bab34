#include "reports/model/barcodes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace zv::reports {
namespace {

int darkColumns(const QImage& image)
{
    int dark = 0;
    const int y = image.height() / 3;
    for (int x = 0; x < image.width(); ++x)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(BarCode, DrawsEveryKindThroughZint)
{
    struct Case
    {
        TStBarCode::Kind kind;
        const char* code;
    };
    const Case cases[] = {
        {TStBarCode::bcUPC_A, "01234567890"},      {TStBarCode::bcUPC_A, "012345678905"},
        {TStBarCode::bcUPC_E, "0123456"},          {TStBarCode::bcEAN_8, "1234567"},
        {TStBarCode::bcEAN_13, "123456789012"},    {TStBarCode::bcEAN_13, "1234567890128"},
        {TStBarCode::bcInterleaved25, "12345678"}, {TStBarCode::bcCodabar, "A12345B"},
        {TStBarCode::bcCode11, "12345"},           {TStBarCode::bcCode39, "ABC123"},
        {TStBarCode::bcCode93, "ABC123"},          {TStBarCode::bcCode128, "Abc-123"},
    };
    for (const Case& k : cases) {
        TStBarCode code;
        code.m_type = k.kind;
        code.m_code = k.code;
        QImage image(400, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(code.paint(painter, QRectF(0, 0, 400, 120))) << k.code;
        painter.end();
        EXPECT_GT(darkColumns(image), 40) << k.code;
    }
}

// The bars carry the code's characters in code page 1254; a code with a
// character the kind cannot carry (or outside the code page) paints nothing
// and says why.
TEST(BarCode, CarriesTheTurkishCodePageWhereTheKindCan)
{
    struct Case
    {
        TStBarCode::Kind kind;
        const char* code;
        const char* bytes; // hex; nullptr: refused
    };
    const Case cases[] = {
        {TStBarCode::bcCode128, "Ş-1001", "de2d31303031"}, {TStBarCode::bcCode128, "İğüşöç", "dd f0 fc fe f6 e7"},
        {TStBarCode::bcCode128, "a?b", "613f62"},          {TStBarCode::bcCode128, "ж-1", nullptr},
        {TStBarCode::bcCode39, "Ş-1001", nullptr},         {TStBarCode::bcCode93, "ÇAY", nullptr},
        {TStBarCode::bcCode39, "ABC-1", "4142432d31"},     {TStBarCode::bcEAN_13, "12345", nullptr},
    };
    for (const Case& k : cases) {
        TStBarCode code;
        code.m_type = k.kind;
        code.m_code = QString::fromUtf8(k.code);
        QString refusal;
        const std::optional<QByteArray> bytes = code.codeBytes(&refusal);
        QImage image(400, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const bool painted = code.paint(painter, QRectF(0, 0, 400, 120));
        painter.end();
        if (k.bytes) {
            ASSERT_TRUE(bytes) << k.code << ": " << refusal.toStdString();
            EXPECT_EQ(*bytes, QByteArray::fromHex(k.bytes)) << k.code;
            EXPECT_TRUE(painted) << k.code;
        } else {
            EXPECT_FALSE(bytes) << k.code;
            EXPECT_FALSE(refusal.isEmpty()) << k.code;
            EXPECT_FALSE(painted) << k.code;
            EXPECT_EQ(darkColumns(image), 0) << k.code;
        }
    }
}

// How far the lowest bar reaches below the highest-ending one (pixels).
int guardDrop(const TStBarCode& code)
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    code.paint(painter, QRectF(0, 0, 400, 120));
    painter.end();
    int shortest = image.height(), longest = 0;
    for (int x = 0; x < image.width(); ++x) {
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                bottom = y;
        if (bottom >= 0) {
            shortest = std::min(shortest, bottom);
            longest = std::max(longest, bottom);
        }
    }
    return longest - shortest;
}

TEST(BarCode, TallGuardBarsReachBelowTheOthers)
{
    TStBarCode code;
    code.m_type = TStBarCode::bcEAN_13;
    code.m_code = "123456789012";
    code.m_showCode = false;
    EXPECT_LE(guardDrop(code), 1);
    code.m_tallGuardBars = true;
    const int standard = guardDrop(code);
    EXPECT_GT(standard, 3);
    code.m_guardHeight = 30; // pixels of the rectangle's width scale
    EXPECT_GT(guardDrop(code), standard);
}

TEST(BarCode, ACodeTheKindCannotHoldDrawsNoBars)
{
    TStBarCode code;
    for (const char* bad : {"12AB", "", "1234567890123456"}) {
        code.m_code = bad;
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_FALSE(code.paint(painter, QRectF(0, 0, 200, 60))) << bad;
        painter.end();
        EXPECT_EQ(darkColumns(image), 0) << bad;
    }
}

} // namespace
} // namespace zv::reports
