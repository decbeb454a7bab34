#include "reports/model/barcodes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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
    struct Case { TStBarCode::Kind kind; const char* code; };
    const Case cases[] = {
        {TStBarCode::bcUPC_A, "01234567890"},   {TStBarCode::bcUPC_A, "012345678905"},
        {TStBarCode::bcUPC_E, "0123456"},       {TStBarCode::bcEAN_8, "1234567"},
        {TStBarCode::bcEAN_13, "123456789012"}, {TStBarCode::bcEAN_13, "1234567890128"},
        {TStBarCode::bcInterleaved25, "12345678"}, {TStBarCode::bcCodabar, "A12345B"},
        {TStBarCode::bcCode11, "12345"},        {TStBarCode::bcCode39, "ABC123"},
        {TStBarCode::bcCode93, "ABC123"},       {TStBarCode::bcCode128, "Abc-123"},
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
