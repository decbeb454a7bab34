#include "tests/app/data/datamodulefixture.h"
#include "tests/support/filebytes.h"

#include "app/forms/storedfiles.h"
#include "platform/image/jpeg.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <zlib.h>

namespace {

using zv::app::test::ConnectedModule;
using zv::forms::AkistanResimOku;
using zv::forms::DosyaCikar;
using zv::forms::DosyaSakla;
using zv::forms::GrafikOku;
using zv::forms::ResimDosyasiMi;
using zv::forms::ResimSinifi;

// The classic smallest GIF: one transparent pixel.
const QByteArray kGif =
    QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QImage sample()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, 128));
    return image;
}

// zlib's own one-shot inflate, independent of the code under test.
QByteArray inflated(const QByteArray& compressed, qsizetype size)
{
    QByteArray out(size, '\0');
    uLongf length = uLongf(size);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size())),
              Z_OK);
    out.resize(qsizetype(length));
    return out;
}

bool zlibHeader(const QByteArray& bytes)
{
    return bytes.size() > 2 && quint8(bytes[0]) == 0x78 && ((quint8(bytes[0]) << 8) | quint8(bytes[1])) % 31 == 0;
}

TEST(ResimDosyasiMi, JpgBmpAndGifInAnyCase)
{
    for (const char* name : {"a.jpg", "B.JPG", "c.Bmp", "yol/d.gif", "e.GIF"})
        EXPECT_TRUE(ResimDosyasiMi(QString::fromUtf8(name))) << name;
    for (const char* name : {"a.jpeg", "b.png", "c.ico", "jpg", "d.jpg.txt", ""})
        EXPECT_FALSE(ResimDosyasiMi(QString::fromUtf8(name))) << name;
}

TEST(AkistanResimOku, TheFirstClassThatReadsTheBytes)
{
    struct Case
    {
        QByteArray bytes;
        ResimSinifi sinif;
    };
    const Case cases[] = {
        {zv::image::encodeJpeg(sample()), ResimSinifi::Jpeg},
        {encoded(sample(), "ICO"), ResimSinifi::Icon},
        {kGif, ResimSinifi::Gif},
        {encoded(sample(), "BMP"), ResimSinifi::Bitmap},
    };
    for (const Case& c : cases) {
        ResimSinifi sinif = ResimSinifi::Metafile;
        EXPECT_FALSE(AkistanResimOku(c.bytes, &sinif).isNull()) << int(c.sinif);
        EXPECT_EQ(sinif, c.sinif);
    }
    EXPECT_TRUE(AkistanResimOku(QByteArrayLiteral("not a picture at all")).isNull());
    EXPECT_TRUE(AkistanResimOku({}).isNull());
    EXPECT_TRUE(GrafikOku(ResimSinifi::Jpeg, encoded(sample(), "BMP")).isNull());
    EXPECT_TRUE(GrafikOku(ResimSinifi::Metafile, encoded(sample(), "BMP")).isNull());
    EXPECT_EQ(GrafikOku(ResimSinifi::Bitmap, encoded(sample(), "BMP")).size(), QSize(40, 30));
}

class StoredFiles : public ::testing::Test
{
protected:
    zv::data::EditableDataSet& dosya() { return db.dm().DosyaKayit_Ds; }
    zv::data::Field& fileData() { return dosya().fieldByName(QStringLiteral("FILEDATA")); }

    // Every stored row as the database holds it: name, owner and FILEDATA.
    struct Stored
    {
        QString name;
        QString owner;
        QByteArray data;
    };
    QList<Stored> stored()
    {
        zv::fb::Transaction transaction(db.dm().Dosya_DB.attachment());
        zv::fb::Statement query(transaction,
                                QStringLiteral("SELECT DOSYAADI, BAGKODU, FILEDATA FROM DOSYA ORDER BY BLKODU"));
        query.execute();
        QList<Stored> rows;
        while (query.fetch())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toByteArray()});
        return rows;
    }

    QString source(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    QStringList sourceFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    ConnectedModule db;
    QTemporaryDir folder;
};

