/*
 * Saves the workspace to its current file and reads it back from there or from the older company
 * file, noting which one supplied it so that the caller can tell when a migration is due.
 */
#include "store/workspace_store.h"

#include "store/store_files.h"

namespace leasedesk {

tolvar::Status save_workspace(const std::filesystem::path& data_dir, const WorkspaceState& workspace) {
  return write_store_file(workspace_path(data_dir), to_json_value(workspace));
}

tolvar::Result<std::optional<StoredWorkspace>> read_stored_workspace(const std::filesystem::path& data_dir) {
  // The order matters: the older file is tried only when the current one is absent. A current file
  // that is unreadable or invalid ends the search with an error, so stale companies never stand in
  // for it.
  for (const auto source : {WorkspaceSource::kWorkspaceFile, WorkspaceSource::kLegacyFile}) {
    const auto path =
        source == WorkspaceSource::kWorkspaceFile ? workspace_path(data_dir) : legacy_companies_path(data_dir);
    auto text = read_file_if_present(path);
    if (!text) return tolvar::fail("Cannot read company profiles: " + text.error());
    if (!text->has_value()) continue;
    if (!is_valid_utf8(**text)) return tolvar::fail("Cannot read company profiles: stream did not contain valid UTF-8");
    auto workspace = read_workspace_state_text(**text);
    if (!workspace) return tolvar::fail("Company profiles contain invalid JSON: " + workspace.error());
    return std::optional<StoredWorkspace>(StoredWorkspace{std::move(workspace).value(), source});
  }
  return std::optional<StoredWorkspace>{};
}

}  // namespace leasedesk
