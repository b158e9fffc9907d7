// Rates, growth factors and present values.

#include "core/rates.h"
#include "../engine/test_support.h"
#include "decimal_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace leasedesk {
namespace {

// Checks the path from an annual percentage to a periodic rate, from there to a growth factor, and
// from factors to the present value of a list of cash flows. Present value comes in two forms:
// present_value_at_rate returns an error when a flow cannot be calculated, while
// present_value_at_rate_checked leaves such a flow out and returns a plain Decimal. Expected
// results are literal digits, divisions written out in Decimal, or reference_pv, which works out
// each factor anew and must be matched digit for digit.
TEST(Rates, PeriodicRateFromPercent) {
  EXPECT_EQ(periodic_rate_from_percent(8.5, 12).to_string(), "0.0070833333333333333333333333");
  EXPECT_EQ(periodic_rate_from_percent(8.5, 4).to_string(), "0.02125");
  EXPECT_EQ(periodic_rate_from_percent(8.5, 1).to_string(), "0.085");
  EXPECT_EQ(periodic_rate_from_percent(12.0, 12), D("0.01"));
  // 7.1 enters as its binary value, so the rate differs from 7.1 / 100 / 12 at the end.
  const Decimal r = periodic_rate_from_percent(7.1, 12);
  // The division is made in two steps, by 100 and then by 12, each rounded to 28 places. Changing
  // the order or merging the steps can change the last digits.
  EXPECT_EQ(r, D("7.0999999999999996447286321175").div(D("100")).value().div(D("12")).value());
  EXPECT_NE(r, D("7.1").div(D("1200")).value());
  EXPECT_EQ(r.to_string(), "0.0059166666666666663706071934");
  // Unusable percents give zero.
  EXPECT_TRUE(periodic_rate_from_percent(std::nan(""), 12).is_zero());
  EXPECT_TRUE(periodic_rate_from_percent(std::numeric_limits<double>::infinity(), 12).is_zero());
  EXPECT_TRUE(periodic_rate_from_percent(1e300, 12).is_zero());
  // Zero periods a year gives a zero rate and not a division by zero.
  EXPECT_TRUE(periodic_rate_from_percent(5.0, 0).is_zero());
}

// The result is ((1 + rate)^periods - 1) x 100: 1.01^12 is 1.126825030131969720661201, which gives
// 12.6825030131969720661201 percent.
TEST(Rates, EffectiveAnnualRate) {
  const auto eff = effective_annual_rate_percent(D("0.01"), 12);
  ASSERT_TRUE(eff.ok());
  EXPECT_EQ(eff.value(), D("12.6825030131969720661201"));
  EXPECT_EQ(eff->normalized().to_string(), "12.6825030131969720661201");
  EXPECT_EQ(eff->to_fixed_cut(2), "12.68");
  EXPECT_EQ(eff->round_dp(4).to_string(), "12.6825");
  EXPECT_EQ(effective_annual_rate_percent(D("0.085"), 1).value(), D("8.5"));
  EXPECT_EQ(effective_annual_rate_percent(D("0"), 12).value(), D("0"));
  // The factor would be about 10^108, so the overflow comes back as an error.
  EXPECT_FALSE(effective_annual_rate_percent(D("1000000000"), 12).ok());
}

TEST(Rates, CompoundFactor) {
  EXPECT_EQ(compound_factor(D("0.05"), 0).value().to_string(), "1");
  EXPECT_EQ(compound_factor(D("0.05"), 1).value().to_string(), "1.05");
  EXPECT_EQ(compound_factor(D("0.05"), 2).value().to_string(), "1.1025");
  EXPECT_EQ(compound_factor(D("0.01"), 12).value().to_string(), "1.126825030131969720661201");
  // A rate of -1 gives a valid factor of zero; it becomes an error only when an amount is divided
  // by it.
  EXPECT_EQ(compound_factor(D("-1"), 3).value(), D("0"));
  // Long terms at a periodic rate with 28 places round at every step and stay finite.
  const auto f = compound_factor(D("0.0070833333333333333333333333"), 1200);
  ASSERT_TRUE(f.ok());
  EXPECT_GT(f.value(), D("4700"));
  EXPECT_LT(f.value(), D("4800"));
  // A rate of 5 per period leaves the range.
  EXPECT_EQ(compound_factor(D("5"), 1200).error(), kDecimalOverflow);
}

TEST(Rates, PresentValue) {
  const std::vector<CashFlow> flows = {{D("100"), 0}, {D("100"), 1}, {D("100"), 2}};
  // Zero and negligible rates: the plain sum.
  EXPECT_EQ(present_value_at_rate(flows, D("0")).value().to_string(), "300");
  // Rates closer to zero than 0.000000000001 count as zero. Discounting at this one would give
  // about 299.9999999997, so the exact text 300 shows that the shortcut was taken.
  EXPECT_EQ(present_value_at_rate(flows, D("0.0000000000009")).value().to_string(), "300");
  EXPECT_EQ(present_value_at_rate(flows, D("-0.0000000000009")).value().to_string(), "300");
  // Period 0 is never discounted.
  const std::vector<CashFlow> at_zero = {{D("123.45"), 0}};
  EXPECT_EQ(present_value_at_rate(at_zero, D("0.5")).value().to_string(), "123.45");
  // 100 + 100/1.1 + 100/1.21, each quotient at 28 places where it does not terminate.
  const Decimal want = D("100")
                           .add(D("100").div(D("1.1")).value())
                           .value()
                           .add(D("100").div(D("1.21")).value())
                           .value();
  EXPECT_EQ(present_value_at_rate(flows, D("0.1")).value(), want);
  EXPECT_EQ(present_value_at_rate(std::vector<CashFlow>{}, D("0.1")).value(), D("0"));
  // A factor of zero (rate -100 percent) is an error, never a crash.
  EXPECT_EQ(present_value_at_rate(flows, D("-1")).error(), kDecimalDivisionByZero);
  // Periods 1 and 2 have a factor of zero and are left out; only the undiscounted 100 of period 0
  // remains.
  EXPECT_EQ(present_value_at_rate_checked(flows, D("-1")), D("100"));
}

// The reference: every factor built afresh, from exactly 1.
Result<Decimal> reference_pv(const std::vector<CashFlow>& flows, const Decimal& rate, bool checked) {
  Decimal sum;
  // The limit has to match that of present_value_at_rate, or the two would differ for tiny rates.
  if (rate.abs() < D("0.000000000001")) {
    for (const auto& f : flows) {
      auto n = sum.add(f.amount);
      if (!n.ok()) {
        // In checked mode a failed step leaves the sum as it was and goes on, so later flows still
        // count. No error is returned in that mode.
        if (checked) continue;
        return n;
      }
      sum = n.value();
    }
    return sum;
  }
  // Each flow goes through factor, quotient and sum in this order. The first step to fail decides
  // the error, which the test compares as well.
  for (const auto& f : flows) {
    auto factor = compound_factor(rate, f.period);
    if (!factor.ok()) {
      if (checked) continue;
      return factor;
    }
    auto q = f.amount.div(factor.value());
    if (!q.ok()) {
      if (checked) continue;
      return q;
    }
    auto n = sum.add(q.value());
    if (!n.ok()) {
      if (checked) continue;
      return n;
    }
    sum = n.value();
  }
  return sum;
}

TEST(Rates, PresentValueEqualsFactorsBuiltAfresh) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(42);
  // Besides ordinary rates the list holds 5 and 1.5, whose factors overflow from periods 38 and 73
  // on, -1 with its zero factor, and 0.0000001, which is small but above the limit for the plain
  // sum.
  const char* rates[] = {"0.0070833333333333333333333333", "0.02125", "0.085", "0.0059166666666666663706071934",
                         "5", "1.5", "-0.5", "-1", "0.3", "0.0000001"};
  for (int round = 0; round < 60; ++round) {
    std::vector<CashFlow> flows;
    const int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      // About one amount in five is negative, and the scale runs from 0 to 2, so sums mix signs
      // and scales.
      const auto amount = Decimal::from_parts(rng() % 5 == 0, rng() % 100000000, static_cast<std::uint32_t>(rng() % 3));
      flows.push_back({amount.value(), static_cast<std::uint32_t>(rng() % 150)});
    }
    if (round % 2 == 0) {
      // Even rounds are in period order. Odd rounds stay as drawn, so a period can be lower than
      // the one before it and a factor carried forward from the previous flow would be wrong.
      std::sort(flows.begin(), flows.end(), [](const CashFlow& a, const CashFlow& b) { return a.period < b.period; });
    }
    const Decimal rate = D(rates[round % std::size(rates)]);
    const auto want = reference_pv(flows, rate, false);
    const auto got = present_value_at_rate(flows, rate);
    ASSERT_EQ(got.ok(), want.ok()) << rates[round % std::size(rates)];
    if (want.ok()) {
      // Comparing text also catches a difference in scale, which operator== would let pass.
      ASSERT_EQ(got->to_string(), want->to_string());
    } else {
      ASSERT_EQ(got.error(), want.error());
    }
    ASSERT_EQ(present_value_at_rate_checked(flows, rate).to_string(), reference_pv(flows, rate, true)->to_string());
  }
}

