#include "storage/state_files.h"

#include "native/json_state.h"

namespace fuelbook {

tolvar::StateFile<tolvar::Json> state_file(const std::filesystem::path& active) {
  tolvar::StateFile<tolvar::Json> file;
  file.paths = tolvar::state_paths_beside(active, "document.json");
  file.format = tolvar::json_state_format({.cannot_read = "Failed to read Fuelbook state '{path}': {error}",
                                           .invalid = "Fuelbook state JSON is invalid in '{path}': {error}"});
  tolvar::StateTexts& t = file.texts;
  t.no_backup = "Fuelbook could not open the saved file and no valid backup is available. {active}";
  t.backup_unreadable = "Fuelbook could not open the saved file or its backup. Active error: {active} Backup error: {backup}";
  t.backup_invalid = t.backup_unreadable;
  t.cannot_keep_damaged = "Cannot preserve corrupt Fuelbook state before recovery: {error}";
  t.restored_damaged =
      "The saved Fuelbook file was damaged. Tolvar restored the last valid backup and preserved the damaged file as "
      "'{path}'.";
  t.restored_missing = "The active Fuelbook file was missing. Tolvar restored the last valid backup.";
  t.cannot_create_folder = "Cannot create document folder: {error}";
  t.cannot_keep_backup = "Cannot preserve the prior valid Fuelbook backup: {error}";
  t.cannot_save = "Failed to save Fuelbook state safely: {error}";
  t.cannot_remove_temp = "Cannot remove stale Fuelbook temporary file '{path}': {error}";
  // A damaged active file is written over (the backup keeps the last valid version);
  // only a load's recovery keeps the damaged bytes as `.corrupt`.
  file.save_replaces_unreadable = true;
  return file;
}

tolvar::Result<tolvar::Json> read_state_json(const std::filesystem::path& path) {
  auto read = state_file(path).format.read(path);
  if (!read) return tolvar::fail(read.error().text);
  return std::move(read).value();
}

tolvar::Result<tolvar::LoadedState<tolvar::Json>> load_state_with_recovery(const std::filesystem::path& path) {
  return tolvar::load_state(state_file(path));
}

tolvar::Status save_state_with_backup(const std::filesystem::path& path, const tolvar::Json& value) {
  return tolvar::save_state(state_file(path), value);
}

}  // namespace fuelbook
