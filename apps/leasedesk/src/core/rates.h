#pragma once
// Periodic and effective rates, growth factors and discounting.
// Payment intervals are passed as plain numbers (payments per year 12, 4 or 1); the
// records' PaymentInterval enumeration lives in src/records.

#include "core/decimal.h"

#include <cstdint>
#include <span>

namespace leasedesk {

// A cash flow: an amount and its schedule period (0 = commencement).
struct CashFlow {
  Decimal amount;
  std::uint32_t period = 0;

  bool operator==(const CashFlow&) const = default;
};

// Payments per year of the three payment intervals.
inline constexpr std::uint32_t kMonthlyPaymentsPerYear = 12;
inline constexpr std::uint32_t kQuarterlyPaymentsPerYear = 4;
inline constexpr std::uint32_t kAnnualPaymentsPerYear = 1;

// decimal_or_zero(annual_percent) / 100 / payments_per_year, unrounded. Never fails:
// a percent that is not finite or cannot be represented gives zero, and so does a
// payments_per_year of 0 (no such interval exists).
Decimal periodic_rate_from_percent(double annual_percent, std::uint32_t payments_per_year);

// (compound_factor(rate, payments_per_year) - 1) * 100, unrounded. A monthly rate of
// 0.01 gives 12.6825030131969720661201. Fails only with kDecimalOverflow.
Result<Decimal> effective_annual_rate_percent(const Decimal& periodic_rate, std::uint32_t payments_per_year);

// (1 + rate)^n: starting from exactly 1, n exact decimal multiplications by (1 + rate),
// each rounded only where it does not fit. n = 0 gives 1. Fails with kDecimalOverflow.
Result<Decimal> compound_factor(const Decimal& rate, std::uint32_t n);

// Present value of the cash flows at a periodic rate, unrounded. When |rate| < 10^-12
// it is the plain sum; otherwise, in the order given, each amount divided by
// compound_factor(rate, period) and added to a running sum from zero. Fails with
// kDecimalOverflow or (for a rate of -1, a factor of zero) kDecimalDivisionByZero.
// The factors are carried forward between flows in ascending periods; the sequence of
// multiplications is the one compound_factor makes, so the result is the same.
Result<Decimal> present_value_at_rate(std::span<const CashFlow> flows, const Decimal& rate);

// The same, except that a flow whose growth factor leaves the decimal range, whose
// division fails, or whose addition to the sum would overflow adds nothing.
Decimal present_value_at_rate_checked(std::span<const CashFlow> flows, const Decimal& rate);

}  // namespace leasedesk
