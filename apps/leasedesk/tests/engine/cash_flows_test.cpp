// The cash flows of the four schedule kinds, the deferral, the terminal amount and the
// checks with their sentences.

#include "engine/cash_flows.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace leasedesk {
namespace {

// Order and duplicates are kept, so a balloon that shares the last payment's period shows up as a
// second 12.
std::vector<std::uint32_t> periods_of(const std::vector<CashFlow>& flows) {
  std::vector<std::uint32_t> periods;
  for (const CashFlow& f : flows) periods.push_back(f.period);
  return periods;
}

// Both ends are included, unlike the half-open range of period_cash_flows: range(1, 12) has twelve
// entries.
std::vector<std::uint32_t> range(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> r;
  for (std::uint32_t p = from; p <= to; ++p) r.push_back(p);
  return r;
}

std::vector<std::uint32_t> concat(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each row changes a fresh standard lease, which has twelve monthly payments in arrears. In
// arrears the first payment falls in period 1, in advance in period 0; the terminal amount falls
// in the last period under both timings.
TEST(LeaseCashFlows, PeriodsByTimingDeferralAndTerminal) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
    std::vector<std::uint32_t> periods;
  };
  const std::vector<Case> cases = {
      {"12 monthly in arrears", [](LeaseInput&) {}, range(1, 12)},
      {"12 monthly in advance", [](LeaseInput& in) { in = in_advance(in); }, range(0, 11)},
      {"balloon in arrears: an extra flow in period 12",
       [](LeaseInput& in) { in.financial.balloon_payment = D("5000"); }, concat(range(1, 12), {12})},
      {"balloon in advance: period 12 too",
       [](LeaseInput& in) {
         in = in_advance(in);
         // The last payment in advance falls in period 11, so the balloon stands alone in period
         // 12 instead of sharing a period with a payment.
         in.financial.balloon_payment = D("5000");
       },
       concat(range(0, 11), {12})},
      {"14 months quarterly: 5 periods",
       [](LeaseInput& in) {
         in = with_term_months(in, 14);
         // 14 months are four full quarters and two months over. The part quarter still counts as
         // a period, so the count is rounded up to 5.
         in.financial.payment_interval = PaymentInterval::kQuarterly;
       },
       range(1, 5)},
      {"6-month deferral, monthly: first six skipped",
       [](LeaseInput& in) { in.financial.deferred_period_months = 6; }, range(7, 12)},
      {"6-month deferral, quarterly: two quarters skipped",
       [](LeaseInput& in) {
         in.financial.payment_interval = PaymentInterval::kQuarterly;
         // Six months are two whole quarters, so of the four quarterly periods only 3 and 4 still
         // carry a payment.
         in.financial.deferred_period_months = 6;
       },
       range(3, 4)},
      {"2-month deferral, quarterly: none skipped",
       [](LeaseInput& in) {
         in.financial.payment_interval = PaymentInterval::kQuarterly;
         // The deferral is rounded down to whole payment intervals, the opposite of the term: two
         // months do not fill a quarter, so all four payments stay.
         in.financial.deferred_period_months = 2;
       },
       range(1, 4)},
      {"6-month deferral in advance",
       [](LeaseInput& in) {
         in = in_advance(in);
         // The same six payments are skipped as in arrears, but they are periods 0 to 5 here, so
         // the first flow is in period 6.
         in.financial.deferred_period_months = 6;
       },
       range(6, 11)},
      {"zero payments are not kept, the terminal amount is",
       [](LeaseInput& in) {
         // With the payments at zero the only flow left is the residual of 100 in period 12. This
         // calls lease_cash_flows directly, so the whole-lease check that refuses a zero payment
         // does not step in.
         in.financial.payment_amount = D("0.00");
         in.financial.guaranteed_residual = D("100");
       },
       {12}},
      {"unguaranteed residual left out of the liability",
       [](LeaseInput& in) { in.financial.unguaranteed_residual = D("900"); }, range(1, 12)},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    // The flag says whether the unguaranteed residual value joins the terminal flow. It is false
    // for the liability, which is why the last row of the table gains no extra period 12.
    const auto flows = lease_cash_flows(input, false);
    ASSERT_TRUE(flows.ok()) << c.why << ": " << flows.error();
    EXPECT_EQ(periods_of(*flows), c.periods) << c.why;
  }
  // With the unguaranteed residual value the terminal flow grows.
  LeaseInput input = standard_lease();
  // The three amounts differ in size so that the sum shows which were taken: 100 + 20 = 120
  // without the unguaranteed part, 123 with it. They form one terminal flow, not three.
  input.financial.balloon_payment = D("100");
  input.financial.guaranteed_residual = D("20");
  input.financial.unguaranteed_residual = D("3");
  EXPECT_EQ(lease_cash_flows(input, false)->back(), (CashFlow{D("120"), 12}));
  EXPECT_EQ(lease_cash_flows(input, true)->back(), (CashFlow{D("123"), 12}));
  EXPECT_EQ(terminal_amount(input, false).value(), D("120"));
}

