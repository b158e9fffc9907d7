#pragma once
// Discount-rate searches and level-payment arithmetic on plain figures: the rate
// implicit in a lease (bisection against the cash price), the IFRS for SMEs
// finance-charge allocation rate of a capped liability, the level payment that
// carries a balance to the end of a lease, and the value of an annuity of payments.
// Rates are periodic decimal fractions; nothing here reads a lease input.

#include "core/rates.h"
#include "native/result.h"

#include <cstdint>
#include <span>

namespace leasedesk {

inline constexpr const char* kImplicitRateNotBracketed =
    "Could not derive the implicit rate: the cash price and payment stream do not bracket a rate in "
    "[0.000001, 5.0] per period.";
inline constexpr const char* kImplicitRateNotConverged = "Implicit rate did not converge within 200 iterations.";
inline constexpr const char* kAllocationRateNonPositiveLiability =
    "Cannot derive a finance-charge allocation rate for a zero or negative liability.";
inline constexpr const char* kAllocationRateNoUnpaidFlows =
    "Cannot derive a finance-charge allocation rate without unpaid contractual cash flows.";
inline constexpr const char* kAllocationRateLiabilityExceedsFlows =
    "The capped liability exceeds the undiscounted unpaid cash flows; a non-negative finance-charge allocation "
    "rate cannot be derived.";
inline constexpr const char* kAllocationRateNotBracketed = "Could not bracket the Section 20 finance-charge allocation rate.";
inline constexpr const char* kAllocationRateNotConverged =
    "Finance-charge allocation rate did not converge within 256 iterations.";

// Bounds and stop rule of the implicit-rate bisection.
inline constexpr std::uint32_t kImplicitRateIterations = 200;
// Bounds and stop rule of the allocation-rate search.
inline constexpr std::uint32_t kAllocationRateDoublings = 128;
inline constexpr std::uint32_t kAllocationRateIterations = 256;

struct RateSearch {
  Decimal rate;
  // Bisection steps taken: 0 when a bound itself was the answer.
  std::uint32_t iterations = 0;
};

// The periodic rate r in [0.000001, 5] at which the present value of `flows` (period
// 0 included, terms beyond the decimal range counting as zero) equals `cash_price`.
// A bound whose difference is exactly zero is the answer; otherwise bisection stops
// at the first midpoint whose |difference| < 1e-10 or whose bracket is narrower than
// 1e-10, and fails after 200 steps. Unrounded.
tolvar::Result<RateSearch> bisect_implicit_rate(std::span<const CashFlow> flows, const Decimal& cash_price);

// The constant periodic rate at which the unpaid flows are worth exactly the capped
// liability: 0 when their plain sum equals it (within 1e-10); otherwise bracketed
// by doubling from 1 (128 tries) and bisected from 0 (256 steps, stopping at a
// difference or a bracket within 1e-10 and 1e-18, both inclusive). Unrounded.
tolvar::Result<Decimal> finance_charge_allocation_rate(const Decimal& capped_liability,
                                                       std::span<const CashFlow> unpaid_flows);

// The payment, rounded to cents, that carries `balance` over k remaining periods
// (k >= 1) at periodic_rate_from_percent(annual_percent): in arrears k payments at
// the ends of periods 1..k carry it. In advance the payment at the start of the first
// period is already behind the balance, so k - 1 payments carry it (k = 1: the
// balance itself, settled in that period). Each payment is the balance over the value
// of 1 paid at the end of each of those periods, or over their number at a rate
// below 1e-12. A balance of 0 or less gives 0.
tolvar::Result<Decimal> level_payment_for_balance(const Decimal& balance, double annual_percent, std::uint32_t k,
                                                  std::uint32_t payments_per_year, bool in_advance);
// The same at a periodic rate given as a decimal.
tolvar::Result<Decimal> level_payment_at_rate(const Decimal& balance, const Decimal& periodic_rate, std::uint32_t k,
                                              bool in_advance);

// The value, at the start of the first of k remaining periods, of a payment P still
// due in each of them, unrounded: in arrears P x (1 - (1 + r)^-k) / r, the k
// payments at the ends of the periods. In advance the payment at the start of that
// first period belongs to the row before (a schedule row shows the payment due at
// the start of the next period), so only the k - 1 later payments remain:
// P x (1 - (1 + r)^-(k-1)) / r, and 0 for k <= 1. A rate below 1e-12 gives P x k or
// P x (k - 1).
tolvar::Result<Decimal> annuity_present_value(const Decimal& payment, const Decimal& rate, std::uint32_t k,
                                              bool in_advance);

// The value, k periods before it falls due, of an amount paid at the end of the last
// period: amount / (1 + r)^k, unrounded (the amount itself for a rate below 1e-12).
tolvar::Result<Decimal> terminal_present_value(const Decimal& amount, const Decimal& rate, std::uint32_t k);

}  // namespace leasedesk
