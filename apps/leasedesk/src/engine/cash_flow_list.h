#pragma once
// Reading a list of cash flows: what falls at commencement, what is still unpaid,
// the last period that carries a liability payment, and sums per period. A list
// keeps the order it was built in; several flows may share a period.

#include "core/rates.h"
#include "native/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace leasedesk {

// The flows (amount, a), (amount, a + 1), ... up to b - 1; empty when b <= a.
std::vector<CashFlow> period_cash_flows(const Decimal& amount, std::uint32_t first, std::uint32_t end);

// The sum of the flows of period 0 (paid at commencement; never discounted).
tolvar::Result<Decimal> commencement_payment(std::span<const CashFlow> flows);

// The flows whose period is not 0, in list order: what the lease liability covers.
std::vector<CashFlow> unpaid_cash_flows_by_period(std::span<const CashFlow> flows);

struct FinalLiabilityPeriod {
  bool exists = false;
  std::uint32_t period = 0;
};
// Whether some flow after commencement is at least 0.01, and the largest such period.
FinalLiabilityPeriod has_final_liability_bearing_period(std::span<const CashFlow> flows);

// The sum of the flows of one period (0 when there are none).
tolvar::Result<Decimal> cash_flow_for_period(std::span<const CashFlow> flows, std::uint32_t period);

// The sums of every period from 0 to `last_period`, built in one pass so that a
// schedule reads each period's payment without scanning the list again. Flows
// beyond `last_period` are left out.
class CashFlowsByPeriod {
 public:
  static tolvar::Result<CashFlowsByPeriod> build(std::span<const CashFlow> flows, std::uint32_t last_period);
  // The sum of period p; 0 beyond the table.
  const Decimal& at(std::uint32_t period) const;

 private:
  std::vector<Decimal> sums_;
  Decimal zero_;
};

}  // namespace leasedesk
