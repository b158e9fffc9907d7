// Initial measurement: the IFRS for SMEs fair-value cap and its allocation rate, the
// right-of-use asset and the depreciation horizon.

#include "engine/compile_lease.h"
#include "engine/measurement.h"
#include "lease_fixture.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// A five-year SME finance lease worth about 95,000 at 12%.
LeaseInput sme_finance_lease() {
  LeaseInput input = with_term_months(standard_lease(), 60);
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{true, false, 80, 95};
  input.financial.payment_amount = D("2113.22");
  // Below the present value of the payments, so the cap applies. The tests that need an uncapped
  // lease change this value or the framework.
  input.contract.asset_value = 90000.0;
  input.contract.useful_life_months = 60;
  return input;
}

// The cap lowers the liability but not the payments. The 60 payments total 126,793.20, so against
// 90,000.00 the finance charge is 36,793.20 instead of about 31,793, and only a periodic rate
// above 1% spreads it over the term.
TEST(Measurement, SmeFairValueCapsTheLiability) {
  const auto lease = compile(sme_finance_lease());
  ASSERT_TRUE(lease.ok()) << lease.error();
  const LeaseCalculationResult& result = lease->result;
  EXPECT_EQ(result.initial_lease_liability, D("90000.00"));
  EXPECT_EQ(result.initial_rou_asset, D("90000.00"));
  ASSERT_TRUE(result.finance_charge_allocation.has_value());
  const FinanceChargeAllocation& allocation = *result.finance_charge_allocation;
  EXPECT_EQ(allocation.payment_interval, PaymentInterval::kMonthly);
  EXPECT_LE(allocation.periodic_rate_percent.scale(), 10u);
  EXPECT_GT(allocation.periodic_rate_percent, D("1"));  // above the 1% borrowing rate
  ASSERT_TRUE(allocation.annual_effective_rate_percent.has_value());
  EXPECT_LE(allocation.annual_effective_rate_percent->scale(), 6u);
  // Interest runs at the allocation rate and the schedule still closes at zero.
  const Decimal expected_interest =
      D("90000").mul(allocation.periodic_rate_percent).value().div(D("100")).value().round_cents();
  // The expected interest is rebuilt from the recorded rate, which is rounded to at most ten
  // decimals, so the row may differ by a cent.
  EXPECT_LE(result.amortization[0].interest_expense.sub(expected_interest).value().abs(), D("0.01"));
  expect_sound_schedule(result, "capped SME lease");
  // The evidence keeps the day-1 rate, not the allocation rate.
  EXPECT_EQ(lease->evidence.periodic_rate, D("0.01"));
}

// Each case breaks one condition of the cap. An asset value of 0 means there is no fair value to
// compare, not a cap at zero.
TEST(Measurement, CapOnlyUnderSmeWithAFairValueBelowTheLiability) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
  };
  const std::vector<Case> cases = {
      {"asset value 0: no cap", [](LeaseInput& in) { in.contract.asset_value = 0; }},
      {"fair value above the liability", [](LeaseInput& in) { in.contract.asset_value = 200000; }},
      {"IFRS 16", [](LeaseInput& in) {
         in.framework = AccountingFramework::kFullIfrs;
         in.contract.ownership_transfer = false;
       }},
  };
  for (const Case& c : cases) {
    // A fresh lease for each case, so that one change does not carry over into the next.
    LeaseInput input = sme_finance_lease();
    c.change(input);
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    EXPECT_FALSE(lease->result.finance_charge_allocation.has_value()) << c.why;
    // The uncapped liability is about 95,000, so this bound tells it from the capped 90,000.00
    // without fixing the cents.
    EXPECT_GT(lease->result.initial_lease_liability, D("94000")) << c.why;
  }
}

// The rate goes in as a fraction and is recorded as a percentage with ten decimals. The annual
// rate compounds it over the year's intervals, four for quarterly, and keeps six decimals.
TEST(Measurement, AllocationRecordRounding) {
  const auto allocation = finance_charge_allocation(D("0.0123456789012345"), PaymentInterval::kQuarterly);
  ASSERT_TRUE(allocation.ok());
  EXPECT_EQ(allocation->periodic_rate_percent, D("1.2345678901"));
  // (1.0123456789012345^4 - 1) x 100 = 5.03047602661940...
  EXPECT_EQ(allocation->annual_effective_rate_percent, D("5.030476"));
  EXPECT_EQ(allocation->payment_interval, PaymentInterval::kQuarterly);
}

