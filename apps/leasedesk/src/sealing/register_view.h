#pragma once
// The register view the lease commands reply with: one company's leases, each with
// the verdict on its saved result, the ids of the blocked ones and whether
// authoritative summaries may be drawn from them.

#include "records/lease_record.h"
#include "records/workspace.h"
#include "sealing/fingerprints.h"

#include <string_view>

namespace leasedesk {

// The register's schema version and name with copies, in register order, of exactly
// the leases whose company id is present and byte-equal to `company_id`. Cannot fail.
LeasePortfolio leases_for_company(const LeasePortfolio& portfolio, std::string_view company_id);

// The company's leases, each verified under `active`; `blockingLeaseIds` in list
// order; summaries available exactly when none blocks (an empty list included).
LeasePortfolioView verify_company_leases(const LeasePortfolio& portfolio, const LeaseCalculationContext& active);
LeasePortfolioView verify_company_leases(const LeasePortfolio& portfolio, const CompanyProfile& company);
// The same from a register the caller is done with: its leases move into the view.
LeasePortfolioView verify_company_leases(LeasePortfolio&& portfolio, const LeaseCalculationContext& active);
LeasePortfolioView verify_company_leases(LeasePortfolio&& portfolio, const CompanyProfile& company);

}  // namespace leasedesk
