#include "platform/fb/cancel.h"

#include "platform/fb/attachment.h"
#include "platform/fb/client.h"
#include "platform/fb/error.h"

namespace zv::fb {

bool cancelOperation(Attachment& attachment) noexcept
{
    if (!attachment.connected())
        return false;
    try {
        ISC_STATUS_ARRAY status{};
        client().fb_cancel_operation(status, attachment.handle(), fb_cancel_raise);
        return !failed(status);
    } catch (...) {
        return false;
    }
}

} // namespace zv::fb
