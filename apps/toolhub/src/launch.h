#pragma once
// toolhub's two operations: `launch_tool` starts one of the six
// programs as an independent process, `tool_availability` reports whether each can
// be found. Both use the tool table, the lookup and the resolved-path cache; the
// process start and the running executable's path come in through small seams so
// that tests can use real stand-in executables in a temporary folder.

#include "native/json_writer.h"
#include "native/result.h"
#include "tool_cache.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::toolhub {

// Process creation without waiting: `program` with no arguments, the caller's
// environment, `working_dir` as working folder, standard input, output and error on
// the null device, and the new process released at once (never waited for, never
// left as a zombie). The error is the system's own message.
class ProcessStart {
 public:
  virtual ~ProcessStart() = default;
  virtual Status start(const std::filesystem::path& program, const std::filesystem::path& working_dir) = 0;
};

// The full path of the running executable; the error is the system's message.
using ExecutablePathSource = std::function<Result<std::filesystem::path>()>;

// The running executable's path from /proc/self/exe.
Result<std::filesystem::path> self_executable_path();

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
  explicit Launcher(ProcessStart& starter, ExecutablePathSource self_path = self_executable_path,
                    ResolvedToolCache& cache = resolved_tool_cache());

  // "launched" once the process exists, or the error sentence. `command` must be one
  // of the six launch commands; any other name answers an error sentence.
  Result<std::string> launch_tool(std::string_view command);

  // Six rows in table order, or the error when toolhub's folder cannot be found.
  Result<std::vector<ToolAvailability>> tool_availability();

  // The folder holding toolhub's executable: "Cannot resolve Launcher path: " + the
  // system message, or "Cannot resolve Launcher install directory.".
  Result<std::filesystem::path> launcher_folder();

 private:
  ProcessStart& starter_;
  ExecutablePathSource self_path_;
  ResolvedToolCache& cache_;
};

}  // namespace tolvar::toolhub
