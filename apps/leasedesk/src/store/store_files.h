#pragma once
// The files leasedesk keeps in its app data folder, and the two primitives every
// store routine reads and writes them with.

#include "native/utf8.h"
#include "native/json_writer.h"
#include "native/result.h"

#include <filesystem>
#include <optional>
#include <string>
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

// The whole file as bytes; none when it does not exist. Any other failure to reach
// it (a folder in its place, no permission) is the system's message.
tolvar::Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path);

using tolvar::is_valid_utf8;
// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Writes `value` as a stored state file (pretty JSON through the atomic write).
// Every write into the app data folder goes through this one process-wide lock:
// the atomic write's temporary sibling has a fixed name, so two writes of one target
// must never overlap, whichever threads the commands run on.
tolvar::Status write_store_file(const std::filesystem::path& target, const tolvar::Json& value);

}  // namespace leasedesk
