// Schedules an auditor can recompute: every row but the final one charges interest =
// opening x rate rounded half to even, checked against figures worked in exact
// rationals; very long leases, whose rounding drift would swamp their last rows,
// keep every row within R10.00 of that.

#include "engine/compile_lease.h"
#include "exact_schedule.h"
#include "lease_fixture.h"
#include "modification_fixture.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

using exact::Rational;

// A 36-month vehicle lease from 2024-03-01 at 11.5%, year-end February.
LeaseInput vehicle_lease(const char* payment, PaymentTiming timing) {
  LeaseInput input = standard_lease();
  input.contract.start_date = "2024-03-01";
  input.contract.contract_end_date = "2027-02-28";
  input.contract.asset_value = 420000.0;
  input.financial.borrowing_rate_percent = 11.5;
  input.financial.payment_amount = D(payment);
  input.financial.payment_frequency = timing;
  return input;
}

// The payment of each row of a level lease: n in arrears; in advance the one at
// commencement is the asset's and row p pays the one due at the start of p + 1, so the
// last row pays nothing.
std::vector<Rational> level_row_payments(const char* payment, std::size_t n, bool advance) {
  std::vector<Rational> payments(n, exact::rational(payment));
  if (advance) payments.back() = 0;
  return payments;
}

// The exact rows of a level lease measured at its present value, rounded.
std::vector<exact::Row> exact_level_rows(const char* payment, std::size_t n, bool advance, const Rational& rate) {
  const std::vector<Rational> payments = level_row_payments(payment, n, advance);
  return exact::literal_rows(exact::cents(exact::present_value(payments, rate)), payments, rate);
}

void expect_rows_match(const std::vector<AmortizationRow>& rows, const std::vector<exact::Row>& expected,
                       std::size_t from, const std::string& why) {
  ASSERT_EQ(rows.size(), expected.size()) << why;
  for (std::size_t i = from; i < rows.size(); ++i) {
    const std::string at = why + ", row " + std::to_string(i + 1);
    EXPECT_EQ(rows[i].opening_balance, exact::decimal(expected[i].opening)) << at;
    EXPECT_EQ(rows[i].interest_expense, exact::decimal(expected[i].interest)) << at;
    EXPECT_EQ(rows[i].capital_repayment, exact::decimal(expected[i].capital)) << at;
    EXPECT_EQ(rows[i].closing_balance, exact::decimal(expected[i].closing)) << at;
  }
}

TEST(ScheduleRounding, VehicleLeasesTieOutRowByRow) {
  // Figures an auditor gets with a calculator: row 13 of the lease in arrears opens at
  // 274,336.34 and 274,336.34 x 11.5% / 12 = 2,629.0566.
  struct Case {
    const char* why;
    PaymentTiming timing;
    std::uint32_t period;
    const char* opening;
    const char* interest;
    const char* closing;
  };
  const std::vector<Case> cases = {
      {"arrears, a year in", PaymentTiming::kArrears, 13, "274336.34", "2629.06", "264115.40"},
      {"arrears, last row", PaymentTiming::kArrears, 36, "12728.05", "121.95", "0"},
      {"advance, a year in", PaymentTiming::kAdvance, 12, "274336.33", "2629.06", "264115.39"},
      {"advance, final liability-bearing row", PaymentTiming::kAdvance, 35, "12728.04", "121.96", "0"},
  };
  const Rational rate = Rational(115, 12000);
  for (const Case& c : cases) {
    const bool advance = c.timing == PaymentTiming::kAdvance;
    const std::vector<exact::Row> expected = exact_level_rows("12850.00", 36, advance, rate);
    // The table's figures are the exact reckoning's.
    const exact::Row& worked = expected[c.period - 1];
    EXPECT_EQ(exact::decimal(worked.opening), D(c.opening)) << c.why;
    EXPECT_EQ(exact::decimal(worked.interest), D(c.interest)) << c.why;
    EXPECT_EQ(exact::decimal(worked.closing), D(c.closing)) << c.why;

    const CompiledLease lease = compile_ok(vehicle_lease("12850.00", c.timing));
    const AmortizationRow& row = lease.result.amortization[c.period - 1];
    EXPECT_EQ(row.opening_balance, D(c.opening)) << c.why;
    EXPECT_EQ(row.interest_expense, D(c.interest)) << c.why;
    EXPECT_EQ(row.closing_balance, D(c.closing)) << c.why;
    expect_rows_match(lease.result.amortization, expected, 0, c.why);
  }
}

