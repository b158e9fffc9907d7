/*
 * Turns a command name into a started program, and reports for the whole tool table which programs
 * can be found. A launch asks the cache first and goes to the file system only on a miss. The
 * availability pass looks on disk for each entry and writes the outcome into the same cache, so a
 * later launch can skip the lookup. Errors come back as sentences in the Result.
 */
#include "launch.h"

#include "tools.h"


namespace tolvar::toolhub {

namespace fs = std::filesystem;

OrderedJson to_json(const ToolAvailability& row) {
  OrderedJson json = OrderedJson::object();
  json["command"] = row.command;
  json["available"] = row.available;
  // The key is written even when there is no reason, as JSON null.
  json["reason"] = row.reason ? OrderedJson(*row.reason) : OrderedJson(nullptr);
  return json;
}

OrderedJson availability_json(const std::vector<ToolAvailability>& rows) {
  OrderedJson json = OrderedJson::array();
  for (const ToolAvailability& row : rows) json.push_back(to_json(row));
  return json;
}

Launcher::Launcher(StartProcess start, ExecutablePathSource self_path, ResolvedToolCache& cache)
    : start_(std::move(start)), self_path_(std::move(self_path)), cache_(cache) {}

Result<fs::path> Launcher::launcher_folder() {
  Result<fs::path> self = self_path_();
  if (!self) return fail("Cannot resolve Launcher path: " + self.error());
  // A bare name such as "toolhub" has an empty parent path and is refused below.
  fs::path folder = self.value().parent_path();
  if (folder.empty()) return fail("Cannot resolve Launcher install directory.");
  return folder;
}

Result<std::string> Launcher::launch_tool(std::string_view command) {
  const ToolEntry* entry = find_tool(command);
  if (!entry) return fail("Unknown Tolvar Tools command: " + std::string(command));
  const std::string label(entry->label);

  fs::path program;
  // look_up returns a path only while its file is still runnable, so a stale entry also takes the
  // else branch. On a hit, toolhub's own folder is not needed at all.
  if (std::optional<fs::path> cached = cache_.look_up(entry->command)) {
    program = *cached;
  } else {
    Result<fs::path> folder = launcher_folder();
    if (!folder) return fail(std::move(folder).error());
    Result<fs::path> found = resolve_tool_executable(folder.value(), *entry);
    if (!found) return fail(std::move(found).error());
    program = found.value();
    // Stored before the start is tried, so a failed start leaves the path cached.
    cache_.store(entry->command, program);
  }

  // Checked for cached paths too, since a stored relative name has no folder to start in.
  const fs::path working_dir = program.parent_path();
  if (working_dir.empty()) return fail("Cannot resolve directory for " + label);

  // No arguments, toolhub's environment, the program's own folder.
  Status started = start_({program, {}, working_dir});
  if (!started) return fail("Failed to launch " + label + ": " + started.error());
  return std::string("launched");
}

Result<std::vector<ToolAvailability>> Launcher::tool_availability() {
  // Resolved once for all rows; a failure returns before the cache is touched.
  Result<fs::path> folder = launcher_folder();
  if (!folder) return fail(std::move(folder).error());
  std::vector<ToolAvailability> rows;
  rows.reserve(TOOLS.size());
  for (const ToolEntry& entry : TOOLS) {
    Result<fs::path> found = resolve_tool_executable(folder.value(), entry);
    ToolAvailability row;
    row.command = std::string(entry.command);
    if (found) {
      cache_.store(entry.command, found.value());
      row.available = true;
    } else {
      // Drops what an earlier pass or launch stored, whereas launch_tool leaves a stale entry in
      // place.
      cache_.remove(entry.command);
      row.available = false;
      row.reason = found.error();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tolvar::toolhub
