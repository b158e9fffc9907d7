#pragma once
// The register commands of the active company: its verified lease list (whole, as
// the register page lists it, or one lease) and the removal of one lease without an
// archive.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_record.h"
#include "records/requests.h"
#include "records/workspace.h"
#include "shell/command.h"
#include "shell/context.h"

namespace leasedesk {

// The answers every lease command gives when its check fails.
inline constexpr const char* kActiveCompanyChanged = "Active company changed. Refresh the workspace and try again.";
inline constexpr const char* kLeaseOfAnotherCompany = "Lease does not belong to the active company.";
// "Lease '<id>' not found in portfolio."
std::string lease_not_found(std::string_view id);

// The register view of the active company: its leases in register order, each with
// the verdict on its saved result, the blocked ones' ids, and whether authoritative
// summaries are available. Nothing is written.
// The register is read, verified and written in one pass (portfolio_view_reply.h).
tolvar::Result<tolvar::shell::JsonText> get_leases(tolvar::shell::Context& ctx);

// The register view of get_leases with each lease as its register entry
// (register_entry.h): what the register page draws, a small part of each lease.
tolvar::Result<tolvar::shell::JsonText> get_lease_register(tolvar::shell::Context& ctx);

// One lease of the active company as get_leases lists it (lease_view_reply.h).
tolvar::Result<tolvar::shell::JsonText> get_lease(tolvar::shell::Context& ctx, std::string lease_id);

// Removes the lease from the register (every other company's leases untouched) and
// answers the active company's remaining leases as a register (no readiness). No
// audit event and no archive.
tolvar::Result<tolvar::shell::JsonText> delete_lease(tolvar::shell::Context& ctx, DeleteLeaseRequest request);

}  // namespace leasedesk