TEST(ScheduleRounding, VehicleLeasesSplitAtTheFirstYearEnd) {
  // At 2025-02-28 twelve periods have ended. In arrears the liability is row 12's
  // closing balance; in advance the payment due on 2025-03-01 is still owed. The
  // current part is what the liability falls by over the next year.
  struct Case {
    PaymentTiming timing;
    const char* total;
    const char* current;
    const char* non_current;
  };
  const std::vector<Case> cases = {
      {PaymentTiming::kArrears, "274336.34", "129327.08", "145009.26"},
      {PaymentTiming::kAdvance, "276965.39", "130566.47", "146398.92"},
  };
  const Rational rate = Rational(115, 12000);
  for (const Case& c : cases) {
    const bool advance = c.timing == PaymentTiming::kAdvance;
    const std::string why = advance ? "advance" : "arrears";
    const std::vector<exact::Row> rows = exact_level_rows("12850.00", 36, advance, rate);
    const Rational owed = advance ? exact::rational("12850.00") : Rational(0);
    const Rational now = rows[11].closing + owed;
    const Rational year_later = rows[23].closing + owed;
    EXPECT_EQ(exact::decimal(now), D(c.total)) << why;
    EXPECT_EQ(exact::decimal(now - year_later), D(c.current)) << why;
    EXPECT_EQ(exact::decimal(year_later), D(c.non_current)) << why;

    const CompiledLease lease = compile_ok(vehicle_lease("12850.00", c.timing));
    const LiabilitySplit& split = lease.result.disclosure_detail->liability_split;
    EXPECT_EQ(lease.result.disclosure_detail->reporting_date, "2025-02-28") << why;
    EXPECT_EQ(split.total, D(c.total)) << why;
    EXPECT_EQ(split.current, D(c.current)) << why;
    EXPECT_EQ(split.non_current, D(c.non_current)) << why;
  }
}

TEST(ScheduleRounding, RemeasurementOpensAtThePresentValueRounded) {
  // 9,800.00 in advance; from period 13 the rate floats to 10.75% with a payment of
  // 9,729.89. Rows 13 to 35 pay it (row 36 pays nothing in advance): the exact value
  // of those 23 payments is 201,426.5295..., so row 13 opens at 201,426.53, and the
  // adjustment is what that adds to row 12's closing balance.
  const Rational old_rate = Rational(115, 12000);
  const Rational new_rate = Rational(1075, 120000);
  const std::vector<exact::Row> before = exact_level_rows("9800.00", 36, true, old_rate);
  std::vector<Rational> payments(24, exact::rational("9729.89"));
  payments.back() = 0;
  const Rational value = exact::present_value(payments, new_rate);
  EXPECT_GT(value, exact::rational("201426.5295"));
  EXPECT_LT(value, exact::rational("201426.5296"));
  const std::vector<exact::Row> after = exact::literal_rows(exact::cents(value), payments, new_rate);
  EXPECT_EQ(exact::decimal(before[11].closing), D("201426.51"));

  const LeaseInput input = with_modifications(
      vehicle_lease("9800.00", PaymentTiming::kAdvance),
      {modification(LeaseModificationType::kFloatingRateChange, 13, "9729.89", 10.75)});
  const CompiledLease lease = compile_ok(input);
  const auto& rows = lease.result.amortization;
  ASSERT_EQ(rows.size(), 36u);
  EXPECT_EQ(rows[12].opening_balance, D("201426.53"));
  ASSERT_TRUE(rows[12].remeasurement_adjustment.has_value());
  EXPECT_EQ(rows[12].remeasurement_adjustment->to_string(), "0.02");
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(rows[i].interest_expense, exact::decimal(before[i].interest)) << "row " << i + 1;
    EXPECT_EQ(rows[i].closing_balance, exact::decimal(before[i].closing)) << "row " << i + 1;
  }
  for (std::size_t i = 12; i < 36; ++i) {
    const exact::Row& row = after[i - 12];
    EXPECT_EQ(rows[i].opening_balance, exact::decimal(row.opening)) << "row " << i + 1;
    EXPECT_EQ(rows[i].interest_expense, exact::decimal(row.interest)) << "row " << i + 1;
    EXPECT_EQ(rows[i].closing_balance, exact::decimal(row.closing)) << "row " << i + 1;
  }
  expect_sound_modified_schedule(lease.result, "floating rate change from period 13");
}

// Seeded ordinary leases: either timing, monthly, quarterly or annual, 1 to 20 years,
// 0% to 15%, level or escalating, some with a balloon, a guaranteed residual value or
// rent-free months.
class OrdinaryLeases {
 public:
  explicit OrdinaryLeases(std::uint64_t seed) : rng_(seed) {}

  LeaseInput next() {
    LeaseInput input = standard_lease();
    const int months = between(12, 240);
    input = with_term_months(input, months);
    FinancialTerms& f = input.financial;
    f.payment_frequency = chance(0.5) ? PaymentTiming::kAdvance : PaymentTiming::kArrears;
    const int interval = between(0, 2);
    f.payment_interval = interval == 0 ? PaymentInterval::kMonthly
                         : interval == 1 ? PaymentInterval::kQuarterly
                                         : PaymentInterval::kAnnually;
    const int per_period = interval == 0 ? 1 : interval == 1 ? 3 : 12;
    const int periods = (months + per_period - 1) / per_period;
    f.borrowing_rate_percent = chance(0.05) ? 0.0 : between(1, 1500) / 100.0;
    f.payment_amount = Decimal::from_parts(false, between(50'000, 5'000'000) * per_period, 2).value();
    const int kind = between(0, 2);
    if (kind == 1) {
      f.payment_schedule = FixedAnnualEscalation{between(0, 1000) / 100.0};
    } else if (kind == 2) {
      KnownIndexSchedule index;
      for (int year = 0; year < (months + 11) / 12; ++year) index.annual_increase_percents.push_back(between(0, 900) / 100.0);
      f.payment_schedule = index;
    }
    if (chance(0.2)) f.balloon_payment = Decimal::from_parts(false, between(0, 50'000'000), 2).value();
    if (chance(0.1)) f.guaranteed_residual = Decimal::from_parts(false, between(0, 10'000'000), 2).value();
    if (chance(0.2) && periods > 2) f.deferred_period_months = per_period * between(1, periods / 2);
    return input;
  }

 private:
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  std::mt19937_64 rng_;
};

// The last row that opens with a liability: it repays it and absorbs the rounding.
std::size_t final_liability_row(const std::vector<AmortizationRow>& rows) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].opening_balance.is_zero()) last = i;
  }
  return last;
}

