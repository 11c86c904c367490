#pragma once
#include <stdexcept>

namespace hl::app {

// Exit codes of the hemline command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the run or the command failed (a file could not be written, a key is absent)
constexpr int kExitUsage = 2;   // bad arguments or a bad input script

// A bad argument or script line; the message names it and is shown as one line.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure while running (exit code 1); the message names what failed.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace hl::app
