#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

// Letting the event loop run in a test: settle() delivers what is posted now;
// waitUntil() and EXPECT_EVENTUALLY / ASSERT_EVENTUALLY wait on a state, with a
// timeout that fails the test when the state never comes:
//
//   ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
//   EXPECT_EVENTUALLY(!form.isVisible(), 5000) << "the second Esc closes the window";
//
// (Qt Test's own QTRY_* / QVERIFY / QCOMPARE only write into Qt Test's log inside
// a GoogleTest body and never fail it; the test run refuses them.)
namespace zv::test {

// Delivers posted events and deferred deletes.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// How long a state may take to come by default: generous, for a loaded machine;
// a test that passes waits only as long as its state takes.
inline constexpr int kWaitMs = 10000;

// Runs the event loop (events, timers, deferred deletes) in small steps until
// done() holds or timeoutMs have passed; whether it holds at the end.
template <typename Done>
bool waitUntil(Done&& done, int timeoutMs = kWaitMs)
{
    return QTest::qWaitFor(std::forward<Done>(done), timeoutMs);
}

// The check behind EXPECT_EVENTUALLY: waits on the condition and names it (as
// written in the test) with the time waited when it never came.
struct Eventually
{
    const char* condition;
    int timeoutMs = kWaitMs;

    template <typename Done>
    ::testing::AssertionResult operator()(const char* /*lambda*/, Done&& done) const
    {
        if (waitUntil(std::forward<Done>(done), timeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Never came true within " << timeoutMs << " ms: " << condition;
    }
};

} // namespace zv::test

// Waits until the condition holds (the event loop runs meanwhile); fails the
// test, naming the condition, when it has not held within the timeout (in ms,
// zv::test::kWaitMs when left out). A message may follow with <<. A condition
// with a comma outside parentheses (a braced list) goes in parentheses.
#define EXPECT_EVENTUALLY(condition, ...)                                                                              \
    EXPECT_PRED_FORMAT1((::zv::test::Eventually{#condition __VA_OPT__(, ) __VA_ARGS__}),                               \
                        [&]() -> bool { return static_cast<bool>(condition); })
#define ASSERT_EVENTUALLY(condition, ...)                                                                              \
    ASSERT_PRED_FORMAT1((::zv::test::Eventually{#condition __VA_OPT__(, ) __VA_ARGS__}),                               \
                        [&]() -> bool { return static_cast<bool>(condition); })
