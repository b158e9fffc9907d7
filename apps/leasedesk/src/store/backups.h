#pragma once
// Rolling copies of the lease register in the `backups` folder of the app data
// folder, one per start, the newest 30 kept.

#include "native/result.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr std::size_t kBackupsKept = 30;
inline constexpr std::string_view kBackupNamePrefix = "register_backup_";

// "register_backup_" + the local date and time "%Y%m%d_%H%M%S" + ".json".
std::string backup_file_name(std::chrono::system_clock::time_point now);

// Whether a file of that name takes part in the rolling set: valid UTF-8, at least
// 16 bytes, begins with "register_backup_" and ends with ".json" (exact case).
bool counts_as_backup_name(std::string_view name);

// Copies the register byte for byte (keeping its last-modified time) to a backup
// named after `now`, replacing one of the same name, then deletes the oldest
// backups beyond 30: oldest by last-modified time, equal times by file name (the
// names encode the time); the backup just made is never deleted. Answers the new
// backup's file name, or none when the register's metadata cannot be read (no
// register yet). Errors: "Cannot create backups directory: …", "Cannot create
// register backup: …", "Cannot read backups directory: …", "Cannot delete old
// register backup '<path>': …"; deletions done before a failure stay done.
tolvar::Result<std::optional<std::string>> back_up_register(const std::filesystem::path& data_dir,
                                                            std::chrono::system_clock::time_point now);

}  // namespace leasedesk
