/*
 * Works out the opening figures of a capitalised lease and the length of its depreciation. The
 * liability comes first, as the present value of the unpaid flows; the right-of-use asset is then
 * built on the liability passed in, and the depreciation horizon on the schedule's period count.
 * Under IFRS for SMEs the fair value limits both liability and asset, and a capped liability
 * brings its own periodic rate, which finance_charge_allocation turns into percentages. Invalid
 * input comes back as an error result.
 */
#include "engine/measurement.h"

#include "engine/checked.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"

#include <algorithm>

namespace leasedesk {

Decimal fair_value(const LeaseInput& input) { return decimal_or_zero(input.contract.asset_value).round_cents(); }

tolvar::Result<InitialLiability> initial_lease_liability(const LeaseInput& input,
                                                         std::span<const CashFlow> unpaid_flows,
                                                         const Decimal& rate_at_commencement) {
  InitialLiability initial;
  ASSIGN_OR_RETURN(const Decimal value, present_value_at_rate(unpaid_flows, rate_at_commencement));
  initial.liability = value.round_cents();
  initial.exact = value;
  // Under full IFRS there is no cap, so the allocation rate stays empty, which tells callers that
  // the commencement rate still applies.
  if (input.framework != AccountingFramework::kIfrsSme) return initial;
  const Decimal cap = fair_value(input);
  // A fair value of zero means no cap, not a liability of zero, and one equal to the liability
  // changes nothing. With a present value of 100000.00 and a fair value of 95000.00, both the
  // rounded and the exact liability become 95000.00.
  if (cap > Decimal() && cap < initial.liability) {
    initial.liability = cap;
    initial.exact = cap;
    // At the commencement rate the flows are worth more than the cap, so interest at that rate
    // would not bring the lower balance to zero; the rate is solved again from the cap.
    ASSIGN_OR_RETURN(const Decimal rate, finance_charge_allocation_rate(cap, unpaid_flows));
    initial.allocation_rate = rate;
  }
  return initial;
}

tolvar::Result<FinanceChargeAllocation> finance_charge_allocation(const Decimal& allocation_rate,
                                                                  PaymentInterval interval) {
  FinanceChargeAllocation allocation;
  ASSIGN_OR_RETURN(const Decimal percent, allocation_rate.mul(Decimal::from_int(100)));
  allocation.periodic_rate_percent = percent.round_dp(10);
  // Starts from the unrounded periodic rate, so the rounding to 10 places above does not carry
  // into the annual figure.
  ASSIGN_OR_RETURN(const Decimal annual, effective_annual_rate_percent(allocation_rate, payments_per_year(interval)));
  allocation.annual_effective_rate_percent = annual.round_dp(6);
  allocation.payment_interval = interval;
  return allocation;
}

tolvar::Result<Decimal> initial_rou_asset(const Decimal& liability, const LeaseInput& input) {
  const std::pair<const Decimal*, const char*> components[] = {
      {&input.prepayments_at_commencement, "Prepayments at commencement"},
      {&input.initial_direct_costs, "Initial direct costs"},
      {&input.lease_incentive_received, "Lease incentive received"},
      {&input.restoration_cost_estimate, "Restoration cost estimate"},
  };
  // Checked before any arithmetic, in list order, so the first negative component is the one
  // reported. The incentive is entered as a positive amount and subtracted below; a negative one
  // would raise the asset.
  for (const auto& [amount, label] : components) {
    if (amount->is_negative()) return tolvar::fail(std::string(label) + " cannot be negative (IFRS 16.24).");
  }
  Decimal base = liability;
  if (input.framework == AccountingFramework::kIfrsSme) {
    const Decimal cap = fair_value(input);
    // Taking the minimum leaves an already capped liability as it is and still limits an uncapped
    // one.
    if (cap > Decimal()) base = std::min(base, cap);
  }
  ASSIGN_OR_RETURN(Decimal rou, base.add(input.prepayments_at_commencement));
  ASSIGN_OR_RETURN(rou, rou.add(input.initial_direct_costs));
  ASSIGN_OR_RETURN(rou, rou.sub(input.lease_incentive_received));
  ASSIGN_OR_RETURN(rou, rou.add(input.restoration_cost_estimate));
  rou = rou.round_cents();
  // Components that are each valid can still fail together: a liability of 1000, prepayments of
  // 200, direct costs of 100 and an incentive of 1500 give -200.
  if (rou.is_negative()) {
    return tolvar::fail(
        "Initial ROU asset cannot be negative (IFRS 16.24): lease incentives received (" +
        input.lease_incentive_received.to_fixed_cut(2) + ") exceed the sum of the lease liability (" +
        liability.to_fixed_cut(2) + "), prepayments at commencement (" +
        input.prepayments_at_commencement.to_fixed_cut(2) + "), initial direct costs (" +
        input.initial_direct_costs.to_fixed_cut(2) + "), and restoration cost estimate (" +
        input.restoration_cost_estimate.to_fixed_cut(2) + ").");
  }
  return rou;
}

tolvar::Result<std::uint32_t> depreciation_horizon(const LeaseInput& input, std::uint32_t periods) {
  const ContractDetails& contract = input.contract;
  if (!contract.useful_life_months) {
    if (contract.ownership_transfer.value_or(false)) return tolvar::fail(kOwnershipTransferNeedsUsefulLife);
    return periods;
  }
  const std::uint32_t months = *contract.useful_life_months;
  if (months == 0) return tolvar::fail(kUsefulLifeZero);
  if (months > kMaxUsefulLifeMonths) {
    return tolvar::fail("Useful life of " + std::to_string(months) + " months exceeds the supported maximum of " +
                        std::to_string(kMaxUsefulLifeMonths) + " months.");
  }
  // A life of 50 months paid quarterly rounds up to 17 periods. Against a 12-period schedule the
  // result is 12, or 17 when ownership is expected to pass, because the lessee then keeps the
  // asset after the lease ends.
  const std::uint32_t life_periods = schedule_periods(months, input.financial.payment_interval);
  return ownership_expected_to_transfer(input) ? life_periods : std::min(periods, life_periods);
}

bool ownership_expected_to_transfer(const LeaseInput& input) {
  const ContractDetails& contract = input.contract;
  // A recorded answer settles the matter, even when it is false; the SME test is consulted only
  // when nothing was recorded.
  if (contract.ownership_transfer) return *contract.ownership_transfer;
  if (input.framework == AccountingFramework::kIfrsSme && input.sme_test) {
    return input.sme_test->transfers_ownership || input.sme_test->bargain_purchase_option;
  }
  return false;
}

}  // namespace leasedesk
