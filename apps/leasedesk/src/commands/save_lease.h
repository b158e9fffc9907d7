#pragma once
// Saving a lease: calculated again, sealed, stored in the register, and (for a new
// lease) recorded in the audit log.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_record.h"
#include "records/requests.h"
#include "sealing/sealing.h"
#include "shell/command.h"
#include "shell/context.h"

#include <optional>
#include <string_view>

namespace leasedesk {

inline constexpr const char* kSaveCompanyChanged =
    "Active company changed. Refresh the workspace and try saving again.";

// "Created new lease <name> for entity <company> — Day 1 fair value <asset value
// with two decimals>".
std::string create_lease_description(const LeaseRecord& lease, const std::string& company_name);

// True when a lease of the company other than `own_id` carries `number` (both
// trimmed, A-Z compared without case).
bool lease_number_taken(const LeasePortfolio& portfolio, const std::string& company_id,
                        const std::optional<std::string>& own_id, std::string_view number);

// The register record of a freshly sealed calculation, stamped with the clock's time.
LeaseRecord sealed_lease_record(std::string id, std::string company_id, SealedLeaseCalculation sealed,
                                const tolvar::Clock& clock);

// A save with an `id` replaces that lease in place (it must be the active company's;
// no audit event); a save without one appends a new lease and records "createLease",
// rolling the register back when the event cannot be written. A lease number (trimmed,
// A-Z compared without case) may not repeat within the company. Answers the
// company's verified register view.
tolvar::Result<tolvar::shell::JsonText> save_lease(tolvar::shell::Context& ctx, SaveLeaseRequest request);

}  // namespace leasedesk
