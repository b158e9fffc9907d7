/*
 * Finds the periodic rate a lease is discounted at and records where it came from.
 * solve_implicit_rate gives a rate only for a calculated implicit source; its result feeds
 * periodic_rate_at_commencement, which otherwise converts the entered percent.
 * capitalised_rate_evidence then pairs the chosen rate with its source.
 */
#include "engine/commencement_rate.h"

#include "engine/cash_flows.h"
#include "engine/checked.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"

namespace leasedesk {

tolvar::Result<std::optional<Decimal>> solve_implicit_rate(const LeaseInput& input) {
  // An empty optional is a success meaning nothing to solve; an unrecorded source ends here too.
  if (input.financial.rate_source != RateSource::kImplicitCalculated) return std::optional<Decimal>();
  // Repeated from the overload below so that a missing price is reported before any date error.
  if (!input.financial.cash_price_of_asset) return tolvar::fail(kImplicitRateNeedsCashPrice);
  ASSIGN_OR_RETURN(const std::uint32_t periods, lease_schedule_periods(input));
  return solve_implicit_rate(input, periods);
}

tolvar::Result<std::optional<Decimal>> solve_implicit_rate(const LeaseInput& input, std::uint32_t periods) {
  if (input.financial.rate_source != RateSource::kImplicitCalculated) return std::optional<Decimal>();
  if (!input.financial.cash_price_of_asset) return tolvar::fail(kImplicitRateNeedsCashPrice);
  ASSIGN_OR_RETURN(const std::vector<CashFlow> flows, lease_cash_flows(input, periods, true));
  ASSIGN_OR_RETURN(const RateSearch search, bisect_implicit_rate(flows, *input.financial.cash_price_of_asset));
  return std::optional<Decimal>(search.rate);
}

Decimal periodic_rate_at_commencement(const LeaseInput& input, const std::optional<Decimal>& implicit_rate) {
  // The solved rate is already per period, so it is not converted. A contract implicit rate
  // arrives without one and uses the percent below.
  if (implicit_rate) return *implicit_rate;
  return periodic_rate_from_percent(input.financial.borrowing_rate_percent,
                                    payments_per_year(input.financial.payment_interval));
}

AppliedRateEvidence capitalised_rate_evidence(const LeaseInput& input, const Decimal& rate_at_commencement) {
  AppliedRateEvidence evidence;
  evidence.periodic_rate = rate_at_commencement;
  // Handled before the switch, which dereferences the source.
  if (!input.financial.rate_source) {
    evidence.source = AppliedRateSource::kLegacyUnrecorded;
    return evidence;
  }
  switch (*input.financial.rate_source) {
    case RateSource::kImplicitCalculated:
      evidence.source = AppliedRateSource::kImplicitCalculated;
      // Set for this source alone, since the other rates do not come from the solver.
      evidence.solver_revision = kImplicitRateSolverRevision;
      break;
    case RateSource::kImplicitContract: evidence.source = AppliedRateSource::kImplicitContract; break;
    case RateSource::kIncrementalBorrowing: evidence.source = AppliedRateSource::kIncrementalBorrowing; break;
  }
  return evidence;
}

AppliedRateEvidence expensed_rate_evidence() { return AppliedRateEvidence{}; }

}  // namespace leasedesk
