#pragma once

#include "tests/support/messageboxes.h"
#include "tests/support/scoped.h"
#include "tests/support/settle.h"

namespace zv::forms::test {

// The shared stand-ins, by the names the forms' tests have used.
using zv::test::MessageBoxRecorder;
using zv::test::ScopedEnv;
using zv::test::settle;

} // namespace zv::forms::test
