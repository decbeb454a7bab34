#pragma once

#include <ibase.h>

#include <functional>

namespace zv::fb {

class Attachment;

// Asks the engine to stop the statement the attachment runs at this moment:
// called from another thread than the one waiting on that statement, whose call
// then fails with isc_cancelled. False when nothing was running or the request
// failed; never throws.
bool cancelOperation(Attachment& attachment) noexcept;

// A stop request that comes while a statement ends, after the engine last
// looked for one, is kept by the engine and fails the attachment's next call
// instead, whatever that call is. Called on the thread that works with the
// attachment: drops such a leftover request before new work starts.
void dropLeftoverCancel(Attachment& attachment) noexcept;

// Holds stop requests off the attachment while it lives, dropping a leftover
// one first: for work that must not be stopped halfway, on the thread that
// works with the attachment.
class CancelHold
{
public:
    explicit CancelHold(Attachment& attachment) noexcept;
    ~CancelHold();
    CancelHold(const CancelHold&) = delete;
    CancelHold& operator=(const CancelHold&) = delete;

private:
    Attachment& m_attachment;
};

// Makes a clean-up call (closing a cursor, a rollback) that fills `status`. A
// stop request meant for a statement can reach such a call instead (one that
// came as the statement ended waits for the attachment's next call): the
// engine then refuses the call before beginning it, and the cursor or the
// transaction would stay open on the attachment, which can then not be
// detached. Such a call is made again with stop requests held off.
void cleanUpCall(Attachment& attachment, ISC_STATUS* status, const std::function<void(ISC_STATUS*)>& call);

} // namespace zv::fb
