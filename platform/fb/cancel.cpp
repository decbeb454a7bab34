#include "platform/fb/cancel.h"

#include "platform/fb/attachment.h"
#include "platform/fb/client.h"
#include "platform/fb/error.h"

#include <algorithm>

namespace zv::fb {

namespace {

bool cancelOption(Attachment& attachment, int option) noexcept
{
    if (!attachment.connected())
        return false;
    try {
        ISC_STATUS_ARRAY status{};
        client().fb_cancel_operation(status, attachment.handle(), static_cast<unsigned short>(option));
        return !failed(status);
    } catch (...) {
        return false;
    }
}

} // namespace

bool cancelOperation(Attachment& attachment) noexcept
{
    return cancelOption(attachment, fb_cancel_raise);
}

void dropLeftoverCancel(Attachment& attachment) noexcept
{
    // Disabling stops drops a pending request; enabling them again leaves none.
    cancelOption(attachment, fb_cancel_disable);
    cancelOption(attachment, fb_cancel_enable);
}

CancelHold::CancelHold(Attachment& attachment) noexcept
    : m_attachment(attachment)
{
    cancelOption(m_attachment, fb_cancel_disable);
}

CancelHold::~CancelHold()
{
    cancelOption(m_attachment, fb_cancel_enable);
}

void cleanUpCall(Attachment& attachment, ISC_STATUS* status, const std::function<void(ISC_STATUS*)>& call)
{
    call(status);
    if (!failed(status) || !Error::fromStatus(status, QString()).hasCode(isc_cancelled))
        return;
    const CancelHold hold(attachment);
    std::fill(status, status + ISC_STATUS_LENGTH, ISC_STATUS(0));
    call(status);
}

} // namespace zv::fb
