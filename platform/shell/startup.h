#pragma once
// Start-up shared by the window and the test host: the program description is
// built on its own thread with an 8 MiB stack, and every fatal path prints one
// fixed line to standard error and ends the process with status 101.

#include "shell/program.h"

#include <string>

namespace tolvar::shell {

inline constexpr int kFatalExitStatus = 101;
inline constexpr std::size_t kStartUpStackBytes = 8u * 1024u * 1024u;

// Builds and validates the description (program_description()).
// "unable to create thread with 8MiB stack" when the thread cannot start;
// "the generated context failed during creation: …" when building fails.
Program build_program_or_exit();

// "error while running <product>: <error>"
[[noreturn]] void fail_running(const Program& program, const std::string& error);
// "start-up failed: <error>" (the start-up hook's own text)
[[noreturn]] void fail_start_up(const std::string& error);

// Ends the process now without joining task-pool workers (a worker may still be
// waiting on a dialog of a window that is gone).
[[noreturn]] void exit_now(int status);

}  // namespace tolvar::shell
