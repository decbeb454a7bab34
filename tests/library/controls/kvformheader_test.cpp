#include "library/controls/kvformheader.h"
#include "tests/support/widgetpixels.h"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using zv::TKVFormHeader;

TEST(KVFormHeader, DefaultsComeFromTheWindowsColours)
{
    TKVFormHeader header;
    EXPECT_EQ(header.startColor(), QColor(0x63, 0x93, 0xCE));
    EXPECT_EQ(header.endColor(), QColor(0xE5, 0xEF, 0xFF));
    EXPECT_EQ(header.titleFontColor(), QColor(Qt::white));
    EXPECT_EQ(header.sizeHint().height(), 30);
}

TEST(KVFormHeader, GradientRunsInFiftyBandsFromTheSecondColumnPastTheRightEdge)
{
    TKVFormHeader header;
    // 499 wide: the gradient spans 500 columns from x = 1, so 50 bands of 10.
    header.resize(499, 30);
    header.setStartColor(QColor(0, 0, 0));
    header.setEndColor(QColor(98, 196, 49));
    const QImage shot = zv::test::logicalShot(header);
    for (int x = 1; x < 499; ++x) {
        const int band = (x - 1) / 10;
        ASSERT_EQ(shot.pixelColor(x, 2), QColor(2 * band, 4 * band, band)) << "column " << x;
    }
    // The bottom two rows keep the lowered bevel.
    EXPECT_NE(shot.pixelColor(250, 28), shot.pixelColor(250, 26));
}

TEST(KVFormHeader, BulletInEndColourOrThePicture)
{
    zv::ImageList images(QSize(16, 16));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.add(red);

    TKVFormHeader header;
    header.resize(300, 30);
    header.setEndColor(QColor(10, 200, 30));
    const QImage bullet = zv::test::logicalShot(header);
    EXPECT_EQ(bullet.pixelColor(25, 15), QColor(10, 200, 30));
    EXPECT_EQ(bullet.pixelColor(15, 15), QColor(Qt::black)); // outline at x = 15

    header.setImageList(&images);
    EXPECT_EQ(zv::test::logicalShot(header).pixelColor(25, 15), QColor(10, 200, 30)) << "index -1 keeps the bullet";
    header.setImageIndex(0);
    const QImage picture = zv::test::logicalShot(header);
    // Drawn at x = 5, y = 30 / 2 - 16 / 2 = 7.
    EXPECT_EQ(picture.pixelColor(5, 7), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(20, 22), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(21, 15), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(25, 15), QColor(10, 200, 30));
}

TEST(KVFormHeader, MenuItemGivesTitleAndPictureAndEachEventFiresOnChange)
{
    TKVFormHeader header;
    QSignalSpy titles(&header, &TKVFormHeader::titleChanged);
    QSignalSpy images(&header, &TKVFormHeader::imageIndexChanged);
    QAction item(QStringLiteral("&Hesap && Kasa"));
    item.setProperty(TKVFormHeader::imageIndexProperty, 12);
    header.setMenuItem(&item);
    EXPECT_EQ(header.title(), QStringLiteral("Hesap  Kasa"));
    EXPECT_EQ(header.imageIndex(), 12);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(images.count(), 1);
    header.setMenuItem(&item);
    EXPECT_EQ(titles.count(), 1) << "unchanged values fire nothing";
    EXPECT_EQ(images.count(), 1);

    QAction plain(QStringLiteral("İşlemler"));
    header.setMenuItem(&plain);
    EXPECT_EQ(header.imageIndex(), -1);
    EXPECT_EQ(images.count(), 2);
}

TEST(KVFormHeader, AssignComponentCopiesColoursAndOnRequestThePicture)
{
    zv::ImageList images;
    TKVFormHeader source;
    source.setTitleFontColor(Qt::yellow);
    source.setStartColor(Qt::red);
    source.setEndColor(Qt::green);
    source.setImageList(&images);
    source.setImageIndex(3);
    source.setTitle(QStringLiteral("Kaynak"));

    for (const bool withImages : {false, true}) {
        TKVFormHeader target;
        target.AssignComponent(&source, withImages);
        EXPECT_EQ(target.titleFontColor(), QColor(Qt::yellow));
        EXPECT_EQ(target.startColor(), QColor(Qt::red));
        EXPECT_EQ(target.endColor(), QColor(Qt::green));
        EXPECT_EQ(target.imageList(), withImages ? &images : nullptr);
        EXPECT_EQ(target.imageIndex(), withImages ? 3 : -1);
        EXPECT_TRUE(target.title().isEmpty());
    }
}

TEST(KVFormHeader, DeletedImageListReadsAsNone)
{
    TKVFormHeader header;
    auto images = std::make_unique<zv::ImageList>();
    header.setImageList(images.get());
    header.setImageIndex(0);
    images.reset();
    EXPECT_EQ(header.imageList(), nullptr);
    header.grab(); // paints the bullet, no crash
}

} // namespace
