/*
 * Exercises free helper functions: Turkish and Azeri text conversion, question and information
 * boxes, picture loading and conversion, a text layer drawn on a picture, and Enter moving the
 * focus. The tests call a helper directly and compare its result or its effect on an argument.
 * Where boxes are expected, a recorder is created first; it notes them and supplies the answer, so
 * it must be alive before the helper runs.
 */
#include "library/general/kvcomponentgenel.h"
#include "library/general/kvgenel.h"
#include "platform/image/jpeg.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/messageboxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

using namespace zv::general;

namespace {

using BoxRecorder = zv::test::MessageBoxRecorder;

QImage solid(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// The dotted and dotless i are kept apart: i becomes İ and ı becomes I. The apostrophe turns into
// a null character instead of vanishing, so O'Neil stays six characters long. Letters outside the
// Turkish alphabet, such as é, pass through unchanged.
TEST(GeneralHelpers, TurkishUpperCaseForSearchesKeepsTheLength)
{
    const struct
    {
        const char* in;
        QString out;
    } cases[] = {
        {"istanbul", QStringLiteral("İSTANBUL")},
        {"ılık", QStringLiteral("ILIK")},
        {"çğöüş", QStringLiteral("ÇĞÖÜŞ")},
        {"O'Neil", QStringLiteral("O") + QChar(0) + QStringLiteral("NEİL")},
        {"ÇĞİ é 12-x", QStringLiteral("ÇĞİ é 12-X")},
    };
    for (const auto& c : cases) {
        // The narrow literals hold UTF-8 bytes, so they are decoded before lengths are compared:
        // "çğöüş" is ten bytes but five characters.
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(BuyukHarfCevir(in), c.out) << c.in;
        EXPECT_EQ(BuyukHarfCevir(in).size(), in.size());
    }
}

TEST(GeneralHelpers, FoldingAndMessageTexts)
{
    EXPECT_EQ(TurkceKarakterCevir(QStringLiteral("Çağış Öğün İş")), QStringLiteral("Cagis Ogun Is"));
    EXPECT_EQ(MesajCevir(QStringLiteral("Bir^Mİki")), QStringLiteral("Bir\r\nİki"));
    // With a hook, the result has its Turkish letters folded and keeps ^M as typed; without one,
    // as above, the letters stay and ^M becomes a line break.
    EXPECT_EQ(MesajCevir(QStringLiteral("Şu^M"), [](const QString& t) { return QStringLiteral("<%1>").arg(t); }),
              QStringLiteral("<Su^M>"));
    // The tilde stands for the capital schwa and the exclamation mark for the small one; other
    // characters stay.
    EXPECT_EQ(AzericeCevir(QStringLiteral("~l! x")),
              QString(QChar(0x018F)) + u'l' + QChar(0x0259) + QStringLiteral(" x"));
}

TEST(GeneralHelpers, QuestionDefaultButtonFollowsTheChoice)
{
    // The recorder answers No to both questions, so the default button can only be checked from
    // what was recorded, not from the result.
    BoxRecorder boxes(QMessageBox::No);
    EXPECT_EQ(SoruGoster(QStringLiteral("Silinsin mi?"), QStringLiteral("Soru"), 2), QMessageBox::No);
    EXPECT_EQ(SoruGoster(QStringLiteral("Silinsin mi?"), QStringLiteral("Soru"), 1), QMessageBox::No);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(boxes.boxes[1].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Soru"));
}

TEST(GeneralHelpers, InformationBoxUsesTheHooks)
{
    BoxRecorder boxes;
    BilgiGoster(QStringLiteral("Kayıt yok"));
    QString shown;
    // A display hook replaces the box: three calls leave two recorded boxes, and the hook gets the
    // text with its ı intact.
    BilgiGoster(QStringLiteral("Kayıt yok"), {}, [&](const QString& m) { shown = m; });
    // The text hook is applied to caption and message alike, and the message comes out folded.
    BilgiGoster(QStringLiteral("Kayıt yok"), [](const QString& t) { return t + u'!'; });
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Kayıt yok"));
    EXPECT_EQ(shown, QStringLiteral("Kayıt yok"));
    EXPECT_EQ(boxes.boxes[1].caption, QStringLiteral("Bilgi!"));
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Kayit yok!"));
}

TEST(GeneralHelpers, PicturesLoadByExtension)
{
    QTemporaryDir dir;
    // The extension is in capitals, so loading has to recognise it whatever its case.
    const QString bmp = dir.filePath(QStringLiteral("logo.BMP"));
    ASSERT_TRUE(solid(QColor(10, 120, 200)).save(bmp, "BMP"));
    const QString text = dir.filePath(QStringLiteral("notlar.txt"));
    // Opening for writing creates an empty file; the temporary closes it at the end of the
    // statement.
    QFile(text).open(QIODevice::WriteOnly);

    BoxRecorder boxes;
    zv::image::JpegImage image;
    ResimYukle(bmp, image);
    ASSERT_TRUE(zv::image::looksLikeJpeg(image.data()));
    // The bitmap was turned into JPEG, which is lossy, so the blue of 200 is only compared within
    // 10.
    EXPECT_NEAR(image.image().pixelColor(5, 5).blue(), 200, 10);
    // Kept to show that the two failing loads below leave the picture already held untouched.
    const QByteArray loaded = image.data();

    ResimYukle(dir.filePath(QStringLiteral("yok.bmp")), image);
    ResimYukle(text, image);
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Resim dosyasi bulunamadi."));
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Taninmayan resim formati."));
    EXPECT_EQ(image.data(), loaded);

    const QString jpg = dir.filePath(QStringLiteral("logo.jpg"));
    BmpJpegCevir(bmp, jpg);
    QFile converted(jpg);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zv::image::looksLikeJpeg(converted.readAll()));
    // A source that cannot be converted must not leave a target file behind.
    BmpJpegCevir(text, dir.filePath(QStringLiteral("x.jpg")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.jpg"))));
}

TEST(GeneralHelpers, TextLayerIsCentredAndBlended)
{
    QImage picture = solid(Qt::black).scaled(300, 100);
    YaziKatmaniEkle(picture, 20, QStringLiteral("MMMM"), QStringLiteral("DejaVu Sans"), 30, 255);
    QImage faint = solid(Qt::black).scaled(300, 100);
    YaziKatmaniEkle(faint, 20, QStringLiteral("MMMM"), QStringLiteral("DejaVu Sans"), 30, 60);

    // The bounds start crossed over, so if no bright pixel is found the assertion on them fails.
    int left = picture.width(), right = 0, brightest = 0, faintest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int v = qGray(picture.pixel(x, y));
            // The threshold passes over the softened edges of the letters.
            if (v > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
            brightest = std::max(brightest, v);
            faintest = std::max(faintest, qGray(faint.pixel(x, y)));
        }
    }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, 6);
    EXPECT_EQ(brightest, 255);
    // White at an opacity of 60 out of 255 over black gives a grey of about 60, well under the
    // limit.
    EXPECT_LT(faintest, 90);
}

TEST(GeneralHelpers, EnterMovesTheFocusOn)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    // Focus only takes hold in an active window, hence the activation and event processing before
    // the key is tried.
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();

    int key = Qt::Key_Return;
    EnterTab(&form, key);
    QApplication::processEvents();
    // The key is taken by reference and zeroed, which tells the caller it has been used up.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(second->hasFocus());
}
