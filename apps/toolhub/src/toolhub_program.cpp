// toolhub's entry: its identity, its one window, the content security
// policy, the permission set `default` with exactly its seven commands, the embedded
// page, and the command table mapping each command to a launcher operation.
// The shell builds this description on its start-up thread (8 MiB stack) and runs the
// window, or the test host, with it.
#include "launch.h"
#include "posix_process_start.h"
#include "tools.h"
#include "toolhub_program.h"

#include "shell/context.h"
#include "shell/program.h"
#include "toolhub_files.h"

namespace tolvar::toolhub {

namespace {

// The real process start and the running executable's folder, for the life of the
// process; the resolved-path cache is the process-wide one.
Launcher& launcher() {
  static PosixProcessStart starter;
  static Launcher instance(starter);
  return instance;
}

Result<OrderedJson> availability_reply(shell::Context&) {
  auto rows = launcher().tool_availability();
  if (!rows) return fail(std::move(rows).error());
  return availability_json(rows.value());
}

}  // namespace

shell::Program describe_toolhub() {
  using namespace tolvar::shell;
  Program program("toolhub");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = "Tolvar Tools",
               .width = 1120,
               .height = 720,
               .min_width = 720,
               .min_height = 600})
      .csp(std::string(kContentSecurityPolicy))
      .files(tolvar::embedded::toolhub_files());
  std::vector<std::string> permitted;
  for (const ToolEntry& entry : TOOLS) {
    const std::string command(entry.command);
    // Arguments the page sends are ignored: the handler reads none.
    program.command(command, [command](Context&) { return launcher().launch_tool(command); });
    permitted.push_back(command);
  }
  program.command("tool_availability", availability_reply);
  permitted.emplace_back("tool_availability");
  program.permission_set("default", permitted);
  return program;
}

}  // namespace tolvar::toolhub

TOLVAR_PROGRAM(tolvar::toolhub::describe_toolhub)
