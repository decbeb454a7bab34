/*
 * Keeps the session's server time moving between reads. baslat takes a first tick reading, and
 * every timeout of the timer runs adim, which compares a new reading with the last one and stores
 * it for the next step.
 */
#include "app/mainwindow/serverclock.h"

#include "app/session/loginstate.h"

#include "platform/core/guard.h"

#include <QElapsedTimer>

namespace zv::mainwindow {

SunucuSaati::SunucuSaati(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SunucuSaati"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { zv::guarded([this] { adim(); }); });
}

quint32 SunucuSaati::sistemTickCount()
{
    // The monotonic clock counts from the system's start, like the tick counter.
    QElapsedTimer saat;
    saat.start();
    return static_cast<quint32>(saat.msecsSinceReference());
}

quint32 SunucuSaati::simdikiTick() const
{
    return m_tick ? m_tick() : sistemTickCount();
}

void SunucuSaati::baslat()
{
    m_timer.stop();
    m_timer.start();
    m_sonTickCount = simdikiTick();
}

void SunucuSaati::adim()
{
    const quint32 simdi = simdikiTick();
    // The measured difference is added, not a fixed 1000, so a late timeout loses no time: 5000
    // followed by 6030 adds 1030 ms.
    if (simdi > m_sonTickCount)
        session::oturum().SunucuTarihSaati = session::oturum().SunucuTarihSaati.addMSecs(simdi - m_sonTickCount);
    else if (m_sunucuZamani)
        session::oturum().SunucuTarihSaati = m_sunucuZamani();
    m_sonTickCount = simdi;
}

} // namespace zv::mainwindow
