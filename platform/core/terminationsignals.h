#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zv {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the thread that made this
// object, through its event loop: the signal handler only writes the signal's
// number into a pipe, whose reading end the event loop watches. One instance at
// a time; its destruction restores the default actions.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(int signalNumber)>;

    explicit TerminationSignals(Handler handler, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Installs the handlers again while an instance exists. A library may put
    // its own in their place (the database client does on its first connection);
    // it calls this after such a step.
    static void reclaim();

private:
    void readSignals();

    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zv
