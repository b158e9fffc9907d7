// One period of the liability and the straight-line spread with cumulative cent
// rounding.

#include "engine/amortization_step.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// Pins the split of one payment into interest and capital, and the spreading of a total over equal
// periods. amortization_step works on the shown, cent-rounded opening alone;
// exact_amortization_step also takes an unrounded balance and returns its next value, so that
// rounding drift can be corrected. In every row here interest plus capital equals the payment.
// Where the closing balance is forced, capital follows from it and interest takes what is left.
TEST(AmortizationStep, Cases) {
  struct Case {
    const char* opening;
    const char* payment;
    const char* rate;
    // The final period repays the whole opening: capital is 990.11 and interest 1000.00 - 990.11 =
    // 9.89, not the 9.90 that the rate would give.
    bool final_period;
    // The floor holds the closing at 0.01, or at the opening if that is lower. From 0.50 it leaves
    // 0.49 of capital, and the other 999.51 of the payment becomes interest.
    bool floor;
    const char* interest;
    const char* capital;
    const char* closing;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"11255.08", "1000.00", "0.01", false, false, "112.55", "887.45", "10367.63", "first row of the annuity"},
      {"990.11", "1000.00", "0.01", true, false, "9.89", "990.11", "0", "final row absorbs the rounding"},
      {"0.50", "1000.00", "0.01", false, true, "999.51", "0.49", "0.01", "floor keeps a cent outstanding"},
      {"0.005", "1000.00", "0.01", false, true, "1000.00", "0.00", "0.005", "floor never above the opening"},
      {"0.50", "1000.00", "0.01", false, false, "0.00", "1000.00", "0", "without floor a negative closing is 0"},
      {"0", "1000.00", "0.01", false, true, "0.00", "1000.00", "0", "no floor on an empty liability"},
      {"1000.00", "0", "0.01", false, false, "10.00", "-10.00", "1010.00", "rent-free period accrues"},
      {"100.125", "0", "0", false, false, "0", "0", "100.12", "closing rounds half to even"},
  };
  for (const Case& c : cases) {
    const auto step = amortization_step(D(c.opening), D(c.payment), D(c.rate), c.final_period, c.floor);
    ASSERT_TRUE(step.ok()) << c.why;
    EXPECT_EQ(step->interest, D(c.interest)) << c.why;
    EXPECT_EQ(step->capital, D(c.capital)) << c.why;
    EXPECT_EQ(step->closing, D(c.closing)) << c.why;
  }
}

TEST(ExactAmortizationStep, KeepsTheRoundedRowWhileWithinACent) {
  // The opening shown (10367.63) and the exact balance (10367.6276...) differ by a
  // fraction of a cent: the row is amortization_step's, interest = opening x rate.
  const Decimal exact = D("10367.6276");
  // The rounded row closes at 9471.31 while the exact balance is 10367.6276 x 1.01 - 1000 =
  // 9471.303876. That is less than a cent apart, so the row stands.
  const auto row = exact_amortization_step(D("10367.63"), exact, D("1000"), D("0.01"), false, false);
  ASSERT_TRUE(row.ok());
  EXPECT_EQ(row->step.interest, D("103.68"));
  EXPECT_EQ(row->step.capital, D("896.32"));
  EXPECT_EQ(row->step.closing, D("9471.31"));
  // The exact closing keeps all its places; rounding it here would bring back the drift it is
  // meant to measure.
  EXPECT_EQ(row->exact_closing, D("9471.303876"));
}

// A row is moved to the exact balance only when its closing is more than a cent away. Opening
// 1000.05 would close at 10.05 against an exact 10.00, so capital rises to 990.05 and interest
// falls to 9.95. The move is not made when interest would turn negative: in the fourth row capital
// of about 0.60 against a payment of 0.10 would leave about -0.50.
TEST(ExactAmortizationStep, ReanchorsADriftedBalance) {
  struct Case {
    const char* opening;
    const char* exact;
    const char* payment;
    const char* interest;
    const char* capital;
    const char* closing;
    const char* why;
  };
  const std::vector<Case> cases = {
      // exact closing 1000 x 1.01 - 1000 = 10.00; the shown opening is 0.05 high.
      {"1000.05", "1000", "1000", "9.95", "990.05", "10.00", "closes at the exact balance"},
      {"999.95", "1000", "1000", "10.05", "989.95", "10.00", "drift the other way"},
      {"1000.01", "1000", "1000", "10.00", "990.00", "10.01", "one cent of drift is kept"},
      {"1.00", "0.50", "0.10", "0.01", "0.09", "0.91", "re-anchoring would show negative interest"},
      {"5.00", "0.50", "0.50", "0.05", "0.45", "4.55", "the exact balance is spent: never re-anchored at zero"},
  };
  for (const Case& c : cases) {
    const auto row = exact_amortization_step(D(c.opening), D(c.exact), D(c.payment), D("0.01"), false, false);
    ASSERT_TRUE(row.ok()) << c.why;
    EXPECT_EQ(row->step.interest, D(c.interest)) << c.why;
    EXPECT_EQ(row->step.capital, D(c.capital)) << c.why;
    EXPECT_EQ(row->step.closing, D(c.closing)) << c.why;
  }
  // The final period repays the shown opening, as amortization_step does.
  const auto last = exact_amortization_step(D("990.15"), D("990.099"), D("1000"), D("0.01"), true, false);
  // Interest is again the remainder, 1000 - 990.15 = 9.85, although the rate alone would give
  // 9.90.
  EXPECT_EQ(last->step.capital, D("990.15"));
  EXPECT_EQ(last->step.interest, D("9.85"));
  EXPECT_EQ(last->step.closing, D("0"));
}

// Each amount is the difference between two rounded running totals. For 100.00 over 3 these are
// 33.33, 66.67 and 100.00, giving 33.33, 33.34 and 33.33. Rounding errors cannot build up, and a
// period may get 0.00, as with 0.02 over 3.
TEST(StraightLine, CumulativeCentRounding) {
  struct Case {
    const char* total;
    std::uint32_t periods;
    std::vector<const char*> amounts;
  };
  const std::vector<Case> cases = {
      {"100.00", 3, {"33.33", "33.34", "33.33"}},
      {"11000", 12, {"916.67", "916.66", "916.67", "916.67", "916.66", "916.67", "916.67", "916.66", "916.67",
                     "916.67", "916.66", "916.67"}},
      {"0.02", 3, {"0.01", "0.00", "0.01"}},
      {"12000", 1, {"12000"}},
  };
  for (const Case& c : cases) {
    const auto got = straight_line_amounts(D(c.total), c.periods);
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got->size(), c.amounts.size()) << c.total;
    Decimal sum;
    for (std::size_t i = 0; i < c.amounts.size(); ++i) {
      EXPECT_EQ((*got)[i], D(c.amounts[i])) << c.total << " period " << i + 1;
      sum = sum.add((*got)[i]).value();
    }
    // The differences add up to the last running total, which is the total itself in whole cents.
    EXPECT_EQ(sum, D(c.total).round_cents()) << c.total;
  }
}

}  // namespace
}  // namespace leasedesk
