#pragma once
// The files leasedesk keeps in its app data folder, and the two primitives every
// store routine reads and writes them with.

#include "native/file_read.h"
#include "native/utf8.h"
#include "native/json_writer.h"
#include "native/result.h"

#include <filesystem>
#include <string_view>

namespace leasedesk {

inline constexpr std::string_view kRegisterFileName = "lease_register.json";
inline constexpr std::string_view kWorkspaceFileName = "tolvar_workspace.json";
inline constexpr std::string_view kLegacyCompaniesFileName = "companies.json";
inline constexpr std::string_view kAppConfigFileName = "app_config.json";
inline constexpr std::string_view kBackupsFolderName = "backups";

std::filesystem::path register_path(const std::filesystem::path& data_dir);
std::filesystem::path workspace_path(const std::filesystem::path& data_dir);
std::filesystem::path legacy_companies_path(const std::filesystem::path& data_dir);
std::filesystem::path app_config_path(const std::filesystem::path& data_dir);
std::filesystem::path backups_path(const std::filesystem::path& data_dir);

using tolvar::read_file_if_present;
using tolvar::is_valid_utf8;
using tolvar::utf8_lossy;

// Writes `value` as a stored state file (pretty JSON through the atomic write, whose
// lock per file keeps two writes of one target apart, whichever threads the commands
// run on).
tolvar::Status write_store_file(const std::filesystem::path& target, const tolvar::Json& value);

}  // namespace leasedesk
