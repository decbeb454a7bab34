#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// The server clock: the login sets the server's date and time once, and from
// then on it advances every second by the milliseconds that the system's tick
// counter moved. The counter is 32 bits wide and wraps after about 49.7 days;
// when it has wrapped the time is read from the server again.
namespace zv::mainwindow {

class SunucuSaati : public QObject
{
    Q_OBJECT

public:
    using TickKaynagi = std::function<quint32()>;
    using SunucuZamani = std::function<QDateTime()>;

    explicit SunucuSaati(QObject* parent = nullptr);

    // The system's tick count in milliseconds, 32 bits wide.
    static quint32 sistemTickCount();

    // The tick source (sistemTickCount when unset) and the server-time reader
    // used after a wrap (the time stays as it is when unset).
    void setTickKaynagi(TickKaynagi kaynak) { m_tick = std::move(kaynak); }
    void setSunucuZamani(SunucuZamani okuyucu) { m_sunucuZamani = std::move(okuyucu); }

    // Restarts the one-second timer and takes the current tick count.
    void baslat();
    // One step: advances session::oturum().SunucuTarihSaati by the ticks elapsed, or reads
    // it from the server when the counter wrapped.
    void adim();

    quint32 sonTickCount() const { return m_sonTickCount; }
    QTimer& timer() { return m_timer; }

private:
    quint32 simdikiTick() const;

    QTimer m_timer;
    TickKaynagi m_tick;
    SunucuZamani m_sunucuZamani;
    quint32 m_sonTickCount = 0;
};

} // namespace zv::mainwindow
