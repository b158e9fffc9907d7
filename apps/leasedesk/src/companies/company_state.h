#pragma once
// The one in-memory workspace of the running program behind the company-state lock.
// Commands hold the lock only to check or change the workspace and copy what they
// need; a command that ends abnormally while holding it poisons it for good.

#include "native/result.h"
#include "records/workspace.h"
#include "shell/guarded.h"

#include <filesystem>
#include <functional>

namespace leasedesk {

inline constexpr const char* kCompanyStateLockPoisoned = "Company state lock poisoned.";

class CompanyState : public tolvar::shell::Guarded<WorkspaceState> {
 public:
  explicit CompanyState(WorkspaceState workspace)
      : Guarded(kCompanyStateLockPoisoned, std::move(workspace)) {}
};

// Changes the workspace through a copy: under the lock, `change` edits a copy (an
// error from it changes nothing), the copy is written to the workspace file, and
// only a written copy becomes the workspace in memory, so memory and file never
// disagree. The lock stays held across the write, which keeps workspace writes in
// the order of the changes they carry. Answers the workspace as written.
tolvar::Result<WorkspaceState> commit_workspace_change(CompanyState& state, const std::filesystem::path& data_dir,
                                                       const std::function<tolvar::Status(WorkspaceState&)>& change);

// A copy of the whole workspace, taken under the lock.
tolvar::Result<WorkspaceState> copy_workspace(CompanyState& state);

}  // namespace leasedesk
