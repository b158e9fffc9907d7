/*
 * Runs reads and changes of the shared workspace under its lock and hands back copies, so callers
 * get no reference into the guarded value.
 */
#include "companies/company_state.h"

#include "store/workspace_store.h"

namespace leasedesk {

tolvar::Result<WorkspaceState> commit_workspace_change(CompanyState& state, const std::filesystem::path& data_dir,
                                                       const std::function<tolvar::Status(WorkspaceState&)>& change) {
  auto held = state.lock();
  if (!held) return tolvar::fail(held.error());
  WorkspaceState next = **held;
  if (auto changed = change(next); !changed) return tolvar::fail(changed.error());
  if (auto written = save_workspace(data_dir, next); !written) return tolvar::fail(written.error());
  **held = next;
  return next;
}

tolvar::Result<WorkspaceState> copy_workspace(CompanyState& state) {
  auto held = state.lock();
  if (!held) return tolvar::fail(held.error());
  // The copy is complete before held is destroyed, thus still under the lock.
  return WorkspaceState(**held);
}

}  // namespace leasedesk