TEST(LeaseCashFlows, FixedEscalationRoundsEachYearlyStep) {
  LeaseInput input = with_term_months(standard_lease(), 36);
  // The percentage applies from the 13th payment on, once for each full year: 1000, then 1100,
  // then 1210. Indexes 11 and 12 stand on either side of the first step.
  input.financial.payment_schedule = FixedAnnualEscalation{10.0};
  const auto flows = lease_cash_flows(input, false);
  ASSERT_TRUE(flows.ok());
  ASSERT_EQ(flows->size(), 36u);
  EXPECT_EQ((*flows)[0].amount, D("1000.00"));
  EXPECT_EQ((*flows)[11].amount, D("1000.00"));
  EXPECT_EQ((*flows)[12].amount, D("1100.00"));
  EXPECT_EQ((*flows)[24].amount, D("1210.00"));
  // Unrounded, the float factor 1.1 keeps its binary digits.
  const Decimal unrounded = scheduled_payment(input, 24, false).value();
  // The figure must differ from 1210 before rounding, which shows that the false flag really
  // leaves the intermediate values alone.
  EXPECT_NE(unrounded, D("1210"));
  EXPECT_EQ(unrounded.round_cents(), D("1210.00"));
  // Rounding at each step differs from rounding once: 1000.05 at 5% for 2 years.
  input.financial.payment_amount = D("1000.05");
  input.financial.payment_schedule = FixedAnnualEscalation{5.0};
  // Rounded at each step, 1000.05 x 1.05 = 1050.0525 becomes 1050.05, and the next step gives
  // 1102.5525, so 1102.55. Unrounded, 1000.05 x 1.1025 = 1102.555125, which rounds to 1102.56. The
  // cent between them tells the two modes apart.
  EXPECT_EQ(scheduled_payment(input, 24, true).value(), D("1102.55"));  // 1050.05 x 1.05
  EXPECT_EQ(scheduled_payment(input, 24, false)->round_cents(), D("1102.56"));
}

TEST(LeaseCashFlows, KnownIndexAppliesFactorsFromYearOne) {
  LeaseInput input = with_term_months(standard_lease(), 36);
  // Y0 must be present to make up the count of three factors, and its 99 is large enough to show
  // at once if it were applied. The later factors compound: 1000 x 1.05 = 1050, then 1050 x 1.10 =
  // 1155.
  input.financial.payment_schedule = KnownIndexSchedule{{99.0, 5.0, 10.0}};
  const auto flows = lease_cash_flows(input, false);
  ASSERT_TRUE(flows.ok());
  EXPECT_EQ((*flows)[0].amount, D("1000.00"));   // Y0 never applied
  EXPECT_EQ((*flows)[12].amount, D("1050.00"));  // months 13-24: Y1
  EXPECT_EQ((*flows)[35].amount, D("1155.00"));  // months 25-36: Y1 and Y2
}

TEST(LeaseCashFlows, LongEscalatingLeaseMatchesThePerPeriodRule) {
  // The one-multiplication-per-year ladder gives the figures of the rule that
  // escalates afresh for every period.
  LeaseInput input = with_term_months(standard_lease(), 1200);
  input.financial.payment_schedule = FixedAnnualEscalation{6.5};
  const auto flows = lease_cash_flows(input, false);
  ASSERT_TRUE(flows.ok());
  ASSERT_EQ(flows->size(), 1200u);
  // The indexes cover the first payment, both sides of the first anniversary, the middle and the
  // last payment, which has 99 yearly steps behind it. A rounding difference in the ladder would
  // have built up most by then.
  for (std::uint32_t u : {0u, 11u, 12u, 599u, 1199u}) {
    EXPECT_EQ((*flows)[u].amount, scheduled_payment(input, u, true).value()) << u;
  }
  // Both bounds are included, so 0 to 1199 gives 1200 payments and index 1199 can be read. This
  // repeats the comparison for the unrounded mode.
  const auto all = scheduled_payments(input, 0, 1199, false);
  ASSERT_TRUE(all.ok());
  EXPECT_EQ((*all)[1199], scheduled_payment(input, 1199, false).value());
}

TEST(LeaseCashFlows, CustomEntriesInPeriodOrder) {
  LeaseInput input = standard_lease();
  // The entries are given as 3, 1, 2 and must come out sorted. The amount 200.004 is rounded to
  // cents, and the date on one entry does not move it from its period.
  input.financial.payment_schedule =
      CustomSchedule{{{3, D("300"), std::nullopt}, {1, D("100"), "2024-02-01"}, {2, D("200.004"), std::nullopt}}};
  // On a regular schedule of this term a 12-month deferral is refused, so success here shows that
  // the deferral is skipped altogether.
  input.financial.deferred_period_months = 12;  // a custom schedule ignores the deferral
  const auto flows = lease_cash_flows(input, false);
  ASSERT_TRUE(flows.ok()) << flows.error();
  const std::vector<CashFlow> expected = {{D("100"), 1}, {D("200.00"), 2}, {D("300"), 3}};
  EXPECT_EQ(*flows, expected);
}

