// Reading cash-flow lists: commencement, unpaid flows, the final liability-bearing
// period and sums per period.

#include "engine/cash_flow_list.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// The end period is exclusive: first 2 and end 5 give the three periods 2, 3 and 4. An end equal
// to or below the first period gives an empty list, which matters for 6 and 5 because an unsigned
// 5 - 6 would wrap to a huge count.
TEST(CashFlowList, PeriodCashFlowsRunFromFirstToBeforeEnd) {
  const auto flows = period_cash_flows(D("5"), 2, 5);
  ASSERT_EQ(flows.size(), 3u);
  EXPECT_EQ(flows[0], (CashFlow{D("5"), 2}));
  EXPECT_EQ(flows[2], (CashFlow{D("5"), 4}));
  EXPECT_TRUE(period_cash_flows(D("5"), 5, 5).empty());
  EXPECT_TRUE(period_cash_flows(D("5"), 6, 5).empty());
}

TEST(CashFlowList, CommencementAndUnpaidSplitAtPeriodZero) {
  // An advance lease with a balloon: two flows share period 3.
  const std::vector<CashFlow> flows = {
      {D("100"), 0}, {D("100"), 1}, {D("100"), 2}, {D("100"), 3}, {D("500"), 3}, {D("0.50"), 0}};
  EXPECT_EQ(commencement_payment(flows).value(), D("100.50"));
  // Splitting keeps flows apart: the two of period 3 stay separate entries, so four remain, while
  // cash_flow_for_period adds them to 600.
  const auto unpaid = unpaid_cash_flows_by_period(flows);
  ASSERT_EQ(unpaid.size(), 4u);
  EXPECT_EQ(unpaid.front().period, 1u);
  EXPECT_EQ(unpaid.back(), (CashFlow{D("500"), 3}));
  EXPECT_EQ(cash_flow_for_period(flows, 3).value(), D("600"));
  // A period without flows sums to zero and is not an error.
  EXPECT_EQ(cash_flow_for_period(flows, 9).value(), D("0"));
}

TEST(CashFlowList, FinalLiabilityBearingPeriodIgnoresCommencementAndSubCentFlows) {
  struct Case {
    std::vector<CashFlow> flows;
    bool exists;
    std::uint32_t period;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{{D("100"), 0}, {D("100"), 1}, {D("100"), 2}}, true, 2, "largest period after commencement"},
      {{{D("100"), 3}, {D("100"), 1}}, true, 3, "order of the list does not matter"},
      {{{D("100"), 0}}, false, 0, "only a payment at commencement"},
      {{{D("100"), 1}, {D("0.009"), 4}}, true, 1, "a flow below a cent bears no liability"},
      {{{D("100"), 1}, {D("0.01"), 4}}, true, 4, "exactly a cent does"},
      {{}, false, 0, "no flows"},
  };
  for (const Case& c : cases) {
    const FinalLiabilityPeriod got = has_final_liability_bearing_period(c.flows);
    EXPECT_EQ(got.exists, c.exists) << c.why;
    // The period means something only when one exists, so the 0 in the other rows is a filler.
    if (c.exists) {
      EXPECT_EQ(got.period, c.period) << c.why;
    }
  }
}

TEST(CashFlowList, SumsByPeriodMatchTheScanningSum) {
  const std::vector<CashFlow> flows = {{D("1"), 0}, {D("2"), 2}, {D("3"), 2}, {D("4"), 7}, {D("9"), 12}};
  const auto table = CashFlowsByPeriod::build(flows, 10);
  ASSERT_TRUE(table.ok());
  for (std::uint32_t p = 0; p <= 12; ++p) {
    // The table is built up to period 10, so the 9 in period 12 is left out and periods 11 and 12
    // read as zero, where the scanning sum would still find the 9.
    const Decimal expected = p <= 10 ? cash_flow_for_period(flows, p).value() : Decimal();
    EXPECT_EQ(table->at(p), expected) << "period " << p;
  }
  EXPECT_EQ(table->at(2), D("5"));
}

TEST(CashFlowList, OverflowingSumIsAnError) {
  // One such amount fits in a Decimal, but twice it, 1.4 x 10^29, does not. The scan and the table
  // must both report this rather than return a wrong sum.
  const Decimal big = D("70000000000000000000000000000");
  const std::vector<CashFlow> flows = {{big, 1}, {big, 1}};
  EXPECT_EQ(cash_flow_for_period(flows, 1).error(), kDecimalOverflow);
  EXPECT_EQ(CashFlowsByPeriod::build(flows, 1).error(), kDecimalOverflow);
}

}  // namespace
}  // namespace leasedesk
