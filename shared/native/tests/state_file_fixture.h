#pragma once
// A state document as a program would configure it (any JSON value, with backup and
// damaged copy beside it), for the state-file tests and the save-loop helper.

#include "native/json_state.h"
#include "native/state_file.h"

#include <filesystem>

namespace tolvar::testing {

inline StateTexts sample_state_texts() {
  StateTexts texts;
  texts.no_backup = "Tolvar could not open the saved file and no valid backup is available. {active}";
  texts.backup_unreadable = "Tolvar could not open the saved file or its backup. Active error: {active} Backup error: {backup}";
  texts.backup_invalid = texts.backup_unreadable;
  texts.cannot_keep_damaged = "Cannot preserve corrupt state before recovery: {error}";
  texts.restored_damaged =
      "The saved file was damaged. Tolvar restored the last valid backup and preserved the damaged file as '{path}'.";
  texts.restored_missing = "The active file was missing. Tolvar restored the last valid backup.";
  texts.cannot_create_folder = "Cannot create state folder: {error}";
  texts.cannot_keep_backup = "Cannot preserve the prior valid backup: {error}";
  texts.cannot_save = "Failed to save state safely: {error}";
  texts.save_refused = "Tolvar could not read '{path}', so it was not replaced. {error}";
  texts.cannot_remove_temp = "Cannot remove stale temporary file '{path}': {error}";
  return texts;
}

// "<dir>/ledger.json" with "ledger.json.bak" and "ledger.json.corrupt" beside it.
inline StateFile<Json> sample_state_file(const std::filesystem::path& dir) {
  return StateFile<Json>{
      .paths = state_paths_beside(dir / "ledger.json", "ledger.json"),
      .format = json_state_format({.cannot_read = "Failed to read state '{path}': {error}",
                                   .invalid = "State JSON is invalid in '{path}': {error}"}),
      .texts = sample_state_texts(),
  };
}

}  // namespace tolvar::testing
