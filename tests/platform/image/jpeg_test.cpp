#include "platform/image/jpeg.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace zv::image;

namespace {

QImage quarters()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, QColor(200, 30, 30));
    return image;
}

} // namespace

TEST(Jpeg, EncodesAndDecodesAnImage)
{
    const QByteArray jpeg = encodeJpeg(quarters());
    ASSERT_TRUE(looksLikeJpeg(jpeg));

    const QImage back = decodeJpeg(jpeg);
    ASSERT_EQ(back.size(), QSize(64, 48));
    const QColor red = back.pixelColor(8, 8);
    const QColor white = back.pixelColor(56, 40);
    EXPECT_NEAR(red.red(), 200, 12);
    EXPECT_NEAR(red.green(), 30, 12);
    EXPECT_GT(white.lightness(), 240);
}

TEST(Jpeg, RejectsBytesThatAreNotJpeg)
{
    EXPECT_TRUE(decodeJpeg(QByteArray("BM not a jpeg")).isNull());
    QByteArray truncated = encodeJpeg(quarters()).left(40);
    EXPECT_TRUE(decodeJpeg(truncated).isNull());

    JpegImage picture;
    picture.assign(quarters());
    const QByteArray before = picture.data();
    EXPECT_FALSE(picture.loadJpeg(truncated));
    EXPECT_EQ(picture.data(), before);
}
