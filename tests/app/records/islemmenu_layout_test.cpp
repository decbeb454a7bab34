/*
 * Checks the pure layout arithmetic of the transaction menu and the pictures its tiles are drawn
 * from. kutuOlculeri turns a size setting into tile measurements, kutuIzgarasi turns those with a
 * width and a tile count into columns, rows and an offset, and konum places one tile from the
 * result. The remaining tests cover the ORDER BY text and the decoding of stored logos.
 */
#include "app/records/islemmenuresimleri.h"
#include "app/records/islemmenuyerlesim.h"

#include "platform/image/jpeg.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace zv::records {
namespace {

// The first three values are the input and the last three the expected grid. The table rows fill
// them by position, so the field order is part of the table.
struct IzgaraDurumu
{
    int genislik, adet, boyut;
    int sutun, satir, kaydirma;
};

TEST(IslemMenuLayout, GridColumnsRowsAndCentringOffset)
{
    // Columns are the width divided by gap plus edge, capped at the tile count: 1000 div 150 is 6,
    // cut to 3. The offset may be negative: at 900 wide it is -5, so with the gap of 10 the first
    // tile starts at 5 and the sixth ends at 895.
    const IzgaraDurumu durumlar[] = {
        // 600 div 276 = 2 columns; 5 tiles need 3 rows; (600 - 552 - 20) div 2 = 14.
        {600, 5, 2, 2, 3, 14},
        // Three tiles in a wide box: one row of three, centred.
        {1000, 3, 0, 3, 1, (1000 - 150 * 3 - 10) / 2},
        {1000, 3, 1, 3, 1, (1000 - 196 * 3 - 16) / 2},
        // Exactly as many columns as tiles: no empty cell is kept.
        {900, 6, 0, 6, 1, (900 - 900 - 10) / 2},
        // A box narrower than one tile and gap, or no tiles: nothing to lay out.
        {149, 4, 0, 0, 0, 0},
        {800, 0, 0, 0, 0, 0},
        // A size setting outside 0 to 2 lays out like the small size.
        {600, 5, 7, 4, 2, (600 - 600 - 10) / 2},
        {600, 5, -1, 4, 2, (600 - 600 - 10) / 2},
    };
    for (const IzgaraDurumu& d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.genislik << " wide, " << d.adet << " tiles, size " << d.boyut);
        const KutuIzgarasi izgara = kutuIzgarasi(d.genislik, d.adet, kutuOlculeri(d.boyut));
        EXPECT_EQ(izgara.sutun, d.sutun);
        EXPECT_EQ(izgara.satir, d.satir);
        EXPECT_EQ(izgara.kaydirma, d.kaydirma);
    }
}

TEST(IslemMenuLayout, TilesFillRowByRowFromTheGapAndOffset)
{
    const KutuOlculeri buyuk = kutuOlculeri(2);
    const KutuIzgarasi izgara = kutuIzgarasi(600, 5, buyuk);
    EXPECT_EQ(izgara.konum(0, buyuk), QPoint(34, 20));
    EXPECT_EQ(izgara.konum(1, buyuk), QPoint(310, 20));
    EXPECT_EQ(izgara.konum(2, buyuk), QPoint(34, 296));
    // Index 4 in two columns is row 2, column 0: x = 14 + 20, y = 20 + 2 * 276 = 572.
    EXPECT_EQ(izgara.konum(4, buyuk), QPoint(34, 572));
}

TEST(IslemMenuLayout, SizeTable)
{
    const KutuOlculeri k = kutuOlculeri(0), o = kutuOlculeri(1), b = kutuOlculeri(2);
    EXPECT_EQ((std::vector<int>{k.bosluk, k.kenar, k.cerceve, k.logo, k.yaziBoyu, k.logoKaydirma, k.yaziUst}),
              (std::vector<int>{10, 140, 100, 75, 8, 20, 15}));
    EXPECT_EQ((std::vector<int>{o.bosluk, o.kenar, o.cerceve, o.logo, o.yaziBoyu, o.logoKaydirma, o.yaziUst}),
              (std::vector<int>{16, 180, 115, 85, 10, 35, 22}));
    EXPECT_EQ((std::vector<int>{b.bosluk, b.kenar, b.cerceve, b.logo, b.yaziBoyu, b.logoKaydirma, b.yaziUst}),
              (std::vector<int>{20, 256, 128, 96, 12, 50, 30}));
}

TEST(IslemMenuLayout, OrderLines)
{
    EXPECT_EQ(siralamaSatiri(0), QStringLiteral("ORDER BY ISLEM_TANIMI"));
    EXPECT_EQ(siralamaSatiri(1), QStringLiteral("ORDER BY UCRET_ORANI,UCRET_TUTARI"));
    EXPECT_EQ(siralamaSatiri(2), QStringLiteral("ORDER BY TAHSILAT_TIPI"));
    EXPECT_EQ(siralamaSatiri(3), QStringLiteral("ORDER BY ODEME_TIPI"));
    EXPECT_EQ(siralamaSatiri(4), QStringLiteral("ORDER BY BLKODU"));
    EXPECT_TRUE(siralamaSatiri(5).isEmpty());
    EXPECT_TRUE(siralamaSatiri(-1).isEmpty());
}

QImage ornekResim(const QColor& renk, int genislik, int yukseklik)
{
    QImage resim(genislik, yukseklik, QImage::Format_RGB32);
    resim.fill(renk);
    return resim;
}

TEST(IslemMenuLayout, StoredLogosDecodeAsJpegOrAsTheIconTheyWere)
{
    const QImage jpeg = islemTuruLogosu(image::encodeJpeg(ornekResim(Qt::red, 40, 30)));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), QSize(40, 30));
    // JPEG is lossy, so the red is held to a threshold and not to 255.
    EXPECT_GT(qRed(jpeg.pixel(20, 15)), 200);

    // The icon format comes from an optional Qt plugin; without it this half is skipped.
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        QByteArray ikon;
        QBuffer tampon(&ikon);
        tampon.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&tampon, "ico").write(ornekResim(Qt::blue, 32, 32)));
        const QImage okunan = islemTuruLogosu(ikon);
        ASSERT_FALSE(okunan.isNull());
        EXPECT_EQ(okunan.size(), QSize(32, 32));
        EXPECT_GT(qBlue(okunan.pixel(16, 16)), 200);
    }

    EXPECT_TRUE(islemTuruLogosu({}).isNull());
    // The bytes open with the JPEG start marker, so looking at the marker alone would wrongly
    // accept them.
    EXPECT_TRUE(islemTuruLogosu(QByteArray("\xFF\xD8 not really a picture", 24)).isNull());
}

TEST(IslemMenuLayout, TilePicturesHaveTheirSizes)
{
    EXPECT_EQ(secilmemisKutuResmi().size(), QSize(256, 256));
    EXPECT_EQ(seciliKutuResmi().size(), QSize(256, 256));
    EXPECT_EQ(logoCerceveResmi().size(), QSize(100, 100));
    EXPECT_EQ(logosuzResim().size(), QSize(96, 96));
    // Equal pictures would leave a selected tile looking like the others.
    EXPECT_NE(secilmemisKutuResmi().toImage(), seciliKutuResmi().toImage());
}

} // namespace
} // namespace zv::records