TEST(Rates, LongLeasePresentValue) {
  // 1200 monthly payments of 10000.00 in arrears at 8.5 percent a year.
  std::vector<CashFlow> flows;
  for (std::uint32_t p = 1; p <= 1200; ++p) flows.push_back({D("10000.00"), p});
  const Decimal rate = periodic_rate_from_percent(8.5, 12);
  const auto pv = present_value_at_rate(flows, rate);
  ASSERT_TRUE(pv.ok());
  // Annuity: 10000 * (1 - 1.0070833..^-1200) / 0.0070833.. = about 1,411,465.
  const double r = 0.085 / 12;
  // The closed formula in double is an independent check; the tolerance allows for its rounding.
  const double annuity = 10000.0 * (1 - std::pow(1 + r, -1200.0)) / r;
  EXPECT_NEAR(pv->to_f64(), annuity, 1e-6);
  // The checked form agrees where nothing overflows.
  EXPECT_EQ(present_value_at_rate_checked(flows, rate), pv.value());
  // A rate of 5 per period: the factor leaves the range early and the rest counts zero.
  const Decimal pv5 = present_value_at_rate_checked(flows, D("5"));
  // The payments discounted at 5 form the series 10000/6 + 10000/36 and so on, with limit 10000 /
  // 5 = 2000. The 37 terms that can be calculated come to just under that limit.
  EXPECT_GT(pv5, D("1999.99"));
  EXPECT_LT(pv5, D("2000"));
  EXPECT_EQ(present_value_at_rate(flows, D("5")).error(), kDecimalOverflow);
}

}  // namespace
}  // namespace leasedesk
