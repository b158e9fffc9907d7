/*
 * Describes to the shared state-file code how Vatdesk's workbook is stored: which paths it uses,
 * how its JSON is read and what the failures and recoveries say. Nothing here touches the disk;
 * the load and save commands build a fresh description for each call and pass it on.
 */
#include "commands/workbook_file.h"

#include "native/utf8.h"

namespace vatdesk {
namespace fs = std::filesystem;

fs::path state_file_path(const fs::path& active, std::string_view suffix) {
  std::string name = active.filename().string();
  // The name is empty when active ends in a slash. The fallback replaces just the name, while the
  // folder is still active's parent; with "bak" the usual result is vatdesk-workbook.json.bak.
  if (name.empty() || !tolvar::is_valid_utf8(name)) name = std::string(kWorkbookFileName);
  return active.parent_path() / (name + "." + std::string(suffix));
}

tolvar::StateFile<tolvar::Json> workbook_state_file(const fs::path& active) {
  tolvar::StateTexts t;
  t.no_backup = "Vatdesk could not open the saved file and no valid backup is available. {active}";
  t.backup_unreadable = "Vatdesk could not open the saved file or its backup. Active error: {active} Backup error: {backup}";
  // Copies the text set just above, so it has to follow that assignment.
  t.backup_invalid = t.backup_unreadable;
  t.missing_active_backup_failed = "{backup}";
  t.cannot_keep_damaged = "Cannot preserve corrupt Vatdesk state before recovery: {error}";
  t.cannot_restore = "{error}";
  t.restored_damaged =
      "The saved Vatdesk file was damaged. Tolvar restored the last valid backup and preserved the damaged file as "
      "'{path}'.";
  t.restored_missing = "The active Vatdesk file was missing. Tolvar restored the last valid backup.";
  t.cannot_create_folder = "Cannot create workbook folder: {error}";
  t.cannot_keep_backup = "Cannot preserve the prior valid Vatdesk backup: {error}";
  t.cannot_save = "Failed to save Vatdesk state safely: {error}";
  t.cannot_remove_temp = "Cannot remove stale Vatdesk temporary file '{path}': {error}";
  t.read_only =
      "Vatdesk cannot save: its data folder '{path}' is read-only. Your work is shown but changes are not "
      "stored until the folder can be written.";

  // The paths go by position: active, backup, damaged copy. With the last of repeated keys kept,
  // {"a":1,"a":2} reads as a = 2.
  tolvar::StateFile<tolvar::Json> file{
      tolvar::StatePaths{active, state_file_path(active, "bak"), state_file_path(active, "corrupt")},
      tolvar::json_state_format({"Failed to read Vatdesk state '{path}': {error}",
                                 "Vatdesk state JSON is invalid in '{path}': {error}"},
                                {.repeated_keys_keep_last = true}),
      t};
  file.save_replaces_unreadable = true;
  return file;
}

}  // namespace vatdesk
