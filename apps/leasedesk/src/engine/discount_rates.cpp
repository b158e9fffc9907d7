/*
 * Finds discount rates by halving a bracket, and turns balances into level payments and payment
 * streams into values. Both searches keep one bound on each side of the target and revalue the
 * flows at the midpoint; running out of steps is an error, not a best guess. The payment and
 * annuity functions share one convention: in advance, the first of the k payments is already
 * behind the balance, so k - 1 are counted. Rates that negligible_rate accepts take a path without
 * discounting, which avoids dividing by a rate close to zero.
 */
#include "engine/discount_rates.h"

#include "engine/cash_flow_list.h"
#include "engine/checked.h"

namespace leasedesk {

namespace {

enum class Sign { kNegative, kZero, kPositive };

Sign sign_of(const Decimal& d) {
  if (d.is_zero()) return Sign::kZero;
  return d.is_negative() ? Sign::kNegative : Sign::kPositive;
}

const Decimal kImplicitLower = decimal_constant(1, 6);  // 0.000001
const Decimal kImplicitUpper = Decimal::from_int(5);
const Decimal kImplicitTolerance = decimal_constant(1, 10);  // 1e-10, strict
const Decimal kAllocationTolerance = decimal_constant(1, 10);  // 1e-10, inclusive
const Decimal kAllocationWidth = decimal_constant(1, 18);  // 1e-18, inclusive
const Decimal kTwo = Decimal::from_int(2);

tolvar::Result<Decimal> midpoint(const Decimal& lo, const Decimal& hi) {
  ASSIGN_OR_RETURN(Decimal sum, lo.add(hi));
  return sum.div(kTwo);
}

}  // namespace

tolvar::Result<RateSearch> bisect_implicit_rate(std::span<const CashFlow> flows, const Decimal& cash_price) {
  auto difference = [&](const Decimal& rate) { return present_value_at_rate_checked(flows, rate).sub(cash_price); };
  Decimal lo = kImplicitLower;
  Decimal hi = kImplicitUpper;
  ASSIGN_OR_RETURN(const Decimal f_lo, difference(lo));
  if (f_lo.is_zero()) return RateSearch{lo, 0};
  ASSIGN_OR_RETURN(const Decimal f_hi, difference(hi));
  if (f_hi.is_zero()) return RateSearch{hi, 0};
  // The sign at the lower bound is kept for the whole search. lo only ever moves to a midpoint
  // with this sign, so neither bound has to be valued again, and the search works whether the
  // difference rises or falls with the rate.
  const Sign lower_sign = sign_of(f_lo);
  if (lower_sign == sign_of(f_hi)) return tolvar::fail(kImplicitRateNotBracketed);

  for (std::uint32_t i = 1; i <= kImplicitRateIterations; ++i) {
    ASSIGN_OR_RETURN(const Decimal mid, midpoint(lo, hi));
    ASSIGN_OR_RETURN(const Decimal f_mid, difference(mid));
    if (f_mid.abs() < kImplicitTolerance) return RateSearch{mid, i};
    // The width is taken before the bracket is narrowed, about 5 / 2^(i - 1). It first falls below
    // 1e-10 at i = 37, so the midpoint is then returned even if its difference is still above the
    // tolerance.
    ASSIGN_OR_RETURN(const Decimal width, hi.sub(lo));
    if (width < kImplicitTolerance) return RateSearch{mid, i};
    if (sign_of(f_mid) != lower_sign) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return tolvar::fail(kImplicitRateNotConverged);
}

tolvar::Result<Decimal> finance_charge_allocation_rate(const Decimal& capped_liability,
                                                       std::span<const CashFlow> unpaid_flows) {
  if (capped_liability <= Decimal()) return tolvar::fail(kAllocationRateNonPositiveLiability);
  if (unpaid_flows.empty()) return tolvar::fail(kAllocationRateNoUnpaidFlows);
  auto value_at = [&](const Decimal& rate) { return present_value_at_rate_checked(unpaid_flows, rate); };

  // At a rate of zero the flows are worth their plain sum. With flows of 1200, a liability of 1200
  // gives a rate of 0, one of 1300 fails, and one of 1000 leaves 200 to be explained by a positive
  // rate.
  ASSIGN_OR_RETURN(const Decimal g0, value_at(Decimal()).sub(capped_liability));
  if (g0.abs() <= kAllocationTolerance) return Decimal();
  if (g0.is_negative()) return tolvar::fail(kAllocationRateLiabilityExceedsFlows);

  Decimal hi = Decimal::from_int(1);
  bool bracketed = false;
  for (std::uint32_t attempt = 0; attempt < kAllocationRateDoublings; ++attempt) {
    // The bound is high enough once the flows are worth no more than the liability. For 1200 due
    // after one period and a liability of 1000, the first try at rate 1 gives 600 and ends the
    // search for a bound.
    if (value_at(hi) <= capped_liability) {
      bracketed = true;
      break;
    }
    auto doubled = hi.mul(kTwo);
    // A bound beyond the decimal range cannot bracket anything either.
    if (!doubled.ok()) break;
    hi = doubled.value();
  }
  if (!bracketed) return tolvar::fail(kAllocationRateNotBracketed);

  // Zero stays a valid lower bound after any number of doublings, because g0 was shown above to be
  // positive.
  Decimal lo;
  for (std::uint32_t i = 0; i < kAllocationRateIterations; ++i) {
    ASSIGN_OR_RETURN(const Decimal mid, midpoint(lo, hi));
    const Decimal value = value_at(mid);
    ASSIGN_OR_RETURN(const Decimal g_mid, value.sub(capped_liability));
    if (g_mid.abs() <= kAllocationTolerance) return mid;
    ASSIGN_OR_RETURN(const Decimal width, hi.sub(lo));
    if (width <= kAllocationWidth) return mid;
    if (value > capped_liability) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return tolvar::fail(kAllocationRateNotConverged);
}

tolvar::Result<Decimal> level_payment_for_balance(const Decimal& balance, double annual_percent, std::uint32_t k,
                                                  std::uint32_t payments_per_year, bool in_advance) {
  return level_payment_at_rate(balance, periodic_rate_from_percent(annual_percent, payments_per_year), k, in_advance);
}

tolvar::Result<Decimal> level_payment_at_rate(const Decimal& balance, const Decimal& rate, std::uint32_t k,
                                              bool in_advance) {
  if (balance <= Decimal()) return Decimal();
  // In advance the payment at the start of the first remaining period is already
  // behind the balance; the payments at the starts of the later periods carry it.
  if (in_advance) {
    // Returning here also keeps k from reaching zero below, where it becomes a divisor.
    if (k <= 1) return balance.round_cents();
    k -= 1;
  }
  if (negligible_rate(rate)) {
    ASSIGN_OR_RETURN(const Decimal each, balance.div(Decimal::from_uint(k)));
    return each.round_cents();
  }
  const std::vector<CashFlow> ones = period_cash_flows(Decimal::from_int(1), 1, k + 1);
  // With balance 1000, rate 0.1 and two payments the factor is 0.909091 + 0.826446 = 1.735537 and
  // the payment 576.19. In advance, k = 3 gives the same figure.
  ASSIGN_OR_RETURN(const Decimal factor, present_value_at_rate(ones, rate));
  ASSIGN_OR_RETURN(const Decimal payment, balance.div(factor));
  return payment.round_cents();
}

tolvar::Result<Decimal> annuity_present_value(const Decimal& payment, const Decimal& rate, std::uint32_t k,
                                              bool in_advance) {
  // k is unsigned, so k - 1 at zero would wrap to a huge count; zero payments give a value of zero
  // on both paths.
  const std::uint32_t payments = in_advance ? (k == 0 ? 0 : k - 1) : k;
  if (negligible_rate(rate)) return payment.mul(Decimal::from_uint(payments));
  ASSIGN_OR_RETURN(const Decimal factor, compound_factor(rate, payments));
  ASSIGN_OR_RETURN(const Decimal discount, Decimal::from_int(1).div(factor));
  ASSIGN_OR_RETURN(const Decimal complement, Decimal::from_int(1).sub(discount));
  ASSIGN_OR_RETURN(const Decimal scaled, payment.mul(complement));
  return scaled.div(rate);
}

tolvar::Result<Decimal> terminal_present_value(const Decimal& amount, const Decimal& rate, std::uint32_t k) {
  if (negligible_rate(rate)) return amount;
  ASSIGN_OR_RETURN(const Decimal factor, compound_factor(rate, k));
  return amount.div(factor);
}

}  // namespace leasedesk
