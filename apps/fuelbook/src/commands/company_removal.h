#pragma once
// Removing one company after its saved Excel backup has been proved against it. No
// company data changes until every check has passed: the backup file (an .xlsx of the
// exported size and SHA-256, outside the data directory), its archives against the
// live document and retained files, and the next workspace as a pure removal of that
// company. The folder is then moved into protected staging, the workspace committed,
// and the staged folder deleted; a crash in between is settled at the next load.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"
#include "storage/workspace.h"

#include <cstdint>
#include <string>

namespace fuelbook {

struct RemovalRequest {
  std::string entity_id;
  std::string backup_path;
  std::uint64_t expected_backup_bytes = 0;
  std::string expected_backup_sha256;
  DieselWorkspace next_workspace;
};

// The transition's sentence when `next` is not the removal of `removed_id` from
// `durable` (other companies unchanged, the active company kept or replaced by a
// client, exactly one new client when no client would remain).
tolvar::Status check_removal_transition(const DieselWorkspace& durable, const std::string& removed_id,
                                        const DieselWorkspace& next);

// {cleanupPending, workspace}, or the first failing step's sentence.
tolvar::Result<tolvar::OrderedJson> remove_company(tolvar::shell::Context& ctx, const RemovalRequest& request);

}  // namespace fuelbook
