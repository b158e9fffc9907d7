#pragma once
// One period of a lease liability: the interest at the periodic rate, the part of the
// payment that repays the liability and the balance left, each rounded to cents.

#include "core/decimal.h"
#include "native/result.h"

#include <span>
#include <vector>

namespace leasedesk {

struct AmortizationStep {
  Decimal interest;
  Decimal capital;
  Decimal closing;
};

// Final period: the opening balance is repaid in full and the payment's remainder is
// interest, so every rounding difference ends there. Otherwise interest = opening x
// rate, capital = payment - interest, closing = opening - capital. With `floor` a
// positive opening never closes at or below zero before the final period: one cent
// (or the opening, when smaller) stays outstanding. A negative closing becomes 0.
tolvar::Result<AmortizationStep> amortization_step(const Decimal& opening, const Decimal& payment,
                                                   const Decimal& periodic_rate, bool final_period, bool floor);

// The same period in drift-bounded form, when the exact (unrounded) liability is
// known. The row is the one amortization_step gives (interest = opening x rate,
// rounded), as long as its closing balance stays within a cent of the exact balance
// after the period, rounded. Beyond that the row is re-anchored: it closes at the
// rounded exact balance and its interest is what the payment leaves after that capital
// repayment. For very long leases only (see run_schedule): there a cent rounded away
// in an early row grows by the interest factor of every later period until the last
// rows go wrong by hundreds. A re-anchored row never shows negative interest on a
// non-negative exact interest, and never closes at or below zero (the final period,
// the floor and a negative closing follow amortization_step).
struct ExactAmortizationStep {
  AmortizationStep step;
  Decimal exact_closing;
};
tolvar::Result<ExactAmortizationStep> exact_amortization_step(const Decimal& opening, const Decimal& exact_opening,
                                                              const Decimal& payment, const Decimal& periodic_rate,
                                                              bool final_period, bool floor);

// Spreads `total` evenly over `periods` (>= 1) with cumulative cent rounding: period k
// gets round(k x total / periods) less what the earlier periods got, so the amounts
// add up to the rounded total (100.00 over 3: 33.33, 33.34, 33.33).
tolvar::Result<std::vector<Decimal>> straight_line_amounts(const Decimal& total, std::uint32_t periods);

}  // namespace leasedesk
