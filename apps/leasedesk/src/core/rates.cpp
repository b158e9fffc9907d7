/*
 * Turns a yearly percentage into a rate per payment period, compounds such rates into growth
 * factors and discounts cash flows with them. Unless the rate is negligible, both present value
 * functions draw their factors from a FactorWalk, which must multiply in the same sequence as
 * compound_factor or rounded digits could differ. Failures travel as Result values:
 * present_value_at_rate stops at the first, while the checked variant skips that flow.
 */
#include "core/rates.h"

namespace leasedesk {

namespace {

// |rate| < 10^-12
bool negligible_rate(const Decimal& rate) {
  static const Decimal kTiny = Decimal::from_parts(false, 1, 12).value();
  return rate.abs() < kTiny;
}

// Growth factors (1 + rate)^k for ascending k, built by the same multiplications as
// compound_factor. Once a multiplication fails, every later factor fails with it.
class FactorWalk {
 public:
  explicit FactorWalk(const Decimal& rate) {
    auto base = Decimal::from_int(1).add(rate);
    if (base.ok()) {
      base_ = base.value();
    } else {
      base_ok_ = false;
      base_error_ = base.error();
    }
  }

  Result<Decimal> at(std::uint32_t period) {
    // Period 0 fails here too, just as compound_factor fails for n = 0 when 1 + rate overflows.
    if (!base_ok_) return tolvar::fail(base_error_);
    // An earlier period restarts from 1 instead of dividing back, which could round differently.
    if (period < k_) {
      k_ = 0;
      factor_ = Decimal::from_int(1);
    }
    if (failed_) {
      if (period >= failed_at_) return tolvar::fail(error_);
    }
    while (k_ < period) {
      auto next = factor_.mul(base_);
      if (!next.ok()) {
        failed_ = true;
        // The lowest period that fails. factor_ and k_ stay at the last good step, so after a
        // failure at 5, period 4 still succeeds while 5 and later fail without multiplying again.
        failed_at_ = k_ + 1;
        error_ = next.error();
        return tolvar::fail(error_);
      }
      factor_ = next.value();
      ++k_;
    }
    return factor_;
  }

 private:
  Decimal base_;
  bool base_ok_ = true;
  std::string base_error_;
  Decimal factor_ = Decimal::from_int(1);
  std::uint32_t k_ = 0;
  bool failed_ = false;
  std::uint32_t failed_at_ = 0;
  std::string error_;
};

}  // namespace

Decimal periodic_rate_from_percent(double annual_percent, std::uint32_t payments_per_year) {
  if (payments_per_year == 0) return Decimal();
  const Decimal percent = decimal_or_zero(annual_percent);
  // Dividing a decimal by 100 and by a small whole number cannot overflow.
  const auto fraction = percent.div(Decimal::from_int(100));
  if (!fraction.ok()) return Decimal();
  // 6 percent with 12 payments gives 0.06, then 0.005.
  const auto periodic = fraction->div(Decimal::from_uint(payments_per_year));
  return periodic.ok() ? periodic.value() : Decimal();
}

Result<Decimal> effective_annual_rate_percent(const Decimal& periodic_rate, std::uint32_t payments_per_year) {
  auto factor = compound_factor(periodic_rate, payments_per_year);
  if (!factor.ok()) return factor;
  auto less_one = factor->sub(Decimal::from_int(1));
  if (!less_one.ok()) return less_one;
  return less_one->mul(Decimal::from_int(100));
}

Result<Decimal> compound_factor(const Decimal& rate, std::uint32_t n) {
  auto base = Decimal::from_int(1).add(rate);
  if (!base.ok()) return base;
  Decimal factor = Decimal::from_int(1);
  // Each step adds the base's decimal places: 1.01 reaches 28 places at n = 14, and rounding
  // starts after that.
  for (std::uint32_t i = 0; i < n; ++i) {
    auto next = factor.mul(base.value());
    if (!next.ok()) return next;
    factor = next.value();
  }
  return factor;
}

Result<Decimal> present_value_at_rate(std::span<const CashFlow> flows, const Decimal& rate) {
  Decimal sum;
  if (negligible_rate(rate)) {
    for (const CashFlow& f : flows) {
      auto next = sum.add(f.amount);
      if (!next.ok()) return next;
      sum = next.value();
    }
    return sum;
  }
  FactorWalk walk(rate);
  for (const CashFlow& f : flows) {
    auto factor = walk.at(f.period);
    if (!factor.ok()) return factor;
    auto term = f.amount.div(factor.value());
    if (!term.ok()) return term;
    auto next = sum.add(term.value());
    if (!next.ok()) return next;
    sum = next.value();
  }
  return sum;
}

Decimal present_value_at_rate_checked(std::span<const CashFlow> flows, const Decimal& rate) {
  Decimal sum;
  if (negligible_rate(rate)) {
    for (const CashFlow& f : flows) {
      auto next = sum.add(f.amount);
      if (next.ok()) sum = next.value();
    }
    return sum;
  }
  FactorWalk walk(rate);
  for (const CashFlow& f : flows) {
    auto factor = walk.at(f.period);
    // A failed step leaves sum untouched and later flows still count. At rate -1, 100 in period 0
    // and 50 in period 1 give 100, because the second factor is zero.
    if (!factor.ok()) continue;
    auto term = f.amount.div(factor.value());
    if (!term.ok()) continue;
    auto next = sum.add(term.value());
    if (next.ok()) sum = next.value();
  }
  return sum;
}

}  // namespace leasedesk