// The longest and dearest ordinary leases: 20 years at 15%, monthly, either timing,
// level and escalating, one with a balloon.
std::vector<LeaseInput> extreme_ordinary_leases() {
  std::vector<LeaseInput> leases;
  for (PaymentTiming timing : {PaymentTiming::kArrears, PaymentTiming::kAdvance}) {
    LeaseInput input = with_term_months(standard_lease(), 240);
    input.financial.borrowing_rate_percent = 15.0;
    input.financial.payment_frequency = timing;
    input.financial.payment_amount = D("12850.00");
    leases.push_back(input);
    input.financial.payment_schedule = FixedAnnualEscalation{8.0};
    leases.push_back(input);
    input.financial.balloon_payment = D("250000.00");
    leases.push_back(input);
  }
  return leases;
}

TEST(ScheduleRounding, OrdinaryLeasesChargeOpeningTimesRateInEveryRow) {
  std::vector<LeaseInput> inputs = extreme_ordinary_leases();
  OrdinaryLeases generated(20240301);
  for (int n = 0; n < 150; ++n) inputs.push_back(generated.next());
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    const LeaseInput& input = inputs[n];
    const std::string why = "lease " + std::to_string(n) + " (" + input.contract.contract_end_date + ", " +
                            std::to_string(input.financial.borrowing_rate_percent) + "%)";
    const auto compiled = compile_lease_input(input, 2);
    ASSERT_TRUE(compiled.ok()) << why << ": " << compiled.error();
    const LeaseCalculationResult& result = compiled->result;
    expect_sound_schedule(result, why);
    const Rational rate = exact::rational(compiled->evidence.periodic_rate.value());
    const std::size_t final_row = final_liability_row(result.amortization);
    for (std::size_t i = 0; i < result.amortization.size(); ++i) {
      if (i == final_row) continue;
      const AmortizationRow& row = result.amortization[i];
      EXPECT_EQ(row.interest_expense, exact::decimal(exact::rational(row.opening_balance) * rate))
          << why << ", row " << i + 1;
    }
  }
}

TEST(ScheduleRounding, LongLeasesKeepEveryRowNearOpeningTimesRate) {
  // Over 99 years at 1% a month a rounding cent grows more than 130,000-fold: the
  // literal last row of 12,850.00 a month would book 991.35 of interest where its
  // opening x rate gives 118.59.
  const Rational monthly = Rational(1, 100);
  const std::vector<exact::Row> literal = exact_level_rows("12850.00", 1188, false, monthly);
  EXPECT_EQ(exact::decimal(literal.back().interest), D("991.35"));
  EXPECT_EQ(exact::decimal(literal.back().opening * monthly), D("118.59"));

  struct Case {
    int years;
    double percent;
  };
  const std::vector<Case> cases = {{50, 11.5}, {50, 12.0}, {99, 11.5}, {99, 12.0}};
  for (const Case& c : cases) {
    for (PaymentTiming timing : {PaymentTiming::kArrears, PaymentTiming::kAdvance}) {
      const std::string why = std::to_string(c.years) + " years at " + std::to_string(c.percent) + "%" +
                              (timing == PaymentTiming::kAdvance ? " in advance" : " in arrears");
      LeaseInput input = with_term_months(standard_lease(), c.years * 12);
      input.financial.payment_amount = D("12850.00");
      input.financial.borrowing_rate_percent = c.percent;
      input.financial.payment_frequency = timing;
      const CompiledLease lease = compile_ok(input);
      const auto& rows = lease.result.amortization;
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.years * 12)) << why;
      expect_sound_schedule(lease.result, why);
      const Rational rate = exact::rational(lease.evidence.periodic_rate.value());
      Rational widest = 0;
      for (const AmortizationRow& row : rows) {
        const Rational gap = exact::rational(row.interest_expense) - exact::cents(exact::rational(row.opening_balance) * rate);
        widest = std::max(widest, gap < 0 ? Rational(-gap) : gap);
      }
      EXPECT_LE(widest, Rational(10)) << why << ": " << exact::decimal(widest).to_string();
    }
  }
}

}  // namespace
}  // namespace leasedesk