TEST(LeaseCashFlows, Refusals) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
    const char* sentence;
  };
  // The returned function keeps its own copy of the entries, because the parameter is gone by the
  // time the loop below calls it.
  auto custom = [](std::vector<CustomPaymentEntry> entries) {
    return [entries](LeaseInput& in) { in.financial.payment_schedule = CustomSchedule{entries}; };
  };
  const std::vector<Case> cases = {
      {"escalation not finite", [](LeaseInput& in) { in.financial.payment_schedule = FixedAnnualEscalation{kInf}; },
       "Fixed annual escalation percent must be a finite number."},
      {"escalation negative", [](LeaseInput& in) { in.financial.payment_schedule = FixedAnnualEscalation{-1}; },
       "Fixed annual escalation percent cannot be negative."},
      {"36 months need exactly 3 factors",
       [](LeaseInput& in) {
         in = with_term_months(in, 36);
         // 36 months are three lease years, Y0 to Y2, so two factors are one short. The count must
         // match exactly, and an empty list is refused by the same rule.
         in.financial.payment_schedule = KnownIndexSchedule{{5, 6}};
       },
       "Known index schedule requires exactly 3 annual factors (Y0 to Y2); received 2."},
      {"no factors at all", [](LeaseInput& in) { in.financial.payment_schedule = KnownIndexSchedule{}; },
       "Known index schedule requires exactly 1 annual factors (Y0 to Y0); received 0."},
      {"negative factor",
       [](LeaseInput& in) {
         in = with_term_months(in, 24);
         // The message names the factor by its year counted from zero, so the second one is Y1.
         in.financial.payment_schedule = KnownIndexSchedule{{5, -2}};
       },
       "Known index increase for Y1 cannot be negative."},
      {"deferral over the whole term", [](LeaseInput& in) { in.financial.deferred_period_months = 12; },
       "Rent-free / deferred period of 12 months covers the entire lease term; no lease payments would remain. "
       "Reduce the deferral or extend the term."},
      {"negative balloon", [](LeaseInput& in) { in.financial.balloon_payment = D("-1"); },
       "Balloon payment cannot be negative."},
      {"negative unguaranteed after a good guaranteed",
       [](LeaseInput& in) {
         // Each terminal amount is checked by itself: 5 and -5 would cancel to a harmless-looking
         // zero. The unguaranteed value is checked even though the call below leaves it out of the
         // flows.
         in.financial.guaranteed_residual = D("5");
         in.financial.unguaranteed_residual = D("-5");
       },
       "Unguaranteed residual value cannot be negative."},
      {"empty custom schedule", custom({}), "Custom payment schedule requires at least one cash-flow entry."},
      {"period 0 in arrears", custom({{0, D("1"), std::nullopt}}),
       "Custom cash-flow period 0 is only valid for payments in advance."},
      {"negative custom amount", custom({{1, D("-1"), std::nullopt}}), "Custom cash-flow amounts cannot be negative."},
      {"duplicate period names it", custom({{2, D("1"), std::nullopt}, {1, D("1"), std::nullopt}, {2, D("1"), std::nullopt}}),
       "Duplicate custom cash-flow period 2."},
      {"a dropped sub-cent entry still counts as seen",
       custom({{2, D("0.004"), std::nullopt}, {2, D("10"), std::nullopt}}), "Duplicate custom cash-flow period 2."},
      {"a payment after the last period could never be repaid", custom({{13, D("100"), std::nullopt}}),
       "Custom cash-flow period 13 falls after the final schedule period (12)."},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    const auto flows = lease_cash_flows(input, false);
    ASSERT_FALSE(flows.ok()) << c.why;
    EXPECT_EQ(flows.error(), c.sentence) << c.why;
  }
  // A known index schedule without factors, asked for a single payment.
  LeaseInput input = standard_lease();
  // Asking for one payment does not run the check on the number of factors, so this path has its
  // own sentences. An empty list fails even for index 0, whose payment would not be escalated.
  input.financial.payment_schedule = KnownIndexSchedule{};
  EXPECT_EQ(scheduled_payment(input, 0, true).error(), "Known index schedule requires at least one year factor.");
  input.financial.payment_schedule = KnownIndexSchedule{{5}};
  // Payment index 12 is the first of the second year and needs Y1, but only Y0 was given.
  EXPECT_EQ(scheduled_payment(input, 12, true).error(), "Known index schedule is missing a required annual factor.");
}

}  // namespace
}  // namespace leasedesk
