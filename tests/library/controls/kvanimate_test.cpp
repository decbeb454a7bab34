#include "library/controls/kvanimate.h"

#include "tests/support/settle.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using zv::TKvAnimate;

int alphaOf(const QWidget& form)
{
    return qRound(form.windowOpacity() * 255);
}

// Runs the ticks of a started fade by hand and answers the alpha after each.
std::vector<int> tickToEnd(TKvAnimate& animate, const QWidget& form, void (TKvAnimate::*tick)())
{
    std::vector<int> alphas;
    while (animate.Animated() && alphas.size() < 100) {
        (animate.*tick)();
        alphas.push_back(alphaOf(form));
    }
    return alphas;
}

// A form whose close handler can refuse the close.
class Form : public QWidget
{
public:
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuseClose); }
};

TEST(KvAnimate, FadeInStepsUpToTheMaximum)
{
    struct Case
    {
        uint step;
        uint maxValue;
        std::vector<int> alphas;
    };
    std::vector<int> tens;
    for (int a = 10; a <= 250; a += 10)
        tens.push_back(a);
    tens.push_back(255);
    for (const Case& c : {Case{10, 255, tens}, Case{100, 255, {100, 200, 255}}, Case{50, 100, {50, 100}}}) {
        QWidget form;
        TKvAnimate animate(&form);
        animate.setStartStep(c.step);
        animate.setMaxValue(c.maxValue);
        QSignalSpy finished(&animate, &TKvAnimate::afterStartAnim);
        animate.StartAnimasyon(false, 10000);
        EXPECT_EQ(tickToEnd(animate, form, &TKvAnimate::DoStart), c.alphas) << c.step;
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST(KvAnimate, FadeOutStepsDownToZero)
{
    QWidget form;
    TKvAnimate animate(&form);
    animate.setStopStep(100);
    QSignalSpy finished(&animate, &TKvAnimate::afterEndAnim);
    animate.EndAnimasyon(false, 10000);
    EXPECT_EQ(tickToEnd(animate, form, &TKvAnimate::DoEnd), (std::vector<int>{155, 55, 0}));
    EXPECT_EQ(finished.count(), 1);
}

TEST(KvAnimate, FadesInOnFirstShowAndOutAfterAnAcceptedClose)
{
    Form form;
    TKvAnimate animate(&form);
    animate.setActive(true);
    animate.setStartStep(5);
    animate.setStopStep(5);
    QSignalSpy faded(&animate, &TKvAnimate::afterStartAnim);
    QSignalSpy gone(&animate, &TKvAnimate::afterEndAnim);
    form.show();
    EXPECT_LT(alphaOf(form), 255);
    ASSERT_TRUE(faded.wait(5000));
    EXPECT_EQ(alphaOf(form), 255);
    EXPECT_FALSE(animate.Animated());

    form.refuseClose = true;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(gone.count(), 0);
    EXPECT_EQ(alphaOf(form), 255);

    form.refuseClose = false;
    EXPECT_TRUE(form.close()); // returns once the fade-out has finished
    EXPECT_EQ(gone.count(), 1);
    EXPECT_EQ(alphaOf(form), 0);
    EXPECT_FALSE(form.isVisible());

    form.show(); // a second showing does not fade again
    EXPECT_FALSE(animate.Animated());
    EXPECT_EQ(faded.count(), 1);
}

// A form that notes its alpha when its own activation handling runs.
class ActivatedForm : public QWidget
{
public:
    std::vector<int> alphasAtActivation;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            alphasAtActivation.push_back(alphaOf(*this));
        return QWidget::event(event);
    }
};

TEST(KvAnimate, FadeInRunsAtTheFirstActivationBeforeTheFormsOwnHandler)
{
    ActivatedForm form;
    TKvAnimate animate(&form);
    animate.setActive(true);
    animate.setStartStep(5);
    QSignalSpy faded(&animate, &TKvAnimate::afterStartAnim);
    form.show();
    EXPECT_EQ(alphaOf(form), 0); // invisible until activated
    EXPECT_FALSE(animate.Animated());
    form.activateWindow();
    ASSERT_EVENTUALLY(!form.alphasAtActivation.empty());
    EXPECT_EQ(form.alphasAtActivation.front(), 255); // the fade had finished first
    EXPECT_EQ(faded.count(), 1);
}

// Without a window manager (or for a splash window one never activates) no
// activation comes: the form fades in all the same, shortly after it shows.
TEST(KvAnimate, AFormThatIsNeverActivatedFadesInShortlyAfterShowing)
{
    ActivatedForm form;
    form.setAttribute(Qt::WA_ShowWithoutActivating);
    form.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    TKvAnimate animate(&form);
    animate.setActive(true);
    animate.setStartStep(5);
    QSignalSpy faded(&animate, &TKvAnimate::afterStartAnim);
    QElapsedTimer clock;
    clock.start();
    form.show();
    ASSERT_TRUE(faded.wait(5000));
    EXPECT_EQ(alphaOf(form), 255);
    EXPECT_LT(clock.elapsed(), 5000) << "not after the ten-second limit";
}

TEST(KvAnimate, InactiveComponentLeavesTheOpacityAlone)
{
    Form form;
    TKvAnimate animate(&form);
    QSignalSpy faded(&animate, &TKvAnimate::afterStartAnim);
    form.show();
    EXPECT_FALSE(animate.Animated());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(alphaOf(form), 255);
    EXPECT_EQ(faded.count(), 0);
}

TEST(KvAnimate, WaitEndsAtTheTimeLimit)
{
    QWidget form;
    TKvAnimate animate(&form);
    animate.setStartInt(1000);
    animate.setStartStep(1);
    QElapsedTimer clock;
    clock.start();
    animate.StartAnimasyon(true, 50);
    EXPECT_LT(clock.elapsed(), 900);
    EXPECT_FALSE(animate.Animated());
    EXPECT_EQ(alphaOf(form), 255);

    animate.setStopInt(1000);
    animate.EndAnimasyon(true, TKvAnimate::longestLimit + 1u); // counts as already passed
    EXPECT_FALSE(animate.Animated());
    EXPECT_EQ(alphaOf(form), 0);
}

TEST(KvAnimate, ZeroStepShowsAtFullStrength)
{
    QWidget form;
    form.setWindowOpacity(0.0);
    TKvAnimate animate(&form);
    animate.setStartStep(0);
    animate.StartAnimasyon(true, 10000);
    EXPECT_FALSE(animate.Animated());
    EXPECT_EQ(alphaOf(form), 255);
}

} // namespace
