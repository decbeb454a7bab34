#include "library/controls/gradient.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using zv::GradientDirection;

// Start black, end (98, 196, 49): with 50 bands every band steps by (2, 4, 1), so
// band i is exactly (2i, 4i, i).
const QColor start(0, 0, 0);
const QColor end(98, 196, 49);

struct BandCase
{
    const char* name;
    GradientDirection direction;
    int extent;
    int bandSize; // pixels per band
    int bands;    // bands drawn before the end-colour remainder
};

void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientBands : public ::testing::TestWithParam<BandCase>
{};

QColor expectedAt(const BandCase& c, int offset)
{
    const int band = offset / c.bandSize;
    if (band >= c.bands)
        return end;
    const int last = c.bands - 1;
    auto channel = [&](int to) { return last == 0 ? 0 : to * band / last; };
    return QColor(channel(end.red()), channel(end.green()), channel(end.blue()));
}

TEST_P(GradientBands, EveryPixelHasItsBandColour)
{
    const BandCase c = GetParam();
    const bool vertical =
        c.direction == GradientDirection::TopToBottom || c.direction == GradientDirection::BottomToTop;
    const bool reversed =
        c.direction == GradientDirection::BottomToTop || c.direction == GradientDirection::RightToLeft;
    // A one-pixel margin around the filled rectangle must stay untouched.
    QImage image(vertical ? 5 : c.extent + 2, vertical ? c.extent + 2 : 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const QRect rect = vertical ? QRect(1, 1, 3, c.extent) : QRect(1, 1, c.extent, 3);
        zv::fillGradient(painter, rect, start, end, c.direction);
    }
    for (int i = 0; i < c.extent; ++i) {
        const int offset = reversed ? c.extent - 1 - i : i;
        const QPoint at = vertical ? QPoint(2, 1 + i) : QPoint(1 + i, 2);
        ASSERT_EQ(image.pixelColor(at), expectedAt(c, offset)) << "pixel " << i;
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(vertical ? 2 : c.extent + 1, vertical ? c.extent + 1 : 2), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(
    Extents, GradientBands,
    ::testing::Values(BandCase{"hundredWideGivesFiftyBandsOfTwo", GradientDirection::LeftToRight, 100, 2, 50},
                      BandCase{"thirtyHighGivesThirtyBandsOfOne", GradientDirection::TopToBottom, 30, 1, 30},
                      BandCase{"remainderTakesEndColour", GradientDirection::LeftToRight, 98, 1, 50},
                      BandCase{"unevenRemainder", GradientDirection::LeftToRight, 537, 10, 50},
                      BandCase{"rightToLeftMirrors", GradientDirection::RightToLeft, 100, 2, 50},
                      BandCase{"bottomToTopMirrors", GradientDirection::BottomToTop, 61, 1, 50},
                      BandCase{"singlePixel", GradientDirection::LeftToRight, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
