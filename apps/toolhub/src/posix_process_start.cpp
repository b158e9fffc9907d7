/*
 * Forks twice and executes the program in the grandchild, while the parent reaps the middle
 * process and then reads a pipe to learn the outcome. Strings, argv and the descriptor bound are
 * prepared before the first fork, because the child side must not allocate. A failed second fork,
 * chdir, open, dup2 or exec sends its errno through the pipe as one int.
 */
#include "posix_process_start.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tolvar::toolhub {

namespace {

std::string system_message(int error) { return std::strerror(error); }

// Only async-signal-safe calls from here on: this runs in a child of a process that
// may have other threads.
[[noreturn]] void report_and_exit(int fd, int error) {
  ssize_t ignored = ::write(fd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

// Marks descriptors instead of closing them, so the report pipe stays usable until exec itself
// closes it. The loop is the fallback when the system call is absent or fails.
void mark_descriptors_close_on_exec(int max_fd) {
#ifdef SYS_close_range
  // CLOSE_RANGE_CLOEXEC (Linux 5.11 and later); 1U << 2 when the header lacks it.
  if (::syscall(SYS_close_range, 3U, ~0U, 1U << 2) == 0) return;
#endif
  for (int fd = 3; fd < max_fd; ++fd) {
    int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC)) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

}  // namespace

Status PosixProcessStart::start(const std::filesystem::path& program, const std::filesystem::path& working_dir) {
  std::string program_text = program.native();
  std::string dir_text = working_dir.native();
  char* argv[] = {program_text.data(), nullptr};
  struct rlimit limit {};
  int max_fd = 1024;
  // A limit of 4096 is taken as it is; an unlimited one, or 65536 and above, leaves 1024 as the
  // loop's bound.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 65536) {
    max_fd = static_cast<int>(limit.rlim_cur);
  }

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(system_message(errno));

  pid_t child = ::fork();
  if (child < 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return fail(system_message(error));
  }
  if (child == 0) {
    ::close(report[0]);
    pid_t grandchild = ::fork();
    if (grandchild < 0) report_and_exit(report[1], errno);
    // _exit skips the exit handlers and the stdio buffers copied from the parent.
    if (grandchild > 0) ::_exit(0);

    ::setsid();
    // The signal mask and ignored signals survive exec, so both are reset for the new program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &standard, nullptr);
    }
    if (::chdir(dir_text.c_str()) != 0) report_and_exit(report[1], errno);
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd < 0) report_and_exit(report[1], errno);
    for (int fd = 0; fd <= 2; ++fd) {
      if (::dup2(null_fd, fd) < 0) report_and_exit(report[1], errno);
    }
    // If 0, 1 or 2 was closed in toolhub, open may have returned that number, and it must then
    // stay open.
    if (null_fd > 2) ::close(null_fd);
    mark_descriptors_close_on_exec(max_fd);
    ::execve(program_text.c_str(), argv, environ);
    report_and_exit(report[1], errno);
  }

  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  // Ends with 0 bytes once exec has closed the last write end, which needs the parent's own copy
  // closed first.
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) return fail(system_message(error));
  return {};
}

}  // namespace tolvar::toolhub
