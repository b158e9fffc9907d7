#pragma once
// The protected staging folder of company removals, `retention-delete-staging` in the
// data directory: a company folder being removed waits there (named by its id) until
// the workspace without it is on disk. At the next start a folder left there is
// moved back when the durable workspace still lists the company, or deleted when it
// does not; a staged folder beside a live one of the same id is never touched.

#include "native/result.h"
#include "storage/workspace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fuelbook {

// The canonical staging folder; none ("absent") only when `create` is off and it does
// not exist. It must be a real directory directly in the data directory.
tolvar::Result<std::optional<std::filesystem::path>> ensure_removal_staging_dir(const std::filesystem::path& data_dir,
                                                                               bool create);

// Finishes or undoes every removal a crash interrupted, by the durable workspace's
// entries; the notices to show (possibly none). An error stops the load.
tolvar::Result<std::vector<std::string>> reconcile_unfinished_removals(const std::filesystem::path& data_dir,
                                                                      const std::vector<WorkspaceEntity>& entries);

}  // namespace fuelbook
