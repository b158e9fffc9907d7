#pragma once
// toolhub's two operations: `launch_tool` starts one of the six
// programs as an independent process, `tool_availability` reports whether each can
// be found. Both use the tool table, the lookup and the resolved-path cache; the
// process start and the running executable's path come from the shell (through
// the command's context) and are plain functions here, so that tests can record
// the starts and place toolhub in a temporary folder.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/services.h"
#include "tool_cache.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::toolhub {

// Starts a program detached (the shell's process start); the error is the
// system's own message.
using StartProcess = std::function<Status(const shell::ProcessSpec&)>;

// The full path of the running executable; the error is the system's message.
using ExecutablePathSource = std::function<Result<std::filesystem::path>()>;

struct ToolAvailability {
  std::string command;
  bool available = false;
  std::optional<std::string> reason;  // the lookup's sentence when not available
};

// {"command":…,"available":…,"reason":…} with the keys in this order.
OrderedJson to_json(const ToolAvailability& row);
// The availability reply: an array of the rows.
OrderedJson availability_json(const std::vector<ToolAvailability>& rows);

class Launcher {
 public:
  Launcher(StartProcess start, ExecutablePathSource self_path, ResolvedToolCache& cache = resolved_tool_cache());

  // "launched" once the process exists, or the error sentence. `command` must be one
  // of the six launch commands; any other name answers an error sentence.
  Result<std::string> launch_tool(std::string_view command);

  // Six rows in table order, or the error when toolhub's folder cannot be found.
  Result<std::vector<ToolAvailability>> tool_availability();

  // The folder holding toolhub's executable: "Cannot resolve Launcher path: " + the
  // system message, or "Cannot resolve Launcher install directory.".
  Result<std::filesystem::path> launcher_folder();

 private:
  StartProcess start_;
  ExecutablePathSource self_path_;
  ResolvedToolCache& cache_;
};

}  // namespace tolvar::toolhub
