#pragma once

namespace zv::fb {

class Attachment;

// Asks the engine to stop the statement the attachment runs at this moment:
// called from another thread than the one waiting on that statement, whose call
// then fails with isc_cancelled. False when nothing was running or the request
// failed; never throws.
bool cancelOperation(Attachment& attachment) noexcept;

} // namespace zv::fb
