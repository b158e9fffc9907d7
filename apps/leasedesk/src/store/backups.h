#pragma once
// Rolling copies of the lease register in the `backups` folder of the app data
// folder, one per start, the newest 30 kept (the shared rolling backups).

#include "native/result.h"
#include "native/rolling_backups.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr std::size_t kBackupsKept = 30;
inline constexpr std::string_view kBackupNamePrefix = "register_backup_";

// The register's backups in `data_dir`, with their sentences: "Cannot create
// backups directory: …", "Cannot create register backup: …", "Cannot read backups
// directory: …", "Cannot delete old register backup '<path>': …".
tolvar::RollingBackups register_backups(const std::filesystem::path& data_dir);

// "register_backup_" + the local date and time "%Y%m%d_%H%M%S" + ".json".
std::string backup_file_name(std::chrono::system_clock::time_point now);

// Copies the register to a backup named after `now` and keeps the newest 30
// (make_rolling_backup). Answers the new backup's file name, or none when the
// register's metadata cannot be read (no register yet).
tolvar::Result<std::optional<std::string>> back_up_register(const std::filesystem::path& data_dir,
                                                            std::chrono::system_clock::time_point now);

}  // namespace leasedesk
