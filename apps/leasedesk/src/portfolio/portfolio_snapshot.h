#pragma once
// The consolidated disclosure of one company at one financial year-end, built only
// from what the register holds: scope (every saved result verified again), each
// included lease projected to the date, company totals, exact-cent controls and the
// snapshot's hash. Nothing is written. Whether a blocked snapshot may be released is
// the command's decision (`controls.blocking`).

#include "core/calendar.h"
#include "native/result.h"
#include "portfolio/reporting_snapshot.h"
#include "records/lease_record.h"
#include "records/workspace.h"

#include <span>
#include <string_view>

namespace leasedesk {

// Errors: the request and date checks, the scope's size, an included lease missing
// by id, and the projections' guard and date sentences. A lease that fails
// verification, a scope rule or its own controls is listed as excluded instead.
tolvar::Result<PortfolioReportingSnapshot> build_portfolio_snapshot(std::string_view company_id,
                                                                    const CalendarDate& reporting_date,
                                                                    const CompanyProfile& company,
                                                                    std::span<const LeaseRecord> leases);

// Totals, portfolio controls, `scopeComplete` and the hash, from the snapshot's
// lists and counts (the last stage of the build, kept apart for its tests).
tolvar::Status total_and_seal(PortfolioReportingSnapshot& snapshot);

}  // namespace leasedesk
