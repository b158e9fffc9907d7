// Leases taken on in mid-life: the checks, the take-on row, and the level payments
// that carry the imported liability to the end.

#include "engine/compile_lease.h"
#include "engine/discount_rates.h"
#include "lease_fixture.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

LeaseInput migrated(LeaseInput input, const char* date, const char* liability, const char* rou) {
  input.migration = LeaseMigration{date, D(liability), D(rou)};
  return input;
}

// The take-on row's liability and every later row's liability and interest behave: the
// schedule closes, no row shows negative interest, and after the take-on each
// regular payment appears exactly once.
void expect_sound_take_on(const LeaseCalculationResult& result, std::uint32_t take_on_period, const std::string& why) {
  const auto& rows = result.amortization;
  ASSERT_GE(rows.size(), take_on_period) << why;
  for (std::size_t i = take_on_period - 1; i < rows.size(); ++i) {
    const AmortizationRow& row = rows[i];
    EXPECT_FALSE(row.interest_expense.is_negative()) << why << " row " << row.period;
    EXPECT_EQ(row.interest_expense.add(row.capital_repayment).value(), row.payment) << why << " row " << row.period;
    if (i + 1 < rows.size()) {
      EXPECT_EQ(row.closing_balance, rows[i + 1].opening_balance) << why;
    }
  }
  EXPECT_EQ(rows.back().closing_balance, D("0")) << why;
  EXPECT_EQ(rows.back().rou_carrying_amount, D("0")) << why;
}

TEST(Migration, TakeOnInPeriodSevenOfTwentyFour) {
  const LeaseInput plain = with_term_months(standard_lease(), 24);
  const LeaseInput input = migrated(plain, "2024-07-15", "10000.00", "9000.00");
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto reference = compile(plain);
  ASSERT_TRUE(reference.ok());
  const auto& rows = lease->result.amortization;
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(lease->result.initial_lease_liability, D("10000.00"));
  EXPECT_EQ(lease->result.initial_rou_asset, D("9000.00"));
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[i].opening_balance, reference->result.amortization[i].opening_balance) << i;
    EXPECT_EQ(rows[i].interest_expense, reference->result.amortization[i].interest_expense) << i;
    EXPECT_FALSE(rows[i].modification_note.has_value()) << i;
  }
  const AmortizationRow& take_on = rows[6];
  EXPECT_EQ(take_on.opening_balance, D("10000.00"));
  EXPECT_EQ(take_on.modification_note, "Historical import — liability 10000.00, ROU 9000.00 at 2024-07-15");
  EXPECT_EQ(take_on.payment, level_payment_for_balance(D("10000.00"), 12.0, 18, 12, false).value());
  EXPECT_EQ(take_on.rou_depreciation, D("500.00"));  // 9000 over 18 periods
  expect_sound_take_on(lease->result, 7, "period 7 of 24");
}

TEST(Migration, Refusals) {
  struct Case {
    const char* why;
    const char* date;
    const char* liability;
    const char* rou;
    const char* sentence;
  };
  const std::vector<Case> cases = {
      {"before the start, even with a zero liability", "2023-12-31", "0", "10", 
       "Import date must be on or after the lease start date."},
      {"after the contract end", "2025-01-01", "100", "10", "Import date must be on or before the contract end date."},
      {"zero liability", "2024-05-01", "0", "10", "Liability at import must be greater than zero."},
      {"negative ROU", "2024-05-01", "100", "-0.01", "ROU asset at import cannot be negative."},
      {"unreadable import date", "2024-02-30", "100", "10", "Invalid date '2024-02-30'. Use YYYY-MM-DD."},
      {"sub-cent liability", "2024-05-01", "100.001", "10",
       "Liability at import must be entered in whole cents; received 100.001."},
  };
  for (const Case& c : cases) {
    const auto lease = compile(migrated(standard_lease(), c.date, c.liability, c.rou));
    ASSERT_FALSE(lease.ok()) << c.why;
    EXPECT_EQ(lease.error(), c.sentence) << c.why;
  }
  LeaseInput with_life = migrated(with_term_months(standard_lease(), 24), "2024-05-01", "100", "10");
  with_life.contract.useful_life_months = 12;
  EXPECT_EQ(compile(with_life).error(),
            "A useful-life depreciation horizon that differs from the lease term cannot yet be combined with lease "
            "modifications or migration balances. Remove the modifications/migration or the useful-life input.");
}

