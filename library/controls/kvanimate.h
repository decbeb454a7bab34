#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace zv {

// Fades its form in when the form is first activated and out when a close of the form
// has been accepted, through the window's opacity. A QTimer drives every fade, so
// a fade always ends, also where the window system ignores opacity.
class TKvAnimate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(uint startInt READ startInt WRITE setStartInt)
    Q_PROPERTY(uint startStep READ startStep WRITE setStartStep)
    Q_PROPERTY(uint stopInt READ stopInt WRITE setStopInt)
    Q_PROPERTY(uint stopStep READ stopStep WRITE setStopStep)
    Q_PROPERTY(uint maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(QString about READ about)
public:
    // Limits above this count as already passed.
    static constexpr quint32 longestLimit = 2147483647u;
    // How long a shown form waits for its first activation before it shows at full
    // strength without a fade.
    static constexpr quint32 activationLimitMsecs = 10000u;
    // How long a shown form waits for its first activation before it fades in
    // all the same: a window manager activates a new window at once, while
    // without one (or for a splash window it never activates) none comes.
    static constexpr int activationGraceMsecs = 500;

    // `form` is the window that fades; the component watches its show, activation
    // and close.
    explicit TKvAnimate(QWidget* form);

    bool active() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    uint startInt() const { return m_startInt; }
    void setStartInt(uint msecs) { m_startInt = msecs; }
    uint startStep() const { return m_startStep; }
    void setStartStep(uint step) { m_startStep = step; }
    uint stopInt() const { return m_stopInt; }
    void setStopInt(uint msecs) { m_stopInt = msecs; }
    uint stopStep() const { return m_stopStep; }
    void setStopStep(uint step) { m_stopStep = step; }
    uint maxValue() const { return m_maxValue; }
    void setMaxValue(uint alpha) { m_maxValue = alpha; }
    QString about() const { return QStringLiteral("s1.02"); }

    // Start a fade-in or fade-out. With `wait` they return when it has finished,
    // processing events meanwhile; once `limitMsecs` has passed the fade is
    // finished at once.
    void StartAnimasyon(bool wait, quint32 limitMsecs);
    void EndAnimasyon(bool wait, quint32 limitMsecs);
    // One fade-in or fade-out step.
    void DoStart();
    void DoEnd();
    // Whether a fade is running.
    bool Animated() const { return m_timer.isActive(); }

signals:
    void afterStartAnim();
    void afterEndAnim();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Fade { In, Out };

    bool mayFade() const;
    void setAlpha(uint alpha);
    void tick();
    void waitForFade(quint32 limitMsecs);
    void finishAtOnce();
    bool closeAccepted(QEvent* event);
    void activationMissed();

    QPointer<QWidget> m_form;
    QTimer m_timer;
    QTimer m_activationLimit;
    Fade m_fade = Fade::In;
    bool m_active = false;
    uint m_startInt = 5;
    uint m_startStep = 10;
    uint m_stopInt = 5;
    uint m_stopStep = 10;
    uint m_maxValue = 255;
    uint m_level = 0;
    bool m_firstShow = true;
    bool m_awaitingActivation = false;
    bool m_deliveringClose = false;
};

} // namespace zv
