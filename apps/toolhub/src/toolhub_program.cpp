// toolhub's entry: its identity, its one window, the content security
// policy, the shell's process start, the permission set `default` with exactly its
// seven commands, the embedded page, and the command table mapping each command to
// a launcher operation.
// The shell builds this description on its start-up thread (8 MiB stack) and runs the
// window, or the test host, with it.
#include "launch.h"
#include "tools.h"
#include "toolhub_program.h"

#include "shell/context.h"
#include "shell/program.h"
#include "toolhub_files.h"

namespace tolvar::toolhub {

namespace {

// The shell's process start and running executable path of this command's
// context (the test host records starts instead of making them); the
// resolved-path cache is the process-wide one.
Launcher launcher(shell::Context& ctx) {
  return Launcher([&ctx](const shell::ProcessSpec& spec) { return ctx.start_process(spec); },
                  [&ctx] { return ctx.executable_path(); });
}

Result<OrderedJson> availability_reply(shell::Context& ctx) {
  auto rows = launcher(ctx).tool_availability();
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
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false})
      .csp(std::string(kContentSecurityPolicy))
      .files(tolvar::embedded::toolhub_files())
      .uses({Service::ProcessStart});
  std::vector<std::string> permitted;
  for (const ToolEntry& entry : TOOLS) {
    const std::string command(entry.command);
    // Arguments the page sends are ignored: the handler reads none.
    program.command(command, [command](Context& ctx) { return launcher(ctx).launch_tool(command); });
    permitted.push_back(command);
  }
  program.command("tool_availability", availability_reply);
  permitted.emplace_back("tool_availability");
  program.permission_set("default", permitted);
  return program;
}

}  // namespace tolvar::toolhub

TOLVAR_PROGRAM(tolvar::toolhub::describe_toolhub)
