// Implicit-rate bisection, the finance-charge allocation rate, level payments and
// annuity values.

#include "engine/cash_flow_list.h"
#include "engine/discount_rates.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

std::vector<CashFlow> arrears(const char* amount, std::uint32_t n) { return period_cash_flows(D(amount), 1, n + 1); }

// |PV(flows, rate) - target|
Decimal miss(const std::vector<CashFlow>& flows, const Decimal& rate, const Decimal& target) {
  return present_value_at_rate_checked(flows, rate).sub(target).value().abs();
}

TEST(ImplicitRate, SolvesTheAnnuityRate) {
  // 12 x 1000 in arrears is worth 11255.08 at 1% a month.
  const auto flows = arrears("1000", 12);
  const auto search = bisect_implicit_rate(flows, D("11255.08"));
  ASSERT_TRUE(search.ok()) << search.error();
  EXPECT_LT(search->rate.sub(D("0.01")).value().abs(), D("0.0000001"));
  EXPECT_GT(search->iterations, 0u);
  EXPECT_LE(search->iterations, kImplicitRateIterations);
}

TEST(ImplicitRate, StopsAtTheFirstRuleThatHolds) {
  const auto flows = arrears("1000", 12);
  struct Case {
    Decimal price;
    Decimal rate;
    std::uint32_t iterations;
    const char* why;
  };
  const Decimal first_mid = D("2.5000005");  // (0.000001 + 5) / 2
  const std::vector<Case> cases = {
      {present_value_at_rate_checked(flows, D("0.000001")), D("0.000001"), 0, "lower bound exactly right"},
      {present_value_at_rate_checked(flows, D("5")), D("5"), 0, "upper bound exactly right"},
      {present_value_at_rate_checked(flows, first_mid), first_mid, 1, "first midpoint within 1e-10"},
  };
  for (const Case& c : cases) {
    const auto search = bisect_implicit_rate(flows, c.price);
    ASSERT_TRUE(search.ok()) << c.why;
    EXPECT_EQ(search->rate, c.rate) << c.why;
    EXPECT_EQ(search->iterations, c.iterations) << c.why;
  }
}

TEST(ImplicitRate, WidthRuleEndsTheSearchWhenTheValueNeverGetsClose) {
  // Amounts so large that no midpoint comes within 1e-10 of the price: the search
  // stops at the first bracket narrower than 1e-10, which is step 37
  // (4.999999 / 2^36 < 1e-10 <= 4.999999 / 2^35).
  const auto flows = arrears("1000000000000000", 12);
  const Decimal price = D("11000000000000000");
  const auto search = bisect_implicit_rate(flows, price);
  ASSERT_TRUE(search.ok());
  EXPECT_EQ(search->iterations, 37u);
  EXPECT_GE(miss(flows, search->rate, price), D("0.0000000001"));
}

TEST(ImplicitRate, RefusesAPriceOutsideTheBracket) {
  const auto flows = arrears("1000", 12);
  // Above the plain sum: even the lowest rate leaves the value below the price.
  EXPECT_EQ(bisect_implicit_rate(flows, D("12500")).error(), kImplicitRateNotBracketed);
  // Below the value at 5 per period.
  EXPECT_EQ(bisect_implicit_rate(flows, D("1")).error(), kImplicitRateNotBracketed);
  EXPECT_EQ(std::string(kImplicitRateNotBracketed),
            "Could not derive the implicit rate: the cash price and payment stream do not bracket a rate in "
            "[0.000001, 5.0] per period.");
}

TEST(AllocationRate, FindsTheRateAtWhichTheUnpaidFlowsEqualTheCap) {
  const auto flows = arrears("1000", 12);
  const auto rate = finance_charge_allocation_rate(D("11255.08"), flows);
  ASSERT_TRUE(rate.ok()) << rate.error();
  EXPECT_LT(rate->sub(D("0.01")).value().abs(), D("0.0000001"));
  EXPECT_LE(miss(flows, rate.value(), D("11255.08")), D("0.0000000001"));
  // A cap below the value at a rate of 1 needs the bound doubled first.
  const auto steep = finance_charge_allocation_rate(D("100"), flows);
  ASSERT_TRUE(steep.ok());
  EXPECT_GT(steep.value(), D("1"));
  EXPECT_LE(miss(flows, steep.value(), D("100")), D("0.0000000001"));
}

