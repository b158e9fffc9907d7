#pragma once
// The cash an expensed lease pays period by period, and how its modifications change
// it from their period on: a CPI / index escalation or a structural modification pays
// the new payment (or the stepped payments, over the new term), an early termination
// ends the lease with its settlement as the last cash. A modification that only means
// something for a lease liability is refused.

#include "engine/cash_flow_list.h"
#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace leasedesk {

inline constexpr const char* kExpensedFloatingRateChange =
    "A floating rate change cannot be applied to a lease whose payments are expensed: no lease liability is "
    "discounted at a rate. Record changed payments as a CPI / index escalation or a structural modification.";
inline constexpr const char* kExpensedPartialTermination =
    "A partial termination cannot be applied to a lease whose payments are expensed: there is no lease liability or "
    "right-of-use asset to derecognise. Record the reduced payments as a structural modification.";
inline constexpr const char* kExpensedScopeIncrease =
    "A scope increase cannot be applied to a lease whose payments are expensed: there is no lease liability or "
    "right-of-use asset to remeasure. Record the added payments as a structural modification.";

// The cash of periods 1 .. n of an expensed lease as known from `first_period` on.
struct ExpensedCashTerms {
  std::uint32_t first_period = 1;
  // Index k - 1 holds the cash of period k; the size is the number of periods.
  std::vector<Decimal> cash;
};

// The lease's own cash by period (index 0 of the result), followed by the cash after
// the modifications of each period that has any, in period order. Errors: a refused
// type, the checks every modification passes (a new payment above zero except on an
// early termination, stepped payments only on a structural modification), a
// structural modification's end date and stepped payments, a modification after an
// early termination of its period or beyond the last period.
tolvar::Result<std::vector<ExpensedCashTerms>> expensed_cash_terms(const LeaseInput& input,
                                                                   const CashFlowsByPeriod& flows,
                                                                   std::uint32_t periods);

// "Period 13 CPI / index escalation — payment 1050.00": the modifications as the
// expense note lists them (a modification's description when it has one).
std::string expensed_modifications_text(const LeaseInput& input);

}  // namespace leasedesk
