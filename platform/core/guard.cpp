#include "platform/core/guard.h"

#include "platform/core/abort.h"

#include <QDebug>

namespace zv {
namespace {

ExceptionHandler& installedHandler()
{
    static ExceptionHandler handler;
    return handler;
}

} // namespace

void setExceptionHandler(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

void handleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
    }
    if (const auto& handler = installedHandler()) {
        try {
            handler(error);
        } catch (...) {
            qWarning("The error handler raised an error of its own");
        }
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Unhandled error: %s", e.what());
    } catch (...) {
        qWarning("Unhandled error");
    }
}

} // namespace zv
