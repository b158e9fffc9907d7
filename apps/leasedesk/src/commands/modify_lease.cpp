/*
 * Applies one modification to a stored lease, recalculates the lease and saves it together with an
 * audit event. The active company is checked and copied first; then the register is held, loaded
 * and searched. The completed modification joins a copy of the lease's input, which is sealed into
 * a new result before the loaded record is touched. Register and audit event go out through one
 * shared save, which is given the means to rebuild the earlier register. The reply is the
 * company's view of the changed portfolio.
 */
#include "commands/modify_lease.h"

#include "commands/portfolio_view_reply.h"

#include "commands/active_company.h"
#include "commands/audited_register_change.h"
#include "commands/lease_commands.h"
#include "commands/modification_rules.h"
#include "records/enums.h"
#include "records/timestamp.h"
#include "sealing/fingerprints.h"
#include "sealing/sealing.h"
#include "store/register_store.h"

#include <algorithm>

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

std::string modify_lease_description(const LeaseRecord& lease, const LeaseModification& modification) {
  return "Applied " + std::string(modification_type_label(modification.modification_type)) + " to lease " +
         lease_name_for_audit(lease) + " effective " + modification.effective_date.value_or("");
}

tolvar::Result<tolvar::shell::JsonText> modify_lease(tolvar::shell::Context& ctx, ModifyLeaseRequest request) {
  CompanyState& state = ctx.state<CompanyState>();
  // Compares the company named in the request with the active one, and takes the copy that the
  // ownership check, sealing and reply all use.
  auto company = copy_active_company(state, request.active_company_id, kActiveCompanyChanged);
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  // Held from before the load until the return, so the register saved is the one that was read
  // plus this change.
  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  auto& leases = portfolio->leases;
  const auto found =
      std::find_if(leases.begin(), leases.end(), [&](const LeaseRecord& l) { return l.id == request.lease_id; });
  if (found == leases.end()) return tolvar::fail(lease_not_found(request.lease_id));
  if (!found->company_id || *found->company_id != company->id) return tolvar::fail(kLeaseOfAnotherCompany);
  // The lease as it was, and the register as it was for a rollback: this lease put back.
  const LeaseRecord before = *found;
  // A position rather than the iterator, because the rollback works on a copy of the portfolio,
  // where this iterator would not be valid.
  const std::size_t at = static_cast<std::size_t>(found - leases.begin());
  // Captures by reference and copies only when called. By then the portfolio holds the modified
  // lease, so the saved original is put back at its position.
  const auto previous = [&] {
    LeasePortfolio register_before = *portfolio;
    register_before.leases[at] = before;
    return register_before;
  };

  auto modification = complete_modification(request.modification, found->input);
  if (!modification) return tolvar::fail(modification.error());
  // Works on a copy, so a failed sealing leaves the loaded lease as it was.
  LeaseInput input = found->input;
  // Copied in, not moved, because the audit description still reads the modification below.
  // Earlier modifications stay ahead of it in the list.
  input.modifications.push_back(*modification);
  auto sealed = seal_lease_result(found->id, std::move(input), context_for_company(*company), ctx.clock());
  if (!sealed) return tolvar::fail(sealed.error());

  // Input, result and provenance come from the same sealing and are replaced together; mixing old
  // and new would leave a result that does not belong to its input.
  found->input = std::move(sealed->input);
  found->result = std::move(sealed->result);
  found->result_provenance = std::move(sealed->provenance);
  found->updated_at = now_rfc3339(ctx.clock());
  AuditedChange change{company->id,
                       AuditActionType::kModifyLease,
                       found->id,
                       modify_lease_description(*found, *modification),
                       kActiveCompanyChanged,
                       "Lease modification could not be saved because the audit workspace could not be updated: "};
  // The view below is built only once this has succeeded, so a failed save never answers with the
  // modified lease.
  if (auto saved = save_register_with_audit(state, *data_dir, previous, *portfolio, change, ctx.clock()); !saved) {
    return tolvar::fail(saved.error());
  }
  return portfolio_view_text(*portfolio, *company);
}

}  // namespace leasedesk
