#pragma once
// Rolling copies of a file in a backups folder, one per start of the program, the
// newest few kept: "<prefix><local date and time><extension>".

#include "native/result.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // When set: whether a file reads as the program's document (none) or why not. Only
  // a source that reads is backed up, so damage never takes the place of a good
  // backup; newest_good_backup asks it of each backup. Unset: every file reads.
  std::function<std::optional<std::string>(const std::filesystem::path&)> problem;
  // When set, a source unchanged since the newest backup (same size, last-modified
  // time and bytes) becomes a hard link to that backup instead of another copy (a
  // copy where the folder cannot hold links): one entry per start, one file's space.
  bool link_unchanged = false;
};

// What one start's backup did.
struct BackupOutcome {
  std::optional<std::string> name;         // the backup made, by file name
  std::optional<std::string> source_problem;  // the source exists but does not read (no backup made)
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

// make_rolling_backup with the checks `problem` and `link_unchanged` ask for: a
// source that exists but does not read is not backed up and nothing is pruned; its
// problem is answered instead. A backup just made always reads, and it is never
// deleted, so pruning never removes the newest backup that reads. The new backup's
// name replaces an older file of that name rather than writing into it (a linked
// backup is never changed through another name).
Result<BackupOutcome> make_checked_backup(const std::filesystem::path& source, const RollingBackups& backups,
                                          std::chrono::system_clock::time_point now);

// The backups in the folder, newest first (by last-modified time, then by name).
std::vector<std::filesystem::path> backups_newest_first(const RollingBackups& backups);

// The newest backup that reads (`problem`), or none.
std::optional<std::filesystem::path> newest_good_backup(const RollingBackups& backups);

}  // namespace tolvar
