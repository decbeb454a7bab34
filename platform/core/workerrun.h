#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zv {

// Runs one long piece of work (a backup, a restore, a file export) on a thread
// of its own, while the interface thread goes on serving its events without
// ever running an event handler inside the work. The work tells its progress
// through the reporter it is handed; the lines arrive on the owner's thread by
// progress() (only the newest when the interface lags behind). When the work
// has ended, finished() brings what it threw (null when it succeeded). One run
// at a time: start() refuses another while one is under way.
//
// The work touches no widget and nothing else the interface thread uses; the
// database attachments and service connections it needs it opens and closes
// itself, so each is used by one thread for its whole life.
class WorkerRun : public QObject
{
    Q_OBJECT

public:
    using Reporter = std::function<void(const QString& line)>;
    using Work = std::function<void(const Reporter& report)>;

    explicit WorkerRun(QObject* parent = nullptr);
    // Waits for a running work to end: it may use what its owner lends it.
    ~WorkerRun() override;

    // Starts the work; false (and nothing done) when a run is under way.
    bool start(Work work);
    bool running() const { return m_running; }
    // Waits up to the timeout for the running work to return (finished() is
    // still brought by the event loop afterwards); true when it has returned
    // or no run is under way. For an owner that stops the work as it goes.
    bool waitForWork(std::chrono::milliseconds timeout);

signals:
    void progress(const QString& line);
    void finished(std::exception_ptr error);

private:
    void report(const QString& line);
    void deliverLine();
    void end(std::exception_ptr error);

    std::thread m_thread;
    bool m_running = false;
    std::mutex m_returnLock;
    std::condition_variable m_returned;
    bool m_workReturned = false;
    std::mutex m_lineLock;
    QString m_line;
    bool m_linePosted = false;
};

} // namespace zv
