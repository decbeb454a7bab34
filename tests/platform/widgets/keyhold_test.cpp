#include "platform/widgets/keyhold.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace zv::widgets {
namespace {

// A window that gets ready through a message posted to it: until then its box
// takes no keys (as a data-bound box without a record behind it).
struct SlowWindow
{
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QAction* save = new QAction(&window);
    int saved = 0;
    QString savedText;

    SlowWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setReadOnly(true);
        save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F2));
        window.addAction(save);
        QObject::connect(save, &QAction::triggered, [this] {
            ++saved;
            savedText = first->text() + u'|' + second->text();
        });
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }

    // The posted set-up: the box takes keys and shows its default.
    void getReadyLater()
    {
        QMetaObject::invokeMethod(
            &window, [this] { first->setReadOnly(false); }, Qt::QueuedConnection);
    }
};

void typeWhereTheFocusIs(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

TEST(KeyHold, KeysTypedBeforeTheWindowIsReadyArriveAfterItInTheirOrder)
{
    SlowWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    holdKeysUntilSettled();
    w.getReadyLater();
    typeWhereTheFocusIs(QStringLiteral("AB"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeWhereTheFocusIs(QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(keysHeld());
    EXPECT_EQ(w.first->text(), QString()) << "nothing arrives before the window is ready";
    EXPECT_EQ(w.saved, 0) << "nor does a shortcut run";

    ASSERT_TRUE(QTest::qWaitFor([] { return !keysHeld(); }, 10000));
    EXPECT_EQ(w.first->text(), QStringLiteral("AB"));
    EXPECT_EQ(w.second->text(), QStringLiteral("12"));
    EXPECT_TRUE(w.second->hasFocus());
    EXPECT_EQ(w.saved, 1);
    EXPECT_EQ(w.savedText, QStringLiteral("AB|12")) << "the shortcut runs after the keys before it";

    // Once the keys are out, keys go straight to the box again.
    typeWhereTheFocusIs(QStringLiteral("3"));
    EXPECT_EQ(w.second->text(), QStringLiteral("123"));
}

// A held key that opens another window that gets ready keeps the keys after it
// for that window.
TEST(KeyHold, AKeyThatOpensAnotherSlowWindowHoldsTheRestForIt)
{
    SlowWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.first->setReadOnly(false);
    QObject::connect(w.save, &QAction::triggered, [&w] {
        // Another window getting ready: the boxes take keys once it is.
        w.second->setReadOnly(true);
        w.second->setFocus();
        holdKeysUntilSettled();
        QMetaObject::invokeMethod(
            &w.window, [&w] { w.second->setReadOnly(false); }, Qt::QueuedConnection);
    });
    holdKeysUntilSettled();
    typeWhereTheFocusIs(QStringLiteral("A"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::AltModifier);
    typeWhereTheFocusIs(QStringLiteral("9"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !keysHeld(); }, 10000));
    EXPECT_EQ(w.first->text(), QStringLiteral("A"));
    EXPECT_EQ(w.second->text(), QStringLiteral("9"));
}

} // namespace
} // namespace zv::widgets
