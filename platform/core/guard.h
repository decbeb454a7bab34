#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace zv {

// Exceptions must not cross Qt's event loop. Code that runs from a slot, a timer or
// an event handler wraps its work in guarded(): an exception is handed to the
// handler the application installed (its error handler), a silent abort is dropped.
using ExceptionHandler = std::function<void(std::exception_ptr)>;

void setExceptionHandler(ExceptionHandler handler);
void handleException(std::exception_ptr error);

template <typename Fn>
bool guarded(Fn&& fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

} // namespace zv
