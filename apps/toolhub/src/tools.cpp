/*
 * Finds a tool's table entry and works out which file to start for it, or which sentence explains
 * why there is none. The folder's own name decides the layout: `debug` leads to the sibling
 * release folder, while other names mean the program lies beside toolhub. Paths quoted in the
 * sentences pass through display_path first.
 */
#include "tools.h"

#include "native/utf8.h"
#include "shell/backend.h"

namespace tolvar::toolhub {

namespace fs = std::filesystem;

const ToolEntry* find_tool(std::string_view command) {
  for (const ToolEntry& entry : TOOLS) {
    // Points into the constant table, so the result stays valid for the life of the process.
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

std::string executable_file_name(const ToolEntry& entry) {
  std::string name(entry.stem);
  name += shell::executable_suffix();
  return name;
}

namespace {

bool last_component_is_debug(const fs::path& folder) {
  // The folder's own name, ignoring a trailing separator; compared byte for byte,
  // and a name that is not valid text never matches.
  fs::path name = folder.filename();
  // "/t/debug/" has an empty file name; its parent path is "/t/debug", which gives "debug".
  if (name.empty()) name = folder.parent_path().filename();
  return name.native() == "debug";
}

constexpr std::string_view kBuildInstruction =
    "Build the whole suite from the repository root (./tolvar build) and try again";

}  // namespace

std::string display_path(const fs::path& path) {
  const std::string& raw = path.native();
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t length = tolvar::utf8_sequence_length(raw, i);
    if (length == 0) {
      // Advances by a single byte, so each invalid byte gets its own replacement character and the
      // scan resumes right after it.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(raw, i, length);
      i += length;
    }
  }
  return out;
}

Result<fs::path> resolve_tool_executable(const fs::path& folder, const ToolEntry& entry) {
  const std::string file_name = executable_file_name(entry);
  const fs::path candidate = folder / file_name;
  const std::string label(entry.label);

  if (!last_component_is_debug(folder)) {
    if (shell::is_runnable_file(candidate)) return candidate;
    return fail("Could not find " + label + " at '" + display_path(candidate) +
                "'. Reinstall or rebuild the complete Tolvar Tools suite.");
  }

  fs::path base = folder;
  // Without this, the parent of "/t/debug/" would be "/t/debug", and the search would go to
  // "/t/debug/release" instead of "/t/release".
  if (base.filename().empty()) base = base.parent_path();
  const fs::path release_candidate = base.parent_path() / "release" / file_name;
  if (shell::is_runnable_file(release_candidate)) return release_candidate;
  // A debug build beside toolhub is not returned; it only selects the sentence that mentions the
  // development server.
  if (shell::is_runnable_file(candidate)) {
    return fail("Dev mode: " + label + " debug build requires its front-end development server (Vite, apps/" +
                std::string(entry.stem) + "/web). " + std::string(kBuildInstruction) +
                " (release build expected at " + display_path(release_candidate) + ").");
  }
  return fail("Dev mode: " + label + " is not built. " + std::string(kBuildInstruction) + ".");
}

}  // namespace tolvar::toolhub
