#pragma once
// What runs once per start before the page's first command is answered: the
// register backup, the workspace load (or its migration from the legacy company
// file, or a first company), the backup's audit event, and the company state.

#include "native/result.h"
#include "records/workspace.h"
#include "shell/context.h"

#include <chrono>
#include <filesystem>

namespace leasedesk {

// Prepares the files of the app data folder and answers the workspace to run with.
// The workspace is read and checked before anything is written, so a start that
// stops on an unreadable workspace leaves every file as it was (no backup made, none
// pruned). Then: the register backup named after `now`; the migrated or first
// workspace written; the "systemBackup" event appended and the workspace written.
tolvar::Result<WorkspaceState> prepare_store(const std::filesystem::path& data_dir,
                                             std::chrono::system_clock::time_point now);

// The start-up hook: prepare_store in the context's app data folder at the context
// clock's time, then the workspace registered as CompanyState. An error ends the start.
tolvar::Status start_up(tolvar::shell::Context& context);

}  // namespace leasedesk
