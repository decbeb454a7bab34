/*
 * Drives the button controls with synthetic Qt events and checks what they emit, what state they
 * keep and which pixels they paint. Gestures are spelled as short strings that one player function
 * turns into mouse and key events, so a test builds a button, attaches its spies, plays a string
 * and then checks counts and state. The events are delivered synchronously, so the checks follow
 * at once without an event loop. Looks are checked on a rendered image of the button at exact
 * coordinates, which rely on its default size of 100 x 30.
 */
#include "library/controls/kvbitbtn.h"
#include "library/controls/kvspeedbutton.h"
#include "library/controls/kvwinbutton.h"
#include "tests/support/widgetpixels.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::TKvWinButton;

void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // Qt's held-button state describes the moment after the event, so a release reports no button
    // held, while a press or a drag reports the button itself.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Space carries its text as a real key press would; other keys are sent without text.
void key(QWidget& widget, QEvent::Type type, int code, bool autoRepeat = false)
{
    QKeyEvent event(type, code, Qt::NoModifier, code == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

// A step of user input: p press, o drag off, i drag back in, r release (left
// button); c right press; S / s Space down / up; a Space auto-repeat; x another
// key down; e Enter.
void play(TKvWinButton& button, const std::string& steps)
{
    // Remembers where the pointer last was, so that a release happens there: "por" releases at
    // (150, 60), outside the button, and "poir" at (30, 12), inside it. A gesture without a press
    // starts from (10, 10).
    QPoint at(10, 10);
    for (const char step : steps) {
        switch (step) {
        case 'p':
            mouse(button, QEvent::MouseButtonPress, at = QPoint(10, 10), Qt::LeftButton);
            break;
        case 'o':
            mouse(button, QEvent::MouseMove, at = QPoint(150, 60), Qt::LeftButton);
            break;
        case 'i':
            mouse(button, QEvent::MouseMove, at = QPoint(30, 12), Qt::LeftButton);
            break;
        case 'r':
            mouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton);
            break;
        case 'c':
            mouse(button, QEvent::MouseButtonPress, at, Qt::RightButton);
            break;
        case 'S':
            key(button, QEvent::KeyPress, Qt::Key_Space);
            break;
        case 'a':
            // A held key repeats as a release and press pair, both flagged as auto-repeat. A
            // button that ignored the flag would take each such release for the end of the key
            // press, and "Saaas" would click four times instead of once.
            key(button, QEvent::KeyRelease, Qt::Key_Space, true);
            key(button, QEvent::KeyPress, Qt::Key_Space, true);
            break;
        case 's':
            key(button, QEvent::KeyRelease, Qt::Key_Space);
            break;
        case 'x':
            key(button, QEvent::KeyPress, Qt::Key_A);
            break;
        case 'e':
            // Only the key press is sent, so the click expected from "e" has to come on key down,
            // unlike Space, which clicks on release.
            key(button, QEvent::KeyPress, Qt::Key_Return);
            break;
        }
    }
}

struct InputCase
{
    const char* name;
    std::string steps;
    int clicks;
    bool downAfter;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// InputCase; without it a failing case would be printed as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonInput : public ::testing::TestWithParam<InputCase>
{};

TEST_P(ButtonInput, GivesTheClicksOfTheGesture)
{
    const InputCase c = GetParam();
    TKvWinButton button;
    button.show();
    // The spy must be attached before the gesture is played, since it counts only signals emitted
    // after its construction.
    QSignalSpy clicks(&button, &TKvWinButton::clicked);
    play(button, c.steps);
    EXPECT_EQ(clicks.count(), c.clicks);
    EXPECT_EQ(button.isDown(), c.downAfter);
}

// The name of a case becomes part of the test name, so it must be unique and made of letters,
// digits or underscores. "Ses" expects one click in total: Enter and the Space release after it
// must not both count.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonInput,
    ::testing::Values(InputCase{"pressRelease", "pr", 1, false}, InputCase{"pressHeldIsDown", "p", 0, true},
                      InputCase{"dragOffAndRelease", "por", 0, false}, InputCase{"dragOffShowsUp", "po", 0, false},
                      InputCase{"dragOffAndBack", "poir", 1, false}, InputCase{"rightPressNoClick", "cr", 0, false},
                      InputCase{"spaceDownUp", "Ss", 1, false}, InputCase{"spaceHeldIsDown", "S", 0, true},
                      InputCase{"spaceAutoRepeatClicksOnce", "Saaas", 1, false},
                      InputCase{"otherKeyReleasesSpace", "Sxs", 0, false}, InputCase{"enterClicks", "e", 1, false},
                      InputCase{"enterWhileSpaceDown", "Ses", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KvWinButton, DisabledButtonGivesNoClickAndDoesNotGoDown)
{
    TKvWinButton button;
    button.show();
    button.setEnabled(false);
    QSignalSpy clicks(&button, &TKvWinButton::clicked);
    QSignalSpy downs(&button, &TKvWinButton::mouseDown);
    play(button, "pr");
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(downs.count(), 0);
}

TEST(KvWinButton, DropDownMenuOpensBelowInsteadOfClicking)
{
    for (const std::string steps : {"pr", "Ss", "e"}) {
        TKvWinButton button;
        button.show();
        // Declared after the button, so it is destroyed first, while the button still refers to
        // it.
        QMenu menu;
        menu.addAction(QStringLiteral("Bir"));
        button.setDropDownMenu(&menu);
        QSignalSpy clicks(&button, &TKvWinButton::clicked);
        // Playing returns with the menu still open. Opening it with a blocking call would hold the
        // test here, and the checks below would not see it visible.
        play(button, steps);
        EXPECT_EQ(clicks.count(), 0) << steps;
        EXPECT_FALSE(button.isDown()) << steps;
        EXPECT_TRUE(menu.isVisible()) << steps;
        EXPECT_EQ(TKvWinButton::popupComponent(&menu), &button) << steps;
        menu.hide();
    }
}

TEST(KvWinButton, RightPressOpensThePopupMenu)
{
    TKvWinButton button;
    button.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Bir"));
    button.setPopupMenu(&menu);
    // The press alone opens the menu; no release is sent.
    play(button, "c");
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(TKvWinButton::popupComponent(&menu), &button);
    menu.hide();
}

TEST(KvWinButton, ModalResultClosesTheDialogUnlessZero)
{
    struct Case
    {
        int modalResult;
        bool handlerRefuses;
        bool closes;
    };
    // The third case shows the order needed: the result 7 is set before the clicked handlers run
    // and looked at again after them. The handler puts it back to 0, so the dialog stays open with
    // result 0.
    for (const Case c : {Case{QDialog::Accepted, false, true}, Case{0, false, false}, Case{7, true, false}}) {
        QDialog dialog;
        auto* button = new TKvWinButton(&dialog);
        button->setModalResult(c.modalResult);
        if (c.handlerRefuses)
            QObject::connect(button, &TKvWinButton::clicked, &dialog, [&] { dialog.setResult(0); });
        // Opening resets the dialog's result to 0, which is what the case with modal result 0
        // still reads after the click.
        dialog.open();
        button->click();
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.modalResult;
        EXPECT_EQ(dialog.result(), c.handlerRefuses ? 0 : c.modalResult) << c.modalResult;
    }
}

TEST(KvWinButton, MenusAndImagesReadAsNoneOnceDeleted)
{
    TKvWinButton button;
    // Held by pointer so that both can be destroyed while the button is alive.
    auto menu = std::make_unique<QMenu>();
    auto images = std::make_unique<zv::ImageList>();
    button.setDropDownMenu(menu.get());
    button.setImages(images.get());
    menu.reset();
    images.reset();
    EXPECT_EQ(button.dropDownMenu(), nullptr);
    EXPECT_EQ(button.images(), nullptr);
    button.show();
    play(button, "pr"); // no menu left: a plain click, no crash
}

// A 10 x 10 glyph: magenta (its transparent colour, from the bottom-left pixel)
// around a red 6 x 6 square.
QPixmap framedGlyph()
{
    // This format has no alpha channel, so the glyph's see-through part can come only from the
    // colour of its corner pixel.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is converted.
    QPainter(&image).fillRect(2, 2, 6, 6, Qt::red);
    return QPixmap::fromImage(image);
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TEST(KvWinButton, GlyphWithoutCaptionIsCentredOnTheButtonColour)
{
    // Two ways to have no caption, an empty text that is shown and a text that is hidden, must
    // give the same centred glyph.
    for (const bool emptyCaption : {true, false}) {
        TKvWinButton button;
        button.setColor(QColor(0, 128, 0));
        button.setCaption(emptyCaption ? QString() : QStringLiteral("Tamam"));
        button.setShowCaption(emptyCaption);
        button.setGlpyh(framedGlyph());
        const QImage shot = zv::test::logicalShot(button);
        // Glyph at ((100 - 10) / 2, (30 - 10) / 2) = (45, 10): red from (47, 12) to (52, 17).
        EXPECT_EQ(shot.pixelColor(47, 12), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(52, 17), QColor(Qt::red));
        // Pixel (1, 2) of the glyph is magenta, so the button colour must show through here.
        EXPECT_EQ(shot.pixelColor(46, 12), QColor(0, 128, 0));
        EXPECT_EQ(countColour(shot, QColor(Qt::red)), 36);
        EXPECT_EQ(countColour(shot, QColor(Qt::magenta)), 0);
    }
}

TEST(KvWinButton, DisabledLooksDifferOnlyForImageListGlyphs)
{
    TKvWinButton bitmapButton;
    bitmapButton.setGlpyh(framedGlyph());
    const QImage enabledBitmap = zv::test::logicalShot(bitmapButton);
    bitmapButton.setEnabled(false);
    EXPECT_EQ(zv::test::logicalShot(bitmapButton), enabledBitmap);

    zv::ImageList images(QSize(10, 10));
    QPixmap red(10, 10);
    red.fill(Qt::red);
    images.add(red);
    TKvWinButton listButton;
    listButton.setImages(&images);
    listButton.setImageIndex(0);
    EXPECT_EQ(countColour(zv::test::logicalShot(listButton), QColor(Qt::red)), 100);
    listButton.setEnabled(false);
    const QImage embossed = zv::test::logicalShot(listButton);
    EXPECT_EQ(countColour(embossed, QColor(Qt::red)), 0);
    // The 10 x 10 image covers (45, 10) to (54, 19). The light pixel at (55, 20) lies just outside
    // it, so the embossed look is a dark shape with a light copy shifted one pixel right and down.
    EXPECT_EQ(embossed.pixelColor(45, 10), listButton.palette().color(QPalette::Dark));
    EXPECT_EQ(embossed.pixelColor(55, 20), listButton.palette().color(QPalette::Light));
}

TEST(KvWinButton, RaisedLookAndGradientBackground)
{
    TKvWinButton button;
    button.setGradient(TKvWinButton::grLeftToRight);
    button.setGradStartCl(QColor(0, 0, 0));
    // Chosen to divide evenly by the 49 steps between 50 bands: each band adds (2, 4, 1). Column 3
    // is band 2, giving (4, 8, 2), and column 50 is band 49, the end colour.
    button.setGradEndCl(QColor(98, 196, 49));
    const QImage up = zv::test::logicalShot(button);
    // Raised: white left and top strips, a double black line right and bottom.
    EXPECT_EQ(up.pixelColor(0, 15), QColor(Qt::white));
    EXPECT_EQ(up.pixelColor(1, 15), QColor(Qt::white));
    EXPECT_EQ(up.pixelColor(50, 1), QColor(Qt::white));
    EXPECT_EQ(up.pixelColor(99, 15), QColor(Qt::black));
    EXPECT_EQ(up.pixelColor(98, 15), QColor(Qt::black));
    EXPECT_EQ(up.pixelColor(50, 29), QColor(Qt::black));
    // The inner rectangle (98 wide) holds 50 one-pixel bands from x = 1, then the end colour.
    EXPECT_EQ(up.pixelColor(3, 15), QColor(4, 8, 2));
    EXPECT_EQ(up.pixelColor(50, 3), QColor(98, 196, 49));
    EXPECT_EQ(up.pixelColor(80, 25), QColor(98, 196, 49));

    button.show();
    play(button, "p");
    const QImage down = zv::test::logicalShot(button);
    // Pressed: only the outer black frame.
    EXPECT_EQ(down.pixelColor(0, 15), QColor(Qt::black));
    // The inner black line of the raised look was in this column; pressed, the background reaches
    // it.
    EXPECT_EQ(down.pixelColor(98, 15), QColor(98, 196, 49));
}

} // namespace

namespace {

TEST(KvSpeedButton, GlyphFollowsListAndIndex)
{
    auto images = std::make_unique<zv::ImageList>(QSize(8, 8));
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    images->add(red);

    zv::TKvSpeedButton button;
    button.setImageList(images.get());
    EXPECT_TRUE(button.glyph().isNull()) << "index -1";
    // The index is kept although the list holds one image, so the image added later at index 1
    // appears without setting it again.
    button.setImageIndex(1);
    EXPECT_TRUE(button.glyph().isNull()) << "no such image yet";
    images->add(blue); // a change of the list refills the glyph
    EXPECT_EQ(button.glyph().toImage().pixelColor(0, 0), QColor(Qt::blue));
    button.setImageIndex(0);
    EXPECT_EQ(button.glyph().toImage().pixelColor(0, 0), QColor(Qt::red));
    // Destroying the list must clear both the pointer and the glyph taken from it.
    images.reset();
    EXPECT_EQ(button.imageList(), nullptr);
    EXPECT_TRUE(button.glyph().isNull());
}

TEST(KvBitBtn, CaptionIsBoldWhileTheMouseIsOver)
{
    zv::TKvBitBtn button;
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.font().bold());
}

} // namespace
