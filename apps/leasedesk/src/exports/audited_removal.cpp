/*
 * Carries out a removal across two files, register first and workspace second, and undoes the
 * first when the second fails.
 */
#include "exports/audited_removal.h"

#include "commands/register_rollback.h"
#include "store/register_store.h"

namespace leasedesk {

LeaseRecord remove_lease_at(LeasePortfolio& portfolio, std::size_t position) {
  auto at = portfolio.leases.begin() + static_cast<std::ptrdiff_t>(position);
  // The record is moved out before the erase, which would otherwise destroy it.
  LeaseRecord removed = std::move(*at);
  portfolio.leases.erase(at);
  return removed;
}

tolvar::Result<WorkspaceState> save_removal_with_audit(CompanyState& state, const std::filesystem::path& data_dir,
                                                       const LeasePortfolio& previous, const LeasePortfolio& changed,
                                                       const std::function<tolvar::Status(WorkspaceState&)>& change) {
  // An unchanged register is neither written nor rolled back, as when a company without leases is
  // removed.
  const bool register_changed = !(previous == changed);
  if (register_changed) {
    if (auto saved = save_lease_portfolio(data_dir, changed); !saved) return tolvar::fail(saved.error());
  }
  auto committed = commit_workspace_change(state, data_dir, change);
  if (committed) return committed;
  std::string message = committed.error();
  // The rollback's own text joins the error, so the caller learns both what failed and how the
  // register was left.
  if (register_changed) message += roll_back_register(data_dir, previous, changed);
  return tolvar::fail(std::move(message));
}

}  // namespace leasedesk