TEST(Measurement, RightOfUseAsset) {
  LeaseInput input = standard_lease();
  input.prepayments_at_commencement = D("500");
  input.initial_direct_costs = D("250.50");
  input.lease_incentive_received = D("1000");
  input.restoration_cost_estimate = D("2000");
  // 11,255.08 + 500.00 + 250.50 - 1,000.00 + 2,000.00 = 13,005.58: the incentive is the one amount
  // taken off.
  EXPECT_EQ(initial_rou_asset(D("11255.08"), input).value(), D("13005.58"));
  // In advance the first payment is made at commencement and is not part of the liability, so it
  // has to be added to the asset separately.
  const auto lease = compile(in_advance(input));
  ASSERT_TRUE(lease.ok());
  // Liability 10367.63 + 1000.00 paid at commencement + 1750.50 of adjustments.
  EXPECT_EQ(lease->result.initial_rou_asset, D("13118.13"));

  // The additions come to 14,005.58, so an incentive of 20,000.00 would leave the asset at
  // -5,994.42. The call is refused rather than cut off at zero.
  input.lease_incentive_received = D("20000");
  EXPECT_EQ(initial_rou_asset(D("11255.08"), input).error(),
            "Initial ROU asset cannot be negative (IFRS 16.24): lease incentives received (20000.00) exceed the sum "
            "of the lease liability (11255.08), prepayments at commencement (500.00), initial direct costs (250.50), "
            "and restoration cost estimate (2000.00).");
  // With both amounts negative, the error names the direct costs, which shows that they are
  // checked first. Setting them to 0 then lets the check on the incentive be reached.
  input.initial_direct_costs = D("-1");
  input.lease_incentive_received = D("-1");
  EXPECT_EQ(initial_rou_asset(D("11255.08"), input).error(), "Initial direct costs cannot be negative (IFRS 16.24).");
  input.initial_direct_costs = D("0");
  EXPECT_EQ(initial_rou_asset(D("11255.08"), input).error(), "Lease incentive received cannot be negative (IFRS 16.24).");
}

// With ownership the horizon is the useful life, even past the term; without it, the shorter of
// life and term. A recorded ownership answer goes before the one implied by the SME test.
TEST(Measurement, DepreciationHorizon) {
  struct Case {
    const char* why;
    std::optional<std::uint32_t> life;
    std::optional<bool> ownership;
    AccountingFramework framework;
    std::optional<std::uint32_t> horizon;  // none: refused with `error`
    // Null means the case must succeed, and the loop then reads `horizon`. Each case therefore
    // fills exactly one of the two.
    const char* error = nullptr;
  };
  const auto kFull = AccountingFramework::kFullIfrs;
  const auto kSme = AccountingFramework::kIfrsSme;
  const std::vector<Case> cases = {
      {"no life: the term", std::nullopt, std::nullopt, kFull, 60},
      {"ownership without a life", std::nullopt, true, kFull, std::nullopt,
       "Ownership of the asset transfers to the lessee, so the ROU asset must be depreciated over the asset's useful "
       "life (IFRS 16.32 / IFRS for SMEs 20.12). Record the useful life in months."},
      {"ownership with a longer life", 120, true, kFull, 120},
      {"shorter life without ownership", 36, std::nullopt, kFull, 36},
      {"longer life without ownership: the term", 120, false, kFull, 60},
      {"SME answers imply ownership", 120, std::nullopt, kSme, 120},
      {"recorded 'no' beats the SME answers", 120, false, kSme, 60},
      {"a life of 0", 0, std::nullopt, kFull, std::nullopt, "Useful life must be at least one month."},
      {"1200 months is the limit", 1200, true, kFull, 1200},
      {"1201 months", 1201, std::nullopt, kFull, std::nullopt,
       "Useful life of 1201 months exceeds the supported maximum of 1200 months."},
  };
  for (const Case& c : cases) {
    LeaseInput input = with_term_months(standard_lease(), 60);
    input.framework = c.framework;
    // Set in every case, including those under full IFRS. The first case shows that these answers
    // are ignored there: implied ownership without a useful life would be refused.
    input.sme_test = SmeClassificationTest{true, false, 0, 0};
    input.contract.useful_life_months = c.life;
    input.contract.ownership_transfer = c.ownership;
    const auto horizon = depreciation_horizon(input, 60);
    if (c.error) {
      ASSERT_FALSE(horizon.ok()) << c.why;
      EXPECT_EQ(horizon.error(), c.error) << c.why;
    } else {
      ASSERT_TRUE(horizon.ok()) << c.why << ": " << horizon.error();
      EXPECT_EQ(horizon.value(), *c.horizon) << c.why;
    }
  }
  // The horizon is counted in schedule periods, not months, so the term is passed as 20 quarters.
  // Comparing the 40 months with 20 directly would wrongly give the full term.
  LeaseInput quarterly = with_term_months(standard_lease(), 60);
  quarterly.financial.payment_interval = PaymentInterval::kQuarterly;
  quarterly.contract.useful_life_months = 40;
  EXPECT_EQ(depreciation_horizon(quarterly, 20).value(), 14u);  // 40 / 3 rounded up
}

