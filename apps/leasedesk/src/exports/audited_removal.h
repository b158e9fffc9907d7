#pragma once
// How the archived deletions change the files, in the store's one write order: the
// register first (when it loses leases), then the workspace with its audit event
// through commit_workspace_change; when the workspace cannot be written, the
// register is put back unless it no longer holds what this removal wrote.

#include "companies/company_state.h"
#include "native/result.h"
#include "records/lease_record.h"
#include "records/workspace.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace leasedesk {

// Takes the lease at `position` out of the register, the later ones moving up, and
// answers it. The position comes from a search of the same list.
LeaseRecord remove_lease_at(LeasePortfolio& portfolio, std::size_t position);

// Writes `changed` when it differs from `previous` (its write error answered as it
// is), then applies `change` (the removal and its event) to the workspace and writes
// it. Answers the workspace as written. A failed workspace change or write answers
// its text followed by the rollback's sentence.
tolvar::Result<WorkspaceState> save_removal_with_audit(CompanyState& state, const std::filesystem::path& data_dir,
                                                       const LeasePortfolio& previous, const LeasePortfolio& changed,
                                                       const std::function<tolvar::Status(WorkspaceState&)>& change);

}  // namespace leasedesk