TEST_F(StoredFiles, AFileIsOneZlibStreamUnderItsNameAndComesBack)
{
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content.append(char((i * 7919) % 251));
    zv::test::writeFileBytes(source(QStringLiteral("belge.dat")), content);

    DosyaSakla(source(QStringLiteral("belge.dat")), QStringLiteral("FIRMALOGO"), fileData(), true);

    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("belge.dat"));
    EXPECT_EQ(rows[0].owner, QStringLiteral("FIRMALOGO"));
    EXPECT_TRUE(zlibHeader(rows[0].data)) << rows[0].data.left(2).toHex().toStdString();
    EXPECT_EQ(inflated(rows[0].data, content.size() + 16), content);
    EXPECT_EQ(dosya().state(), zv::data::DataSetState::Browse);

    QLabel label;
    label.setText(QStringLiteral("eski"));
    EXPECT_EQ(DosyaCikar(rows[0].name, &label, fileData()), content);
    EXPECT_EQ(label.text(), QStringLiteral("eski")) << "not a picture name: the control is left alone";
    EXPECT_TRUE(QDir(db.home.path() + QStringLiteral("Temp")).exists());

    // Without the new-record flag the current record takes the file.
    zv::test::writeFileBytes(source(QStringLiteral("ikinci.txt")), QByteArrayLiteral("ikinci"));
    DosyaSakla(source(QStringLiteral("ikinci.txt")), QString(), fileData(), false);
    const QList<Stored> after = stored();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].name, QStringLiteral("ikinci.txt"));
    EXPECT_EQ(after[0].owner, QStringLiteral("FIRMALOGO")) << "no owner code given: it stays";
    EXPECT_EQ(inflated(after[0].data, 64), QByteArrayLiteral("ikinci"));
}

TEST_F(StoredFiles, ABitmapIsStoredAsJpegWithoutWritingBesideTheSource)
{
    ASSERT_TRUE(sample().save(source(QStringLiteral("LOGO.BMP")), "BMP"));
    // A user's own file of the name a converted copy could take must survive.
    zv::test::writeFileBytes(source(QStringLiteral("LOGO.jpg")), QByteArrayLiteral("kullanıcının dosyası"));
    const QStringList before = sourceFolder();

    DosyaSakla(source(QStringLiteral("LOGO.BMP")), QStringLiteral("FIRMALOGO"), fileData(), true);

    EXPECT_EQ(sourceFolder(), before);
    EXPECT_EQ(zv::test::readFileBytes(source(QStringLiteral("LOGO.jpg"))), QByteArrayLiteral("kullanıcının dosyası"));
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("LOGO.jpg"));
    EXPECT_TRUE(zlibHeader(rows[0].data));
    const QByteArray jpeg = inflated(rows[0].data, 1 << 20);
    ASSERT_GE(jpeg.size(), 2);
    EXPECT_EQ(quint8(jpeg[0]), 0xFF);
    EXPECT_EQ(quint8(jpeg[1]), 0xD8);

    QLabel label;
    label.setText(QStringLiteral("eski"));
    EXPECT_EQ(DosyaCikar(rows[0].name, &label, fileData()), jpeg);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_EQ(label.pixmap().size(), QSize(40, 30));
}

TEST_F(StoredFiles, StoredDataThatIsNoPictureShowsNothing)
{
    zv::test::writeFileBytes(source(QStringLiteral("bozuk.gif")), QByteArrayLiteral("GIF değil"));
    DosyaSakla(source(QStringLiteral("bozuk.gif")), QString(), fileData(), true);
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sample()));
    EXPECT_EQ(DosyaCikar(QStringLiteral("bozuk.gif"), &label, fileData()), QByteArrayLiteral("GIF değil"));
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_NO_THROW(DosyaCikar(QStringLiteral("bozuk.gif"), nullptr, fileData()));
}

TEST_F(StoredFiles, FailuresReachTheCallerAndLeaveNoRecordOpen)
{
    EXPECT_THROW(DosyaSakla(source(QStringLiteral("yok.txt")), QString(), fileData(), true), std::exception);
    zv::test::writeFileBytes(source(QStringLiteral("bozuk.bmp")), QByteArrayLiteral("BM but nothing more"));
    EXPECT_THROW(DosyaSakla(source(QStringLiteral("bozuk.bmp")), QString(), fileData(), true), std::exception);
    EXPECT_FALSE(dosya().editing());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(sourceFolder(), QStringList{QStringLiteral("bozuk.bmp")});

    // Damaged stored data is an error, not an empty file.
    zv::test::writeFileBytes(source(QStringLiteral("a.txt")), QByteArrayLiteral("abc"));
    DosyaSakla(source(QStringLiteral("a.txt")), QString(), fileData(), true);
    dosya().edit();
    fileData().setValue(QByteArrayLiteral("\x78\x9c garbage"));
    EXPECT_THROW(DosyaCikar(QStringLiteral("a.txt"), nullptr, fileData()), std::runtime_error);
    dosya().cancel();
}

} // namespace
