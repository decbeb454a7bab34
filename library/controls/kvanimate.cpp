#include "library/controls/kvanimate.h"

#include "platform/widgets/windowsystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>

namespace zv {

TKvAnimate::TKvAnimate(QWidget* form)
    : QObject(form)
    , m_form(form)
{
    connect(&m_timer, &QTimer::timeout, this, &TKvAnimate::tick);
    m_activationLimit.setSingleShot(true);
    connect(&m_activationLimit, &QTimer::timeout, this, &TKvAnimate::activationMissed);
    if (form)
        form->installEventFilter(this);
}

bool TKvAnimate::mayFade() const
{
    // Where the display tells that no compositor runs, a fade would show
    // nothing and only hold the program up.
    return m_active && m_form && widgets::compositorRuns() != false;
}

void TKvAnimate::setAlpha(uint alpha)
{
    if (m_form)
        m_form->setWindowOpacity(std::min(alpha, 255u) / 255.0);
}

void TKvAnimate::tick()
{
    if (m_fade == Fade::In)
        DoStart();
    else
        DoEnd();
}

void TKvAnimate::DoStart()
{
    m_level = std::min(m_level + m_startStep, m_maxValue);
    setAlpha(m_level);
    if (m_level < m_maxValue)
        return;
    m_level = 0;
    m_timer.stop();
    setAlpha(m_maxValue);
    emit afterStartAnim();
}

void TKvAnimate::DoEnd()
{
    m_level = m_level > m_stopStep ? m_level - m_stopStep : 0;
    setAlpha(m_level);
    if (m_level > 0)
        return;
    m_timer.stop();
    setAlpha(0);
    emit afterEndAnim();
}

void TKvAnimate::StartAnimasyon(bool wait, quint32 limitMsecs)
{
    if (m_startStep == 0) {
        // Nothing to fade: the form simply shows, at full strength.
        setAlpha(m_maxValue);
        return;
    }
    m_fade = Fade::In;
    m_level = 0;
    m_timer.start(int(m_startInt));
    if (wait)
        waitForFade(limitMsecs);
}

void TKvAnimate::EndAnimasyon(bool wait, quint32 limitMsecs)
{
    if (m_stopStep == 0)
        return;
    m_fade = Fade::Out;
    m_level = m_maxValue;
    m_timer.start(int(m_stopInt));
    if (wait)
        waitForFade(limitMsecs);
}

void TKvAnimate::finishAtOnce()
{
    if (!m_timer.isActive())
        return;
    if (m_fade == Fade::In) {
        m_level = m_maxValue;
        DoStart();
    } else {
        m_level = 0;
        DoEnd();
    }
}

void TKvAnimate::waitForFade(quint32 limitMsecs)
{
    if (limitMsecs > longestLimit) {
        finishAtOnce();
        return;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, &TKvAnimate::finishAtOnce);
    connect(this, &TKvAnimate::afterStartAnim, &loop, &QEventLoop::quit);
    connect(this, &TKvAnimate::afterEndAnim, &loop, &QEventLoop::quit);
    limit.start(int(limitMsecs));
    if (m_timer.isActive())
        loop.exec();
}

// Where no window manager activates the form, it must not stay invisible.
void TKvAnimate::activationMissed()
{
    if (!m_awaitingActivation)
        return;
    m_awaitingActivation = false;
    if (mayFade())
        StartAnimasyon(false, activationLimitMsecs);
    else
        setAlpha(m_maxValue);
}

// Lets the form decide about the close first and answers whether it accepted it.
bool TKvAnimate::closeAccepted(QEvent* event)
{
    m_deliveringClose = true;
    QCoreApplication::sendEvent(m_form, event);
    m_deliveringClose = false;
    return event->isAccepted();
}

bool TKvAnimate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form || m_deliveringClose)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && m_firstShow && mayFade()) {
        // Invisible before the window maps; the fade-in waits for the first activation.
        m_firstShow = false;
        m_awaitingActivation = true;
        setAlpha(0);
        m_activationLimit.start(activationGraceMsecs);
    } else if (event->type() == QEvent::WindowActivate && m_awaitingActivation) {
        // The fade runs to its end before the form's own activation handling sees the event.
        m_awaitingActivation = false;
        m_activationLimit.stop();
        if (mayFade()) {
            // Events run while the fade waits: the form may go, and this with it.
            const QPointer<TKvAnimate> self(this);
            StartAnimasyon(true, 10000);
            if (!self || !m_form)
                return true;
        }
    } else if (event->type() == QEvent::Close && mayFade()) {
        if (closeAccepted(event))
            EndAnimasyon(true, 10000);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
