#include "platform/core/workerrun.h"

#include <QMetaObject>

namespace zv {

WorkerRun::WorkerRun(QObject* parent)
    : QObject(parent)
{}

WorkerRun::~WorkerRun()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool WorkerRun::start(Work work)
{
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    {
        const std::lock_guard lock(m_returnLock);
        m_workReturned = false;
    }
    m_thread = std::thread([this, work = std::move(work)] {
        std::exception_ptr error;
        try {
            work([this](const QString& line) { report(line); });
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_returnLock);
            m_workReturned = true;
        }
        m_returned.notify_all();
        // Queued after every line posted: the last line arrives before the end.
        QMetaObject::invokeMethod(
            this, [this, error] { end(error); }, Qt::QueuedConnection);
    });
    return true;
}

bool WorkerRun::waitForWork(std::chrono::milliseconds timeout)
{
    if (!m_running)
        return true;
    std::unique_lock lock(m_returnLock);
    return m_returned.wait_for(lock, timeout, [this] { return m_workReturned; });
}

void WorkerRun::report(const QString& line)
{
    const std::lock_guard lock(m_lineLock);
    m_line = line;
    if (m_linePosted)
        return;
    m_linePosted = true;
    QMetaObject::invokeMethod(this, &WorkerRun::deliverLine, Qt::QueuedConnection);
}

void WorkerRun::deliverLine()
{
    QString line;
    {
        const std::lock_guard lock(m_lineLock);
        line = std::move(m_line);
        m_line.clear();
        m_linePosted = false;
    }
    emit progress(line);
}

void WorkerRun::end(std::exception_ptr error)
{
    m_thread.join();
    m_running = false;
    emit finished(error);
}

} // namespace zv
