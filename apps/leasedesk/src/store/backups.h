#pragma once
// Rolling copies of the lease register and of the workspace in the `backups` folder
// of the app data folder, one per start, the newest 30 of each kept (the shared
// rolling backups). Only a file that reads is backed up, and a register unchanged
// since its newest backup is kept as a hard link to it.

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
inline constexpr std::string_view kWorkspaceBackupNamePrefix = "workspace_backup_";

// Why the file at `path` is not a register (cannot be read, not UTF-8, not a
// register's JSON), or none when it reads.
std::optional<std::string> register_file_problem(const std::filesystem::path& path);
// The same for a workspace file.
std::optional<std::string> workspace_file_problem(const std::filesystem::path& path);

// The register's backups in `data_dir`, with their sentences: "Cannot create
// backups directory: …", "Cannot create register backup: …", "Cannot read backups
// directory: …", "Cannot delete old register backup '<path>': …".
tolvar::RollingBackups register_backups(const std::filesystem::path& data_dir);

// The workspace's backups: "workspace_backup_<local date and time>.json" beside the
// register's, 30 kept, with the workspace's sentences.
tolvar::RollingBackups workspace_backups(const std::filesystem::path& data_dir);

// "register_backup_" + the local date and time "%Y%m%d_%H%M%S" + ".json".
std::string backup_file_name(std::chrono::system_clock::time_point now);

// Backs the register up under a name after `now` when it reads, and keeps the newest
// 30 (make_checked_backup): the new backup's file name; or the register's problem
// when it exists but does not read (no backup made, none pruned); or neither when
// there is no register.
tolvar::Result<tolvar::BackupOutcome> back_up_register(const std::filesystem::path& data_dir,
                                                       std::chrono::system_clock::time_point now);

// The same for the workspace file.
tolvar::Result<tolvar::BackupOutcome> back_up_workspace(const std::filesystem::path& data_dir,
                                                        std::chrono::system_clock::time_point now);

}  // namespace leasedesk
