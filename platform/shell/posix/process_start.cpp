#include "shell/posix/process_start.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tolvar::shell {
namespace {

std::string system_message(int error) { return std::strerror(error); }

// Only async-signal-safe calls from here on: this runs in a child of a process that
// may have other threads.
[[noreturn]] void report_and_exit(int fd, int error) {
  const ssize_t ignored = ::write(fd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

void mark_descriptors_close_on_exec(int max_fd) {
#ifdef SYS_close_range
  // CLOSE_RANGE_CLOEXEC (Linux 5.11 and later); 1U << 2 when the header lacks it.
  if (::syscall(SYS_close_range, 3U, ~0U, 1U << 2) == 0) return;
#endif
  for (int fd = 3; fd < max_fd; ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC)) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

// The grandchild: becomes the program or reports why it could not.
[[noreturn]] void become_program(const char* program, char* const argv[], const char* working_dir, int max_fd,
                                 int report) {
  ::setsid();
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &standard, nullptr);
  }
  if (working_dir != nullptr && ::chdir(working_dir) != 0) report_and_exit(report, errno);
  const int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd < 0) report_and_exit(report, errno);
  for (int fd = 0; fd <= 2; ++fd) {
    if (::dup2(null_fd, fd) < 0) report_and_exit(report, errno);
  }
  if (null_fd > 2) ::close(null_fd);
  mark_descriptors_close_on_exec(max_fd);
  ::execve(program, argv, environ);
  report_and_exit(report, errno);
}

}  // namespace

Status PosixProcessStarter::start(const ProcessSpec& spec) {
  if (!spec.program.is_absolute()) return fail("The program path is not absolute.");
  // Everything the children need is prepared here: they may not allocate.
  std::string program = spec.program.native();
  std::vector<std::string> arg_text{program};
  arg_text.insert(arg_text.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  for (auto& a : arg_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string working_dir = spec.working_dir.native();
  struct rlimit limit {};
  int max_fd = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 65536) {
    max_fd = static_cast<int>(limit.rlim_cur);
  }

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(system_message(errno));

  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return fail(system_message(error));
  }
  if (child == 0) {
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild < 0) report_and_exit(report[1], errno);
    if (grandchild > 0) ::_exit(0);
    become_program(program.c_str(), argv.data(), working_dir.empty() ? nullptr : working_dir.c_str(), max_fd,
                   report[1]);
  }

  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Nothing to read once the program runs (the pipe closed on exec); otherwise the
  // errno of the step that failed.
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) return fail(system_message(error));
  return {};
}

}  // namespace tolvar::shell