TEST(Migration, ImportOnTheContractEndDateIsTakenOnInTheLastPeriod) {
  // The contract end date is the last day of period 24, which by the date rule opens
  // period 25: the balances are taken on in row 24 instead of being skipped while the
  // result reports them.
  for (bool advance : {false, true}) {
    LeaseInput input = migrated(with_term_months(standard_lease(), 24), "2025-12-31", "990.10", "450.00");
    if (advance) input = in_advance(input);
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << lease.error();
    const AmortizationRow& last = lease->result.amortization.back();
    EXPECT_EQ(last.period, 24u);
    EXPECT_EQ(last.opening_balance, D("990.10")) << advance;
    EXPECT_EQ(last.modification_note, "Historical import — liability 990.10, ROU 450.00 at 2025-12-31");
    EXPECT_EQ(last.rou_depreciation, D("450.00"));
    EXPECT_EQ(lease->result.initial_lease_liability, D("990.10"));
    expect_sound_take_on(lease->result, 24, advance ? "end date, advance" : "end date, arrears");
  }
  // An end date after the last whole period's end: the import date lies in a period
  // beyond the schedule, and is still taken on in its last row.
  LeaseInput partial = standard_lease();
  partial.contract.start_date = "2024-01-15";
  partial.contract.contract_end_date = "2025-01-20";  // 12 months; period 12 ends 2025-01-14
  partial = migrated(partial, "2025-01-17", "990.10", "100");
  const auto lease = compile(partial);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization.size(), 12u);
  EXPECT_TRUE(lease->result.amortization.back().modification_note.has_value());
}

TEST(Migration, LateImportIntoAHundredYearLease) {
  // Period 721 lies beyond the usual 600-period search, but within the contract.
  const LeaseInput input = migrated(with_term_months(standard_lease(), 1200), "2084-01-15", "80000.00", "20000");
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization[720].opening_balance, D("80000.00"));
  EXPECT_TRUE(lease->result.amortization[720].modification_note.has_value());
  expect_sound_take_on(lease->result, 721, "import in year 61");
}

TEST(Migration, InAdvanceEachPaymentIsBookedOnce) {
  // Taken on at the start of period 7 of 24 with 17 advance payments of 1100.00 still
  // due (the one at the start of period 7 is already behind the balance). The level
  // payment is 1100.00, rows 7-23 pay it, and row 24 carries no payment: it must not
  // pay a further 1100.00 against a spent liability and book it as interest.
  const Decimal rate = D("0.01");
  const Decimal liability = annuity_present_value(D("1100"), rate, 18, true).value().round_cents();
  const LeaseInput input =
      in_advance(migrated(with_term_months(standard_lease(), 24), "2024-07-15", liability.to_string().c_str(), "9000"));
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  ASSERT_EQ(rows.size(), 24u);
  for (std::size_t i = 6; i < 23; ++i) EXPECT_EQ(rows[i].payment, D("1100.00")) << "row " << i + 1;
  EXPECT_EQ(rows[23].payment, D("0"));
  EXPECT_EQ(rows[23].period_label, "Period 24 — depreciation only");
  EXPECT_EQ(rows[22].interest_expense, D("10.89"));  // one period on the last 1100.00
  expect_sound_take_on(lease->result, 7, "advance take-on");
}

TEST(Migration, LastPeriodTakeOnInAdvanceSettlesInThatRow) {
  const LeaseInput input = in_advance(migrated(standard_lease(), "2024-12-10", "500.00", "40"));
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const AmortizationRow& last = lease->result.amortization.back();
  EXPECT_EQ(last.opening_balance, D("500.00"));
  EXPECT_EQ(last.payment, D("500.00"));
  EXPECT_EQ(last.interest_expense, D("0.00"));
  expect_sound_take_on(lease->result, 12, "last-period take-on");
}

TEST(Migration, BalloonIsNotCarriedByTheLevelPayments) {
  // 18 payments of 1000.00 and a balloon of 5000.00 still due: the level payment stays
  // 1000.00 and the last row's interest is one period's interest on the last payment
  // and the balloon, not the balloon itself.
  for (bool advance : {false, true}) {
    const Decimal rate = D("0.01");
    const Decimal liability = annuity_present_value(D("1000"), rate, 18, advance)
                                  .value()
                                  .add(terminal_present_value(D("5000"), rate, 18).value())
                                  .value()
                                  .round_cents();
    LeaseInput input =
        migrated(with_term_months(standard_lease(), 24), "2024-07-15", liability.to_string().c_str(), "9000");
    input.financial.balloon_payment = D("5000");
    if (advance) input = in_advance(input);
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << lease.error();
    const auto& rows = lease->result.amortization;
    EXPECT_EQ(rows[6].payment, D("1000.00")) << advance;
    EXPECT_EQ(rows.back().payment, advance ? D("5000") : D("6000.00")) << advance;
    EXPECT_LT(rows.back().interest_expense, D("60")) << advance;
    expect_sound_take_on(lease->result, 7, advance ? "balloon, advance" : "balloon, arrears");
  }
}

TEST(Migration, ImplicitRateLeaseLevelPaymentMatchesTheRowRate) {
  // The rows after the take-on charge the implicit rate (about 1% a month), not the 6%
  // borrowing rate: a level payment worked out at 6% would leave most of the liability
  // for the last row.
  LeaseInput input = with_term_months(standard_lease(), 24);
  input.financial.rate_source = RateSource::kImplicitCalculated;
  input.financial.cash_price_of_asset = D("21243.39");
  input.financial.borrowing_rate_percent = 6.0;
  input = migrated(input, "2024-07-15", "16398.27", "12000");
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization[6].payment, D("1000.00"));
  expect_sound_take_on(lease->result, 7, "implicit rate take-on");
}

}  // namespace
}  // namespace leasedesk
