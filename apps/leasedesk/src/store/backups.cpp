/*
 * Describes how the register and the workspace are backed up, and hands the copying and pruning to
 * the shared rolling backups. Each kind of file has a settings builder that names its folder,
 * prefix, limit and error sentences, plus a check that the file parses. The back-up functions pair
 * those settings with the path of the live file and the caller's time. Both kinds go into one
 * folder, so the prefix is what tells them apart.
 */
#include "store/backups.h"

#include "records/lease_record.h"
#include "records/workspace.h"
#include "store/store_files.h"

namespace leasedesk {

namespace {

// The file's text when it can be read as UTF-8, or why not.
tolvar::Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  auto text = read_file_if_present(path);
  if (!text) return tolvar::fail(text.error());
  // Absence is a failure here, unlike in the loaders, because these checks are asked about one
  // particular file that has to read.
  if (!text->has_value()) return tolvar::fail("No such file or directory");
  if (!is_valid_utf8(**text)) return tolvar::fail("stream did not contain valid UTF-8");
  return std::move(**text);
}

}  // namespace

std::optional<std::string> register_file_problem(const std::filesystem::path& path) {
  auto text = read_utf8_file(path);
  if (!text) return "Cannot read lease portfolio: " + text.error();
  // The parsed register is dropped; parsing serves only to show whether the file reads, and the
  // parser's error becomes part of the answer.
  auto portfolio = read_lease_portfolio_text(*text);
  if (!portfolio) return "Lease portfolio contains invalid JSON: " + portfolio.error();
  return std::nullopt;
}

std::optional<std::string> workspace_file_problem(const std::filesystem::path& path) {
  auto text = read_utf8_file(path);
  if (!text) return "Cannot read company profiles: " + text.error();
  auto workspace = read_workspace_state_text(*text);
  if (!workspace) return "Company profiles contain invalid JSON: " + workspace.error();
  return std::nullopt;
}

tolvar::RollingBackups register_backups(const std::filesystem::path& data_dir) {
  // The words in braces are placeholders left in the text for the shared code to fill in, so they
  // must keep their spelling.
  return tolvar::RollingBackups{
      .folder = backups_path(data_dir),
      .prefix = std::string(kBackupNamePrefix),
      .keep = kBackupsKept,
      .extension = ".json",
      .cannot_create_folder = "Cannot create backups directory: {error}",
      .cannot_copy = "Cannot create register backup: {error}",
      .cannot_list = "Cannot read backups directory: {error}",
      .cannot_delete = "Cannot delete old register backup '{path}': {error}",
      .problem = register_file_problem,
      .link_unchanged = true,
  };
}

tolvar::RollingBackups workspace_backups(const std::filesystem::path& data_dir) {
  // Differs from the register's settings in the prefix, the parse check and two sentences; the
  // prefixes must stay distinct because the folder is shared.
  return tolvar::RollingBackups{
      .folder = backups_path(data_dir),
      .prefix = std::string(kWorkspaceBackupNamePrefix),
      .keep = kBackupsKept,
      .extension = ".json",
      .cannot_create_folder = "Cannot create backups directory: {error}",
      .cannot_copy = "Cannot create workspace backup: {error}",
      .cannot_list = "Cannot read backups directory: {error}",
      .cannot_delete = "Cannot delete old workspace backup '{path}': {error}",
      .problem = workspace_file_problem,
      .link_unchanged = true,
  };
}

std::string backup_file_name(std::chrono::system_clock::time_point now) {
  // An empty data folder will do, since the name is built from the prefix, the time and the
  // extension, not from the folder.
  return tolvar::backup_file_name(register_backups({}), now);
}

tolvar::Result<tolvar::BackupOutcome> back_up_register(const std::filesystem::path& data_dir,
                                                       std::chrono::system_clock::time_point now) {
  return tolvar::make_checked_backup(register_path(data_dir), register_backups(data_dir), now);
}

tolvar::Result<tolvar::BackupOutcome> back_up_workspace(const std::filesystem::path& data_dir,
                                                        std::chrono::system_clock::time_point now) {
  return tolvar::make_checked_backup(workspace_path(data_dir), workspace_backups(data_dir), now);
}

}  // namespace leasedesk
