// The platform's side of shell/backend.h on Linux: POSIX threads, the GLib main
// loop, the POSIX process start, /proc/self/exe and stat/access.
#include "shell/backend.h"

#include "shell/posix/glib_main_loop.h"
#include "shell/posix/process_start.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace tolvar::shell {
namespace fs = std::filesystem;

// Blocks until the work ends, so the new thread can use the caller's function by address. False
// means the work never ran.
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  // A stack size the system refuses stops the chain before a thread is created.
  const bool started =
      pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
      pthread_create(
          &thread, &attr,
          [](void* raw) -> void* {
            (*static_cast<const std::function<void()>*>(raw))();
            return nullptr;
          },
          const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attr);
  // The handle is set only by a successful creation, so a failed start must not be joined.
  if (started) pthread_join(thread, nullptr);
  return started;
}

std::unique_ptr<MainLoop> make_main_loop() { return std::make_unique<GlibMainLoop>(); }

std::unique_ptr<ProcessStarter> make_process_starter() { return std::make_unique<PosixProcessStarter>(); }

Result<fs::path> running_executable_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) return fail(error.message());
  return path;
}

bool is_runnable_file(const fs::path& path) {
  struct stat info {};
  // stat() follows links, so a link is judged by its target and a broken one is refused.
  if (::stat(path.c_str(), &info) != 0) return false;
  // Folders carry execute bits too, so access() alone would accept them.
  if (!S_ISREG(info.st_mode)) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

std::string_view executable_suffix() { return ""; }

}  // namespace tolvar::shell
