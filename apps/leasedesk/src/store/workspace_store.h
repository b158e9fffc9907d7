#pragma once
// The workspace file `tolvar_workspace.json` (companies, active company, audit log)
// and its predecessor `companies.json`, which has the same form and is only ever
// read to migrate it.

#include "native/result.h"
#include "records/workspace.h"

#include <filesystem>
#include <optional>

namespace leasedesk {

// Writes the workspace through the atomic write; its error text unchanged.
tolvar::Status save_workspace(const std::filesystem::path& data_dir, const WorkspaceState& workspace);

enum class WorkspaceSource { kWorkspaceFile, kLegacyFile };

struct StoredWorkspace {
  WorkspaceState workspace;
  WorkspaceSource source = WorkspaceSource::kWorkspaceFile;
};

// The workspace file when it exists, else the legacy company file when that exists,
// else none. Reads only; a migrated workspace is saved by the caller. Errors:
// "Cannot read company profiles: …" (also when it cannot be told whether a file
// exists) and "Company profiles contain invalid JSON: …".
tolvar::Result<std::optional<StoredWorkspace>> read_stored_workspace(const std::filesystem::path& data_dir);

}  // namespace leasedesk