TEST(AllocationRate, EdgeCasesAndRefusals) {
  const auto flows = arrears("1000", 12);
  // A cap equal to the plain sum allocates nothing.
  EXPECT_EQ(finance_charge_allocation_rate(D("12000"), flows).value(), D("0"));
  EXPECT_EQ(finance_charge_allocation_rate(D("12000.0000000001"), flows).value(), D("0"));
  EXPECT_EQ(finance_charge_allocation_rate(D("12000.01"), flows).error(), kAllocationRateLiabilityExceedsFlows);
  EXPECT_EQ(finance_charge_allocation_rate(D("0"), flows).error(), kAllocationRateNonPositiveLiability);
  EXPECT_EQ(finance_charge_allocation_rate(D("-5"), flows).error(), kAllocationRateNonPositiveLiability);
  EXPECT_EQ(finance_charge_allocation_rate(D("5"), std::vector<CashFlow>{}).error(), kAllocationRateNoUnpaidFlows);
  // A flow that is never discounted keeps every value above the cap: the doubling
  // gives up instead of running away.
  const std::vector<CashFlow> undiscounted = {{D("100"), 0}, {D("100"), 1}};
  EXPECT_EQ(finance_charge_allocation_rate(D("99"), undiscounted).error(), kAllocationRateNotBracketed);
}

TEST(LevelPayment, CarriesTheBalanceToTheEnd) {
  struct Case {
    const char* balance;
    double percent;
    std::uint32_t k;
    std::uint32_t per_year;
    bool advance;
    const char* payment;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"11255.08", 12.0, 12, 12, false, "1000.00", "arrears annuity"},
      {"10367.63", 12.0, 12, 12, true, "1000.00", "advance: 11 payments after the one at the start"},
      {"5000", 12.0, 1, 12, true, "5000", "advance, last period: the balance settles"},
      {"1200", 0.0, 12, 12, false, "100", "zero rate, arrears"},
      {"1100", 0.0, 12, 12, true, "100", "zero rate, advance: 11 payments"},
      {"0", 12.0, 12, 12, false, "0", "nothing to carry"},
      {"-10", 12.0, 12, 12, false, "0", "negative balance"},
      {"3000", 10.0, 1, 1, false, "3300.00", "one annual period in arrears"},
  };
  for (const Case& c : cases) {
    const auto got = level_payment_for_balance(D(c.balance), c.percent, c.k, c.per_year, c.advance);
    ASSERT_TRUE(got.ok()) << c.why;
    EXPECT_EQ(got.value(), D(c.payment)) << c.why;
  }
  // A rate of -100 percent a period has no present value: an error, not a crash.
  EXPECT_EQ(level_payment_for_balance(D("100"), -1200.0, 3, 12, false).error(), kDecimalDivisionByZero);
}

TEST(AnnuityValue, CountsOnlyThePaymentsStillOutstanding) {
  // The liability of the 12 x 1000 annuity at 1% a month, in arrears and (after the
  // payment at commencement) in advance: an unchanged lease values to itself.
  EXPECT_EQ(annuity_present_value(D("1000"), D("0.01"), 12, false).value().round_cents(), D("11255.08"));
  EXPECT_EQ(annuity_present_value(D("1000"), D("0.01"), 12, true).value().round_cents(), D("10367.63"));
  EXPECT_EQ(annuity_present_value(D("1000"), D("0.01"), 1, true).value(), D("0"));
  EXPECT_EQ(annuity_present_value(D("1000"), D("0.01"), 1, false).value().round_cents(), D("990.10"));
  EXPECT_EQ(annuity_present_value(D("1000"), D("0"), 12, false).value(), D("12000"));
  EXPECT_EQ(annuity_present_value(D("1000"), D("0"), 12, true).value(), D("11000"));
  // Consistent with the level payment: the payment for a balance values back to it.
  const Decimal balance = D("250000");
  for (bool advance : {false, true}) {
    const Decimal pay = level_payment_for_balance(balance, 9.0, 60, 12, advance).value();
    const Decimal back = annuity_present_value(pay, periodic_rate_from_percent(9.0, 12), 60, advance).value();
    EXPECT_LT(back.sub(balance).value().abs(), D("1")) << advance;
  }
}

TEST(AnnuityValue, TerminalAmountIsDiscountedOverTheRemainingPeriods) {
  EXPECT_EQ(terminal_present_value(D("1210"), D("0.1"), 2).value(), D("1000"));
  EXPECT_EQ(terminal_present_value(D("1210"), D("0"), 2).value(), D("1210"));
  EXPECT_EQ(terminal_present_value(D("1210"), D("0.1"), 0).value(), D("1210"));
}

}  // namespace
}  // namespace leasedesk
