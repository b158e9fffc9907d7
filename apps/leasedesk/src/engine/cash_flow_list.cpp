/*
 * Builds, filters and sums lists of cash flows by period number. The free functions scan the whole
 * list on each call, while CashFlowsByPeriod scans it once in build and then answers at by index.
 */
#include "engine/cash_flow_list.h"

#include "engine/checked.h"

namespace leasedesk {

std::vector<CashFlow> period_cash_flows(const Decimal& amount, std::uint32_t first, std::uint32_t end) {
  std::vector<CashFlow> flows;
  // Must come before the reserve: end - first is unsigned and would wrap to a huge size.
  if (end <= first) return flows;
  flows.reserve(end - first);
  for (std::uint32_t p = first; p < end; ++p) flows.push_back({amount, p});
  return flows;
}

tolvar::Result<Decimal> commencement_payment(std::span<const CashFlow> flows) { return cash_flow_for_period(flows, 0); }

std::vector<CashFlow> unpaid_cash_flows_by_period(std::span<const CashFlow> flows) {
  std::vector<CashFlow> unpaid;
  unpaid.reserve(flows.size());
  for (const CashFlow& f : flows) {
    if (f.period != 0) unpaid.push_back(f);
  }
  return unpaid;
}

FinalLiabilityPeriod has_final_liability_bearing_period(std::span<const CashFlow> flows) {
  FinalLiabilityPeriod last;
  for (const CashFlow& f : flows) {
    // The cent test applies to each flow, not to the period's sum, so two flows of 0.006 in one
    // period do not count.
    if (f.period == 0 || !at_least_a_cent(f.amount)) continue;
    if (!last.exists || f.period > last.period) last = {true, f.period};
  }
  return last;
}

tolvar::Result<Decimal> cash_flow_for_period(std::span<const CashFlow> flows, std::uint32_t period) {
  Decimal sum;
  for (const CashFlow& f : flows) {
    if (f.period != period) continue;
    ASSIGN_OR_RETURN(sum, sum.add(f.amount));
  }
  return sum;
}

tolvar::Result<CashFlowsByPeriod> CashFlowsByPeriod::build(std::span<const CashFlow> flows, std::uint32_t last_period) {
  CashFlowsByPeriod table;
  // Widened before adding 1, so the largest last_period cannot wrap the size to 0.
  table.sums_.assign(static_cast<std::size_t>(last_period) + 1, Decimal());
  for (const CashFlow& f : flows) {
    if (f.period > last_period) continue;
    Decimal& slot = table.sums_[f.period];
    ASSIGN_OR_RETURN(slot, slot.add(f.amount));
  }
  return table;
}

const Decimal& CashFlowsByPeriod::at(std::uint32_t period) const {
  // at returns a reference, so the zero is a member; the reference is valid only while the table
  // lives.
  return period < sums_.size() ? sums_[period] : zero_;
}

}  // namespace leasedesk
