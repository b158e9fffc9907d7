#pragma once
// What the platform gives the shell. The core, the test host and the programs are
// written against these declarations and never include a platform header; each
// platform has a backend folder that defines them (posix/: GLib and POSIX calls),
// chosen by platform/shell/CMakeLists.txt.

#include "native/result.h"
#include "shell/main_loop.h"
#include "shell/services.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace tolvar::shell {

// Runs `work` on a new thread whose stack holds `stack_bytes`, and waits for it to
// finish. False when no such thread can be created (then `work` has not run).
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

// The event loop of the process's main thread (the window's and the test host's).
std::unique_ptr<MainLoop> make_main_loop();

// The real detached process start (see ProcessStarter).
std::unique_ptr<ProcessStarter> make_process_starter();

// The full path of the running executable; the error is the system's own message.
Result<std::filesystem::path> running_executable_path();

// Whether `path` names a program that can be started: its metadata can be read
// (links followed), it is a regular file, and this process may execute it. A
// missing path, a folder, a broken link or unreadable metadata is not.
bool is_runnable_file(const std::filesystem::path& path);

// What executable file names end with: nothing on Linux, ".exe" on Windows.
std::string_view executable_suffix();

}  // namespace tolvar::shell
