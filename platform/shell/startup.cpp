#include "shell/startup.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>

namespace tolvar::shell {
namespace {

[[noreturn]] void fatal(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  exit_now(kFatalExitStatus);
}

struct BuildJob {
  std::optional<Program> program;
  std::string error;
};

void* build(void* raw) {
  auto* job = static_cast<BuildJob*>(raw);
  try {
    Program program = program_description();
    if (auto valid = program.validate(); !valid) {
      job->error = valid.error();
    } else {
      job->program.emplace(std::move(program));
    }
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown failure";
  }
  return nullptr;
}

}  // namespace

void exit_now(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

Program build_program_or_exit() {
  BuildJob job;
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kStartUpStackBytes) != 0 ||
      pthread_create(&thread, &attr, &build, &job) != 0) {
    fatal("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!job.program) fatal("the generated context failed during creation: " + job.error);
  return std::move(*job.program);
}

void fail_running(const Program& program, const std::string& error) {
  fatal("error while running " + program.product_name() + ": " + error);
}

void fail_start_up(const std::string& error) { fatal("start-up failed: " + error); }

}  // namespace tolvar::shell
