#include "platform/widgets/balloonhint.h"

#include "tests/support/settle.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using zv::widgets::BalloonHint;

namespace {

// A window with one edit, placed at the given height of the screen.
struct Window
{
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);

    explicit Window(int y)
    {
        (new QVBoxLayout(&window))->addWidget(edit);
        window.resize(300, 60);
        const QRect screen = window.screen()->availableGeometry();
        window.move(screen.left() + 100, y < 0 ? screen.bottom() - 80 : screen.top() + y);
        window.show();
        QCoreApplication::processEvents();
    }
};

TEST(BalloonHintTest, PointsAtTheControlAndHidesAfterItsTime)
{
    Window w(100);
    BalloonHint hint(&w.window);
    bool hiddenSignal = false;
    QObject::connect(&hint, &BalloonHint::hidden, [&] { hiddenSignal = true; });

    hint.showAt(w.edit, QStringLiteral("Bilgi"), QStringLiteral("iki\nsatır"), 200);
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.title(), QStringLiteral("Bilgi"));
    EXPECT_EQ(hint.text(), QStringLiteral("iki\nsatır"));
    EXPECT_TRUE(hint.pointsUp());
    const QPoint tip = w.edit->mapToGlobal(QPoint(w.edit->width() / 2, w.edit->height()));
    EXPECT_EQ(hint.tipPosition(), tip);
    EXPECT_EQ(hint.geometry().top(), tip.y());
    EXPECT_TRUE(hint.geometry().left() <= tip.x() && tip.x() <= hint.geometry().right());

    EXPECT_EVENTUALLY(!hint.isVisible());
    EXPECT_TRUE(hiddenSignal);
}

TEST(BalloonHintTest, HangsAboveAControlAtTheBottomOfTheScreen)
{
    Window w(-1);
    BalloonHint hint(&w.window);
    hint.showAt(w.edit, QStringLiteral("Bilgi"), QStringLiteral("aşağıda yer yok"), 0);
    EXPECT_FALSE(hint.pointsUp());
    const QPoint tip = w.edit->mapToGlobal(QPoint(w.edit->width() / 2, 0));
    EXPECT_EQ(hint.geometry().bottom() + 1, tip.y());
    EXPECT_LE(hint.geometry().bottom(), w.window.screen()->availableGeometry().bottom());
    EXPECT_EQ(hint.remainingMs(), -1);
}

// A hint that prefers hanging above its control does so where there is room, and
// hangs below a control at the top of the screen.
TEST(BalloonHintTest, HangsAboveWhenAskedAndThereIsRoom)
{
    const struct
    {
        int y; // the window's place: from the screen's top, or -1 for its bottom
        bool pointsUp;
    } cases[] = {{-1, false}, {0, true}};
    for (const auto& c : cases) {
        Window w(c.y);
        BalloonHint hint(&w.window);
        hint.showAt(w.edit, QStringLiteral("Bilgi"), QStringLiteral("iki\nsatır"), 0, {},
                    zv::widgets::BalloonSide::Above);
        EXPECT_EQ(hint.pointsUp(), c.pointsUp) << c.y;
        const QRect edit(w.edit->mapToGlobal(QPoint(0, 0)), w.edit->size());
        EXPECT_FALSE(hint.geometry().intersects(edit)) << c.y;
        EXPECT_TRUE(w.window.screen()->availableGeometry().contains(hint.geometry())) << c.y;
    }
}

TEST(BalloonHintTest, HidesWhenItsControlGoesAway)
{
    BalloonHint hint;
    auto edit = std::make_unique<QLineEdit>();
    edit->show();
    hint.showAt(edit.get(), QString(), QStringLiteral("metin"), 0);
    ASSERT_TRUE(hint.isVisible());
    edit.reset();
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.anchor(), nullptr);
}

TEST(BalloonHintTest, AClickClosesIt)
{
    Window w(100);
    BalloonHint hint;
    hint.showAt(w.edit, QStringLiteral("Başlık"), QStringLiteral("metin"), 0);
    ASSERT_TRUE(hint.isVisible());
    QTest::mouseClick(&hint, Qt::LeftButton, Qt::NoModifier, hint.rect().center());
    EXPECT_FALSE(hint.isVisible());
}

} // namespace
