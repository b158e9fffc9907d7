#pragma once
// What runs once per start before the page's first command is answered: the
// register and workspace backups, the workspace load (or its migration from the
// legacy company file, or a first company), the backup's audit event, and the
// company state with what start-up found wrong with the store files.

#include "lib/store_recovery.h"
#include "native/result.h"
#include "records/workspace.h"
#include "shell/context.h"

#include <chrono>
#include <filesystem>
#include <vector>

namespace leasedesk {

// Prepares the files of the app data folder and answers the workspace to run with.
// In order:
// - The workspace: backed up when it reads (the newest 30 kept). One that does not
//   read (or a folder in its place) is kept byte for byte as
//   "tolvar_workspace.json.corrupt", left as it is, and the program runs with an
//   empty workspace (no companies) until the user restores the newest good backup
//   that `problems` names. A missing workspace is migrated from the legacy file, or,
//   when the register holds leases, taken from the newest good workspace backup (the
//   user is told; with no backup a first company is made and the user is told that
//   the leases are not shown), or else made as the first company.
// - The register: backed up when it reads (an unchanged register as a hard link to
//   its newest backup). One that does not read is kept as
//   "lease_register.json.corrupt", not backed up (so damage never pushes a good
//   backup out) and named in `problems` with its newest good backup. A missing
//   register whose backups remain is named too.
// - The "systemBackup" event appended and the workspace written, unless the workspace
//   could not be read (it is never written over then).
// Errors (the start ends): the folder, copy and write failures of these steps, and a
// legacy company file that does not read.
// Before all: the temporary files that cut-off writes left in the data and backups
// folders are removed.
// With `read_only` (the data folder cannot be written) nothing is written at all: no
// backups, no damaged copies, no workspace; the files are read as they are.
tolvar::Result<WorkspaceState> prepare_store(const std::filesystem::path& data_dir,
                                             std::chrono::system_clock::time_point now,
                                             std::vector<StoreProblem>* problems = nullptr, bool read_only = false);

// The start-up hook: prepare_store in the context's app data folder at the context
// clock's time (read-only when the folder cannot be written), then the workspace
// registered as CompanyState and the problems as StoreRecovery. An error ends the
// start.
tolvar::Status start_up(tolvar::shell::Context& context);

}  // namespace leasedesk
