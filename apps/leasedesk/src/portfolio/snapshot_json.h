#pragma once
// The consolidated disclosure as the command replies with it: compact JSON, members
// in a fixed order, amounts as strings holding the exact decimal ("1234.50", "0"),
// the liability split and every band amount as JSON numbers ("1500.0"), and the
// snapshot's own SHA-256 over that same text.

#include "portfolio/reporting_snapshot.h"

#include <string>

namespace leasedesk {

// The compact JSON text. Writing into memory cannot fail.
std::string write_portfolio_snapshot(const PortfolioReportingSnapshot& snapshot);

// "sha256:" and the lowercase hex SHA-256 of the snapshot written with an empty
// `snapshotHash`; it covers every other member in its exact byte form.
std::string snapshot_hash(const PortfolioReportingSnapshot& snapshot);

}  // namespace leasedesk
