#pragma once
// Rolling copies of a file in a backups folder, one per start of the program, the
// newest few kept: "<prefix><local date and time><extension>".

#include "native/result.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

struct RollingBackups {
  std::filesystem::path folder;
  std::string prefix;               // e.g. "register_backup_"
  std::size_t keep = 0;             // how many backups stay after each new one
  std::string extension = ".json";
  // The program's sentences: {error} is the system's text, {path} a backup's path.
  std::string cannot_create_folder;  // e.g. "Cannot create backups directory: {error}"
  std::string cannot_copy;           // e.g. "Cannot create register backup: {error}"
  std::string cannot_list;           // e.g. "Cannot read backups directory: {error}"
  std::string cannot_delete;         // e.g. "Cannot delete old register backup '{path}': {error}"
};

// The prefix, the local date and time "%Y%m%d_%H%M%S", the extension.
std::string backup_file_name(const RollingBackups& backups, std::chrono::system_clock::time_point now);

// Whether a file of that name takes part in the rolling set: valid UTF-8, begins with
// the prefix and ends with the extension (exact case).
bool counts_as_backup_name(const RollingBackups& backups, std::string_view name);

// Copies `source` byte for byte (keeping its last-modified time) to a backup named
// after `now`, replacing one of the same name, then deletes the oldest backups beyond
// `keep`: oldest by last-modified time, equal times by file name (the names encode
// the time); the backup just made is never deleted. Only regular files directly in
// the folder whose names count are listed, sorted or deleted. Answers the new
// backup's file name, or none when the source's metadata cannot be read (nothing to
// back up; no folder is made). Deletions done before a failure stay done.
Result<std::optional<std::string>> make_rolling_backup(const std::filesystem::path& source,
                                                       const RollingBackups& backups,
                                                       std::chrono::system_clock::time_point now);

}  // namespace tolvar
