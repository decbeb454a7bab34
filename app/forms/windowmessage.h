#pragma once

#include <QCoreApplication>
#include <QEvent>

// A posted window message with its two parameters. Forms post the program's own
// messages (WM_DEFAULTAYARYUKLE and the like) as events of the message's type;
// a plain QEvent of that type reads as both parameters 0.
namespace zv::forms {

class PencereMesaji : public QEvent
{
public:
    PencereMesaji(QEvent::Type tip, qint64 wParam, qint64 lParam)
        : QEvent(tip)
        , m_wParam(wParam)
        , m_lParam(lParam)
    {}

    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    qint64 m_wParam;
    qint64 m_lParam;
};

// Posts the message to the receiver; it is handled when the event loop runs again.
inline void MesajGonder(QObject* alici, QEvent::Type tip, qint64 wParam = 0, qint64 lParam = 0)
{
    QCoreApplication::postEvent(alici, new PencereMesaji(tip, wParam, lParam));
}

// The parameters of a received message (0 for a plain event).
inline qint64 mesajWParam(const QEvent* mesaj)
{
    const auto* pm = dynamic_cast<const PencereMesaji*>(mesaj);
    return pm ? pm->wParam() : 0;
}
inline qint64 mesajLParam(const QEvent* mesaj)
{
    const auto* pm = dynamic_cast<const PencereMesaji*>(mesaj);
    return pm ? pm->lParam() : 0;
}

} // namespace zv::forms
