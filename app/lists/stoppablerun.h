#pragma once

#include "platform/core/workerrun.h"
#include "platform/fb/attachment.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>

namespace zv::lists {

// A work that reads on a worker (WorkerRun) through an attachment of its
// owner's own, and that the owner's thread can stop: the engine is asked to
// stop the running statement, again every 20 ms until the work has returned (a
// request that came just before the engine began a statement finds nothing to
// stop); the work then ends with the engine's isc_cancelled error, or at its
// next durdurulduysaBitir(). The attachment is made by the first run and kept
// for the next ones; while a run is under way only the worker uses it (the
// owner's thread only asks the engine through it to stop), the owner's thread
// otherwise.
class DurdurulabilirIs : public QObject
{
    Q_OBJECT

public:
    // The attachment is the owner's and outlives this object.
    explicit DurdurulabilirIs(fb::Attachment& db, QObject* parent = nullptr);
    // Stops a running work and waits for it to return.
    ~DurdurulabilirIs() override;

    // Starts the work on the worker; false (and nothing done) while a run is
    // under way. The worker first attaches with the parameters when the
    // attachment is not connected (one made with other parameters is let go
    // first) and drops a stop left over from the run before.
    bool baslat(const fb::ConnectParams& baglanti, std::function<void()> is);
    bool suruyor() const { return m_is.running(); }
    // Asks the running work to stop, again until it has ended.
    void durdur();
    // The last run was asked to stop.
    bool durduruldu() const { return m_durdur; }
    // For the work, between its steps: throws when the run was asked to stop.
    void durdurulduysaBitir() const;
    // Lets the attachment go (a stop left over from the last run is dropped
    // first, so that it does not reach the detach); no run may be under way.
    // The next run attaches anew.
    void baglantiyiBirak();

signals:
    // The run has ended: null when the work succeeded.
    void bitti(std::exception_ptr hata);

private:
    // Asks the engine to stop the running statement, once the worker attached.
    void iste();

    fb::Attachment& m_db;
    std::atomic<bool> m_durdur = false;
    // Set by the worker once it has attached: from then on the owner's thread
    // may ask the engine through the attachment.
    std::atomic<bool> m_bagli = false;
    QTimer m_yineIste;
    // Last: destroyed first, it waits for a running work to end.
    WorkerRun m_is;
};

} // namespace zv::lists
