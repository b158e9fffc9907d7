#pragma once
// The write guard of a project folder. The program writes only below a folder named
// ".tolvar-sanitizer" (the private project folder) or "sanitized-output" (the output
// folder); the guarded folder must be a folder above the file, and from it down no
// folder and not the file itself may be a symbolic link (the folders above it may).
// The name test here is the first half; the writes open the chain below the guarded
// folder without following links, which is the second.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrubber {

inline constexpr std::string_view kPrivateFolder = ".tolvar-sanitizer";
inline constexpr std::string_view kOutputFolder = "sanitized-output";
inline constexpr std::string_view kOutsideProject =
    "Refusing to write a file outside the project/sanitized-output folders.";

// A path split at its guarded folder: `base` is the folder holding it (opened as any
// path is), `folders` the names from the guarded folder down to the file's folder,
// `name` the file's name.
struct GuardedPath {
  std::filesystem::path base;
  std::vector<std::string> folders;
  std::string name;
  bool is_private = false;  // a folder above the file is ".tolvar-sanitizer"
};

// The path split at its outermost guarded folder above the file; none when no folder
// above the file carries a guarded name, when a component is "..", or when the path
// names no file. Names are compared byte for byte, case-sensitively.
std::optional<GuardedPath> writable_project_path(const std::filesystem::path& path);

// What the recovery commands accept: a writable project path inside a private
// project folder whose file name ends in ".json".
std::optional<GuardedPath> recoverable_project_path(const std::filesystem::path& path);

bool is_writable_project_path(const std::filesystem::path& path);
bool is_private_project_path(const std::filesystem::path& path);

// The path with ".bak" appended.
std::filesystem::path backup_path_for(const std::filesystem::path& path);

}  // namespace scrubber
