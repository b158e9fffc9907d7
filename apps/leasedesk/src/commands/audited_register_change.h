#pragma once
// The one order of every change that touches the register and the audit log: the
// register is written first, then the workspace with the audit event; when the
// workspace cannot be written the register change is rolled back. The audit log
// therefore never names a change the register does not hold.

#include "companies/company_state.h"
#include "native/clock.h"
#include "native/result.h"
#include "records/lease_record.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace leasedesk {

struct AuditedChange {
  // The company the change was made for; the event is refused when it is no longer active.
  std::string company_id;
  AuditActionType action = AuditActionType::kCreateLease;
  std::string target_id;
  std::string description;
  // The refusal when the active company changed meanwhile.
  std::string_view company_changed;
  // What a failed audit update's error begins with, e.g. "Lease could not be saved
  // because the audit workspace could not be updated: ".
  std::string_view failure_lead;
};

// Writes `changed` (the register's write error is answered unchanged and nothing else
// happens), then appends the event under the company-state lock and writes the
// workspace; the workspace in memory takes the event only once it is on disk. When
// the event cannot be written: failure_lead + the cause + the rollback's sentence.
// `previous` makes the register as it was before the change, for the rollback only:
// a copy of a register of thousands of leases made on every change took seconds.
tolvar::Status save_register_with_audit(CompanyState& state, const std::filesystem::path& data_dir,
                                        const std::function<LeasePortfolio()>& previous, const LeasePortfolio& changed,
                                        const AuditedChange& change, const tolvar::Clock& clock);

// The name a lease goes by in an audit description: its lease number when that has
// a character other than white space, else its id.
std::string lease_name_for_audit(const LeaseRecord& lease);

}  // namespace leasedesk
