/*
 * Picks one company's leases out of a register and attaches to each the verdict on its saved
 * result. The public overloads differ only in whether they copy or move the leases and in whether
 * they get a context or a company to derive it from; all of them end in verify_selected(). The
 * context's company id does the selecting, and the same context is used for verifying.
 */
#include "sealing/register_view.h"

#include "sealing/verification.h"

namespace leasedesk {

LeasePortfolio leases_for_company(const LeasePortfolio& portfolio, std::string_view company_id) {
  LeasePortfolio selected;
  selected.schema_version = portfolio.schema_version;
  selected.register_name = portfolio.register_name;
  for (const LeaseRecord& lease : portfolio.leases) {
    // A lease without a company id belongs to no company and is left out of every selection.
    if (lease.company_id && *lease.company_id == company_id) selected.leases.push_back(lease);
  }
  return selected;
}

namespace {

// Moves the company's leases out of `portfolio`, leaving the others.
LeasePortfolio take_company_leases(LeasePortfolio& portfolio, std::string_view company_id) {
  LeasePortfolio selected;
  selected.schema_version = portfolio.schema_version;
  selected.register_name = portfolio.register_name;
  for (LeaseRecord& lease : portfolio.leases) {
    // A taken lease remains in the source list as a moved-from element; the list is not shortened,
    // so the source should be discarded afterwards.
    if (lease.company_id && *lease.company_id == company_id) selected.leases.push_back(std::move(lease));
  }
  return selected;
}

LeasePortfolioView verify_selected(LeasePortfolio selected, const LeaseCalculationContext& active) {
  LeasePortfolioView view;
  view.schema_version = selected.schema_version;
  view.register_name = std::move(selected.register_name);
  view.leases.reserve(selected.leases.size());
  for (LeaseRecord& lease : selected.leases) {
    ResultReadiness readiness = verify_saved_result(lease, active);
    // The verdict and the id must be taken before the next statement moves the lease away.
    if (readiness.blocking) view.blocking_lease_ids.push_back(lease.id);
    view.leases.push_back({std::move(lease), std::move(readiness)});
  }
  view.authoritative_summaries_available = view.blocking_lease_ids.empty();
  return view;
}

}  // namespace

LeasePortfolioView verify_company_leases(const LeasePortfolio& portfolio, const LeaseCalculationContext& active) {
  return verify_selected(leases_for_company(portfolio, active.company_id), active);
}

LeasePortfolioView verify_company_leases(const LeasePortfolio& portfolio, const CompanyProfile& company) {
  return verify_company_leases(portfolio, context_for_company(company));
}

LeasePortfolioView verify_company_leases(LeasePortfolio&& portfolio, const LeaseCalculationContext& active) {
  return verify_selected(take_company_leases(portfolio, active.company_id), active);
}

LeasePortfolioView verify_company_leases(LeasePortfolio&& portfolio, const CompanyProfile& company) {
  // The parameter has a name and so counts as an lvalue; without std::move the copying overload
  // would be chosen.
  return verify_company_leases(std::move(portfolio), context_for_company(company));
}

}  // namespace leasedesk
