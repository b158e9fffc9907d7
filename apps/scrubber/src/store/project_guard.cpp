/*
 * Decides from the text of a path alone, without touching the disk, whether the program may write
 * there. writable_project_path does the splitting and the other tests build on its answer, so one
 * rule decides for them all.
 */
#include "store/project_guard.h"

#include <algorithm>

namespace scrubber {
namespace fs = std::filesystem;

std::optional<GuardedPath> writable_project_path(const fs::path& path) {
  // The components, with "." dropped: it names the folder it stands in.
  std::vector<fs::path> parts;
  for (const fs::path& part : path) {
    if (part == "..") return std::nullopt;
    if (part == "." || part.empty()) continue;
    parts.push_back(part);
  }
  // A trailing slash leaves no file name and is refused. The empty test also keeps the end() - 1
  // below valid.
  if (parts.empty() || !path.has_filename()) return std::nullopt;
  const auto is_guarded_name = [](const fs::path& part) {
    return part.native() == kPrivateFolder || part.native() == kOutputFolder;
  };
  // Only folders above the file count: the last component is the file.
  const auto guarded = std::find_if(parts.begin(), parts.end() - 1, is_guarded_name);
  if (guarded == parts.end() - 1) return std::nullopt;

  // For /home/p/sanitized-output/run/a.xlsx the base is /home/p, the folders are sanitized-output
  // and run, and the name is a.xlsx.
  GuardedPath split;
  for (auto it = parts.begin(); it != guarded; ++it) split.base /= *it;
  if (split.base.empty()) split.base = ".";
  for (auto it = guarded; it != parts.end() - 1; ++it) {
    split.folders.push_back(it->native());
    // A private folder deeper down counts too, as in sanitized-output/.tolvar-sanitizer/a.json.
    if (it->native() == kPrivateFolder) split.is_private = true;
  }
  split.name = parts.back().native();
  return split;
}

std::optional<GuardedPath> recoverable_project_path(const fs::path& path) {
  auto split = writable_project_path(path);
  if (!split || !split->is_private) return std::nullopt;
  const std::string_view name = split->name;
  // More than five characters are required, so a file named just .json is refused.
  if (name.size() <= 5 || name.substr(name.size() - 5) != ".json") return std::nullopt;
  return split;
}

bool is_writable_project_path(const fs::path& path) { return writable_project_path(path).has_value(); }

bool is_private_project_path(const fs::path& path) {
  const auto split = writable_project_path(path);
  return split && split->is_private;
}

fs::path backup_path_for(const fs::path& path) {
  fs::path backup = path;
  backup += ".bak";
  return backup;
}

}  // namespace scrubber