TEST(Measurement, DepreciationOverTheHorizon) {
  // Ownership transfers, life 120 months, 60-month lease: each row a 120th, half left.
  LeaseInput longer = with_term_months(standard_lease(), 60);
  longer.contract.useful_life_months = 120;
  longer.contract.ownership_transfer = true;
  const auto lease = compile(longer);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const Decimal rou = lease->result.initial_rou_asset;
  // The asset is 44,955.04, so each row takes 374.63 and 60 rows take 22,477.80, leaving
  // 22,477.24. The last row takes no remainder, because the horizon runs on past the schedule.
  const Decimal each = rou.div(D("120")).value().round_cents();
  for (const AmortizationRow& row : lease->result.amortization) EXPECT_EQ(row.rou_depreciation, each);
  EXPECT_EQ(lease->result.amortization.back().rou_carrying_amount, rou.sub(each.mul(D("60")).value()).value());

  // Life 36 months without ownership: rows 1-36 depreciate, row 36 takes the rest.
  LeaseInput shorter = with_term_months(standard_lease(), 60);
  shorter.contract.useful_life_months = 36;
  const auto short_lease = compile(shorter);
  ASSERT_TRUE(short_lease.ok());
  const auto& rows = short_lease->result.amortization;
  // Index 35 is row 36. An even share is 1,248.75, and 35 of them leave 1,248.79 for this row, so
  // the rounding difference of 0.04 ends up here.
  EXPECT_GT(rows[35].rou_depreciation, D("0"));
  EXPECT_EQ(rows[35].rou_carrying_amount, D("0"));
  for (std::size_t i = 36; i < 60; ++i) EXPECT_EQ(rows[i].rou_depreciation, D("0")) << i;
  Decimal total;
  for (const AmortizationRow& row : rows) total = total.add(row.rou_depreciation).value();
  // The rows must add up to the asset to the cent, so no rounding difference is lost.
  EXPECT_EQ(total, short_lease->result.initial_rou_asset);
}

TEST(Measurement, TinyAssetNeverDepreciatesPastZero) {
  // 0.07 over 12 rows rounds to 0.01 a row; the asset is used up by row 7 and the
  // later rows depreciate nothing instead of running past it.
  LeaseInput input = standard_lease();
  input.financial.payment_schedule = CustomSchedule{{{1, D("0.07"), std::nullopt}}};
  // At a zero rate nothing is discounted, so the single payment of 0.07 gives an asset of exactly
  // 0.07.
  input.financial.borrowing_rate_percent = 0;
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.initial_rou_asset, D("0.07"));
  Decimal total;
  for (const AmortizationRow& row : lease->result.amortization) {
    // Twelve rows of 0.01 would take 0.12 and leave the asset at -0.05. The sign is checked on
    // each row, since the total alone would not show a dip that is later reversed.
    EXPECT_FALSE(row.rou_carrying_amount.is_negative());
    total = total.add(row.rou_depreciation).value();
  }
  EXPECT_EQ(total, D("0.07"));
}

}  // namespace
}  // namespace leasedesk
