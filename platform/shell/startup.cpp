/*
 * Builds the program description on a thread with a large stack and turns failures into an error
 * line and exit. build() leaves a program or an error text in a BuildJob, which
 * build_program_or_exit() inspects afterwards.
 */
#include "shell/startup.h"

#include "shell/backend.h"

#include <cstdio>
#include <cstdlib>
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

// An exception leaving a thread's function would call std::terminate, so both catches turn it into
// text.
void build(BuildJob& job) {
  try {
    Program program = program_description();
    if (auto valid = program.validate(); !valid) {
      job.error = valid.error();
    } else {
      job.program.emplace(std::move(program));
    }
  } catch (const std::exception& e) {
    job.error = e.what();
  } catch (...) {
    job.error = "unknown failure";
  }
}

}  // namespace

void exit_now(int status) {
  // _Exit need not flush stdio buffers, so pending output could be lost without these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

Program build_program_or_exit() {
  BuildJob job;
  if (!run_on_thread_with_stack(kStartUpStackBytes, [&job] { build(job); })) {
    fatal("unable to create thread with 8MiB stack");
  }
  if (!job.program) fatal("the generated context failed during creation: " + job.error);
  return std::move(*job.program);
}

void fail_running(const Program& program, const std::string& error) {
  fatal("error while running " + program.product_name() + ": " + error);
}

void fail_start_up(const std::string& error) { fatal("start-up failed: " + error); }

}  // namespace tolvar::shell
