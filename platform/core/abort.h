#pragma once

#include <exception>

namespace zv {

// The silent abort: validation that has already told the user what is wrong stops
// the current operation with this exception. Nobody shows a message for it; the
// application's error handler swallows it.
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

[[noreturn]] inline void abortSilently()
{
    throw SilentAbort();
}

} // namespace zv
