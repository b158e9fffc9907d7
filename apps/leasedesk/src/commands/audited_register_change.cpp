/*
 * Joins two separate file writes, the register and the workspace, into one change with a single
 * status, and picks the name a lease has in audit descriptions.
 */
#include "commands/audited_register_change.h"

#include "commands/register_rollback.h"
#include "companies/companies.h"
#include "records/text.h"
#include "store/register_store.h"

namespace leasedesk {

tolvar::Status save_register_with_audit(CompanyState& state, const std::filesystem::path& data_dir,
                                        const std::function<LeasePortfolio()>& previous, const LeasePortfolio& changed,
                                        const AuditedChange& change, const tolvar::Clock& clock) {
  if (auto saved = save_lease_portfolio(data_dir, changed); !saved) return saved;
  auto committed = commit_workspace_change(state, data_dir, [&](WorkspaceState& workspace) -> tolvar::Status {
    // Compared inside the commit, on the very workspace that is to take the event. A mismatch
    // fails the commit, so the register already written is rolled back below.
    if (workspace.active_company_id != change.company_id) return tolvar::fail(std::string(change.company_changed));
    append_audit_event(workspace, clock, change.action, change.target_id, change.description);
    return {};
  });
  if (committed) return {};
  return tolvar::fail(std::string(change.failure_lead) + committed.error() +
                      roll_back_register(data_dir, previous(), changed));
}

std::string lease_name_for_audit(const LeaseRecord& lease) {
  const std::string& number = lease.input.contract.lease_number;
  return is_blank(number) ? lease.id : number;
}

}  // namespace leasedesk
