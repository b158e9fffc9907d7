// The first reporting date, the schedule read at a date, the maturity bands and the
// disclosure detail built from them.

#include "engine/compile_lease.h"
#include "engine/disclosure.h"
#include "engine/maturity.h"
#include "engine/schedule_at_date.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// Checks how a lease is dated and split for disclosure, first through small hand-made schedules
// and then through complete calculations. The start date and the year-end month give a reporting
// date; the periods ended by then give the balances, and later payments are sorted into maturity
// bands. The later tests join these steps through build_disclosure_detail and compile_lease_input,
// including leases taken on from imported balances. Most edge cases sit on a single day, because a
// period counts as ended on its last day.
CalendarDate day(const char* text) { return parse_iso_date(text).value(); }

// The result is the first end of the chosen month on or after the start. From 2024-03-15 a
// February year-end has already passed, so the answer moves to 2025-02-28, while a March year-end
// is still ahead in the same year.
TEST(Disclosure, FirstReportingDate) {
  struct Case {
    const char* start;
    std::uint32_t month;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"2024-03-15", 2, "2025-02-28"},
      {"2024-02-29", 2, "2024-02-29"},  // the start is itself the last day of the year-end month
      {"2023-03-01", 2, "2024-02-29"},  // a leap year-end
      {"2024-03-01", 12, "2024-12-31"},
      {"2024-03-31", 3, "2024-03-31"},
      {"2024-03-30", 3, "2024-03-31"},
      // Every year-end month from one start date.
      {"2024-03-15", 1, "2025-01-31"},
      {"2024-03-15", 3, "2024-03-31"},
      {"2024-03-15", 4, "2024-04-30"},
      {"2024-03-15", 5, "2024-05-31"},
      {"2024-03-15", 6, "2024-06-30"},
      {"2024-03-15", 7, "2024-07-31"},
      {"2024-03-15", 8, "2024-08-31"},
      {"2024-03-15", 9, "2024-09-30"},
      {"2024-03-15", 10, "2024-10-31"},
      {"2024-03-15", 11, "2024-11-30"},
      {"2024-03-15", 12, "2024-12-31"},
  };
  for (const Case& c : cases) {
    const auto date = first_reporting_date(day(c.start), c.month);
    ASSERT_TRUE(date.ok()) << c.start << " " << c.month;
    EXPECT_EQ(format_iso_date(*date), c.expected) << c.start << " " << c.month;
  }
  // 0 and 13 are the nearest values outside the range; both must return an error instead of
  // wrapping to a neighbouring month.
  for (std::uint32_t month : {0u, 13u}) {
    EXPECT_EQ(first_reporting_date(day("2024-03-15"), month).error(),
              "Financial year-end month must be between 1 and 12.");
  }
}

// Interest is derived as payment less capital, so those two can't disagree with it: 1000.00 -
// 970.00 = 30.00. Opening and closing balances are taken as given and not checked, which lets the
// band tests pass zeros.
AmortizationRow row(std::uint32_t period, const char* opening, const char* payment, const char* capital,
                    const char* closing) {
  AmortizationRow r;
  r.period = period;
  r.period_label = "Period " + std::to_string(period);
  r.opening_balance = D(opening);
  r.payment = D(payment);
  r.capital_repayment = D(capital);
  r.interest_expense = r.payment.sub(r.capital_repayment).value();
  r.closing_balance = D(closing);
  return r;
}

TEST(Disclosure, ScheduleAtADate) {
  // Monthly from 2024-01-15: period 1 ends 2024-02-14, period 2 on 2024-03-14.
  const std::vector<AmortizationRow> rows = {
      row(1, "3000.00", "1000.00", "970.00", "2030.00"),
      row(2, "2030.00", "1000.00", "979.70", "1050.30"),
      row(3, "1050.30", "1060.80", "1050.30", "0.00"),
  };
  const CalendarDate start = day("2024-01-15");
  struct Case {
    const char* date;
    bool any;
    // A zero-based row index, so 0 means that period 1 has ended. It has a meaning only when `any`
    // is true.
    std::size_t last;
    const char* arrears;
    // In advance, a row's payment falls due the day after its period ends. On 2024-03-14 the
    // balance is therefore 1050.30 plus the 1000.00 of row 2, not the 1060.80 of row 3; before any
    // period has ended, both timings give the first opening balance.
    const char* advance;
  };
  const std::vector<Case> cases = {
      {"2024-02-13", false, 0, "3000.00", "3000.00"},
      // On the period's last day the advance payment falls due tomorrow.
      {"2024-02-14", true, 0, "2030.00", "3030.00"},
      {"2024-02-15", true, 0, "2030.00", "2030.00"},
      {"2024-03-14", true, 1, "1050.30", "2050.30"},
      {"2030-01-01", true, 2, "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    const ElapsedPeriods elapsed = periods_elapsed(rows, start, day(c.date), 1);
    EXPECT_EQ(elapsed.any, c.any) << c.date;
    // With no period ended the table's 0 is a filler, so it isn't compared.
    if (c.any) {
      EXPECT_EQ(elapsed.last, c.last) << c.date;
    }
    EXPECT_EQ(balance_at_date(rows, start, day(c.date), 1, false).value(), D(c.arrears)) << c.date;
    EXPECT_EQ(balance_at_date(rows, start, day(c.date), 1, true).value(), D(c.advance)) << c.date;
  }
  // An empty schedule owes nothing and is not an error here.
  EXPECT_EQ(balance_at_date({}, start, start, 1, false).value(), D("0"));
  // Periods ending after the date and within a year of it.
  EXPECT_EQ(principal_due_within_year(rows, start, day("2024-02-14"), 1).value(), D("2030.00"));
  // The year's last day is included: period 1 ends on 2024-02-14, exactly one year on, and its
  // 970.00 counts. Starting a day earlier leaves it out. From 2024-02-14 itself, periods 2 and 3
  // give 979.70 + 1050.30 = 2030.00.
  EXPECT_EQ(principal_due_within_year(rows, start, day("2023-02-14"), 1).value(), D("970.00"));
  EXPECT_EQ(principal_due_within_year(rows, start, day("2023-02-13"), 1).value(), D("0"));
}

// The band of one payment of 100.00 in `period` from `start`, reported at 2024-12-31.
std::vector<MaturityBucket> one_payment(const char* start, std::uint32_t period, std::uint32_t months, bool advance,
                                        bool three) {
  // The payment is dated from the row's period number, not its place in the list, so one row can
  // stand for period 102 without the 101 before it.
  const std::vector<AmortizationRow> rows = {row(period, "0", "100.00", "0", "0")};
  return maturity_analysis(rows, day(start), day("2024-12-31"), months, three, advance).value();
}

// Joins the labels of all bands with an amount, so a payment that landed in two bands would read
// as "A+B" and fail the comparison. "none" means that the payment was already settled at the
// reporting date.
std::string band_of(const std::vector<MaturityBucket>& buckets) {
  std::string band;
  for (const MaturityBucket& bucket : buckets) {
    if (!bucket.lease_liability.is_zero()) band += (band.empty() ? "" : "+") + bucket.label;
  }
  return band.empty() ? "none" : band;
}

TEST(Disclosure, MaturityBands) {
  struct Case {
    const char* why;
    const char* start;
    std::uint32_t period;
    // Length of one period in months: 1 for monthly rows, 12 for yearly ones. Six yearly periods
    // from 2024-01-01 end on 2029-12-31, exactly five years after the reporting date; the same
    // payment in advance falls a day later and leaves the Year 5 band.
    std::uint32_t months;
    bool advance;
    const char* six;
    const char* three;
  };
  const std::vector<Case> cases = {
      {"paid on the reporting date: already settled", "2024-01-01", 12, 1, false, "none", "none"},
      {"the day after", "2024-01-01", 12, 1, true, "Within one year", "Within one year"},
      {"exactly one year after", "2024-01-01", 24, 1, false, "Within one year", "Within one year"},
      {"one day later", "2024-01-02", 24, 1, false, "Year 2", "One to five years"},
      {"exactly two years after", "2024-01-01", 36, 1, false, "Year 2", "One to five years"},
      {"in year 3", "2024-01-01", 37, 1, false, "Year 3", "One to five years"},
      {"exactly five years after", "2024-01-01", 6, 12, false, "Year 5", "One to five years"},
      {"a day after five years", "2024-01-01", 6, 12, true, "Beyond five years", "Beyond five years"},
      {"more than 100 years after", "2024-01-01", 102, 12, false, "Beyond five years", "Beyond five years"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(band_of(one_payment(c.start, c.period, c.months, c.advance, false)), c.six) << c.why;
    EXPECT_EQ(band_of(one_payment(c.start, c.period, c.months, c.advance, true)), c.three) << c.why;
  }
}

TEST(Disclosure, MaturityListsEveryBand) {
  std::vector<AmortizationRow> rows;
  // The half cent shows when rounding happens. Periods 7 to 18 sum to 12 x 1000.005 = 12000.06;
  // rounding each payment first would give 12000.00 or 12000.12.
  for (std::uint32_t p = 1; p <= 24; ++p) rows.push_back(row(p, "0", "1000.005", "0", "0"));
  // Period 21 falls in the second year, so counting this amount would turn 6000.03 into 6050.03.
  rows[20].contingent_rent = D("50.00");  // contingent rent is not a scheduled payment
  const auto six = maturity_analysis(rows, day("2024-01-01"), day("2024-06-30"), 1, false, false).value();
  // Bands without payments stay in the list with zero, so a reader of the result finds the same
  // bands in the same order for a short lease.
  const std::vector<MaturityBucket> expected = {
      {"Within one year", D("12000.06")}, {"Year 2", D("6000.03")}, {"Year 3", D("0")},
      {"Year 4", D("0")},                 {"Year 5", D("0")},       {"Beyond five years", D("0")},
  };
  EXPECT_EQ(six, expected);
  const auto three = maturity_analysis(rows, day("2024-01-01"), day("2024-06-30"), 1, true, false).value();
  EXPECT_EQ(three, (std::vector<MaturityBucket>{{"Within one year", D("12000.06")},
                                                {"One to five years", D("6000.03")},
                                                {"Beyond five years", D("0")}}));
}

TEST(Disclosure, DetailOfACalculatedLease) {
  // 36 monthly payments of 1000.00 in arrears at 12% from 2024-01-01; year-end
  // February: two periods have ended at 2024-02-29.
  LeaseInput input = with_term_months(standard_lease(), 36);
  const auto lease = compile_lease_input(input, 2);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  const auto detail = build_disclosure_detail(input, rows, false, 2, lease->result.initial_rou_asset);
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_EQ(detail->reporting_date, "2024-02-29");
  // Nothing is held before commencement; the whole initial asset enters as an addition.
  EXPECT_EQ(detail->rou_movement.at_commencement, D("0"));
  EXPECT_EQ(detail->rou_movement.additions, lease->result.initial_rou_asset);
  EXPECT_EQ(detail->rou_movement.depreciation, rows[0].rou_depreciation.add(rows[1].rou_depreciation).value());
  EXPECT_EQ(detail->rou_movement.at_reporting_date, rows[1].rou_carrying_amount);
  EXPECT_EQ(detail->liability_split.total, rows[1].closing_balance);
  Decimal next_year;
  // Indexes 2 to 13 are periods 3 to 14, the twelve that end within a year of the reporting date.
  // The current part sums their capital, not their payments, since interest still to accrue is not
  // yet a liability.
  for (std::size_t i = 2; i < 14; ++i) next_year = next_year.add(rows[i].capital_repayment).value();
  EXPECT_EQ(detail->liability_split.current, next_year);
  // The two parts must add up to the total exactly, without a rounding difference.
  EXPECT_EQ(detail->liability_split.current.add(detail->liability_split.non_current).value(),
            detail->liability_split.total);
  // Periods 3-14 within a year, 15-26 in year 2, 27-36 in year 3.
  EXPECT_EQ(detail->maturity_analysis.at(0).lease_liability, D("12000.00"));
  EXPECT_EQ(detail->maturity_analysis.at(1).lease_liability, D("12000.00"));
  EXPECT_EQ(detail->maturity_analysis.at(2).lease_liability, D("10000.00"));
  EXPECT_EQ(result_maturity_analysis(*detail), detail->maturity_analysis);
  // The full calculation must store the same detail as the direct call, so the two routes can't
  // drift apart.
  EXPECT_EQ(lease->result.disclosure_detail, *detail);
  EXPECT_EQ(lease->result.maturity_analysis, detail->maturity_analysis);
}

TEST(Disclosure, DetailBeforeTheFirstPeriodEnds) {
  LeaseInput input = standard_lease();
  // Period 1 runs to 2025-01-14, past the December year-end, so no row has ended and the
  // commencement amounts are disclosed. The last period ends on 2025-12-14, within a year of the
  // reporting date, which makes the whole liability current.
  input.contract.start_date = "2024-12-15";
  input.contract.contract_end_date = "2025-12-14";
  const auto lease = compile_lease_input(input, 12);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const LeaseDisclosureDetail& detail = *lease->result.disclosure_detail;
  EXPECT_EQ(detail.reporting_date, "2024-12-31");
  EXPECT_EQ(detail.liability_split.total, lease->result.initial_lease_liability);
  EXPECT_EQ(detail.liability_split.current, lease->result.initial_lease_liability);
  EXPECT_EQ(detail.liability_split.non_current, D("0"));
  EXPECT_EQ(detail.rou_movement.depreciation, D("0"));
  EXPECT_EQ(detail.rou_movement.at_reporting_date, lease->result.initial_rou_asset);
  EXPECT_NE(lease->result.disclosure_note.find(
                " Because this reporting date falls before period 1 is complete, the inception-balance convention "
                "applies:"),
            std::string::npos);
}

// The reporting date is sought from the import, not from the contract's start: the first case
// starts in January 2024 with a February year-end, yet reports at 2025-02-28. In the second case,
// period 7 runs from 2024-07-15 to 2024-08-14, so the July year-end comes before it ends.
TEST(Disclosure, ImportedBalancesAreDisclosedFromTheImport) {
  struct Case {
    const char* why;
    const char* start;
    const char* end;
    const char* import_date;
    std::uint32_t year_end_month;
    const char* reporting_date;
    std::uint32_t last_ended;  // 0: no period after the take-on has ended
  };
  const std::vector<Case> cases = {
      {"a year-end after eight periods from the take-on", "2024-01-01", "2025-12-31", "2024-07-15", 2, "2025-02-28", 14},
      {"a year-end before the take-on's period ends", "2024-01-15", "2026-01-14", "2024-07-20", 7, "2024-07-31", 0},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    input.contract.start_date = c.start;
    input.contract.contract_end_date = c.end;
    // The imported liability and right-of-use asset replace the commencement amounts, so 12500.00
    // becomes the addition in the movement.
    input.migration = LeaseMigration{c.import_date, D("14000.00"), D("12500.00")};
    const auto lease = compile_lease_input(input, c.year_end_month);
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    const LeaseCalculationResult& result = lease->result;
    const LeaseDisclosureDetail& detail = *result.disclosure_detail;
    EXPECT_EQ(detail.reporting_date, c.reporting_date) << c.why;
    EXPECT_EQ(detail.rou_movement.additions, D("12500.00")) << c.why;
    const bool inception = result.disclosure_note.find("inception-balance convention") != std::string::npos;
    if (c.last_ended == 0) {
      EXPECT_EQ(detail.liability_split.total, D("14000.00")) << c.why;
      EXPECT_EQ(detail.rou_movement.depreciation, D("0")) << c.why;
      EXPECT_EQ(detail.rou_movement.at_reporting_date, D("12500.00")) << c.why;
      EXPECT_TRUE(inception) << c.why;
      // Skipping the rest is necessary: for 0, the index last_ended - 1 would wrap round to a huge
      // unsigned number and at() would throw.
      continue;
    }
    const AmortizationRow& last = result.amortization.at(c.last_ended - 1);
    Decimal depreciation;
    // Counting starts at period 7, which contains the import date in both cases. Depreciation of
    // earlier periods is already inside the imported amount and must not appear in the movement
    // again.
    for (std::uint32_t p = 7; p <= c.last_ended; ++p) {
      depreciation = depreciation.add(result.amortization[p - 1].rou_depreciation).value();
    }
    EXPECT_EQ(detail.liability_split.total, last.closing_balance) << c.why;
    EXPECT_EQ(detail.rou_movement.depreciation, depreciation) << c.why;
    EXPECT_EQ(detail.rou_movement.at_reporting_date, last.rou_carrying_amount) << c.why;
    EXPECT_FALSE(inception) << c.why;
  }
}

// The current part is the capital due within a year, held between zero and the balance, and the
// non-current part is what remains. Repayments of 150.00 against 100.00 give 100.00 and 0.00; a
// repayment of -10.10 against 1010.00 gives 0 and 1010.00.
TEST(Disclosure, CurrentPartStaysWithinTheBalance) {
  const LeaseInput input = standard_lease();  // monthly in arrears from 2024-01-01
  struct Case {
    const char* why;
    std::vector<AmortizationRow> rows;
    const char* total;
    const char* current;
    const char* non_current;
  };
  const std::vector<Case> cases = {
      {"capital repayments above the balance are cut to it",
       {row(1, "150.00", "0", "50.00", "100.00"), row(2, "100.00", "0", "150.00", "0")}, "100.00", "100.00", "0.00"},
      {"a rent-free year ahead repays nothing: the current part is 0, not negative",
       {row(1, "1000.00", "0", "-10.00", "1010.00"), row(2, "1010.00", "0", "-10.10", "1020.10")}, "1010.00", "0",
       "1010.00"},
  };
  for (const Case& c : cases) {
    // A January year-end puts the reporting date on 2024-01-31, the last day of period 1. The
    // total is therefore row 1's closing balance, and row 2 alone supplies the capital for the
    // coming year.
    const auto detail = build_disclosure_detail(input, c.rows, false, 1, D("500.00"));
    ASSERT_TRUE(detail.ok()) << c.why << ": " << detail.error();
    EXPECT_EQ(detail->liability_split.total, D(c.total)) << c.why;
    EXPECT_EQ(detail->liability_split.current, D(c.current)) << c.why;
    EXPECT_EQ(detail->liability_split.non_current, D(c.non_current)) << c.why;
  }
}

TEST(Disclosure, DetailRefusals) {
  LeaseInput input = standard_lease();
  const std::vector<AmortizationRow> rows = {row(1, "100.00", "100.00", "100.00", "0")};
  // Month 13 is wrong too, yet the empty schedule is what gets reported, so that check comes
  // first. The next call keeps the month and adds a row to reach the second message.
  EXPECT_EQ(build_disclosure_detail(input, {}, false, 13, D("0")).error(),
            "Cannot generate disclosure for an empty amortisation schedule.");
  EXPECT_EQ(build_disclosure_detail(input, rows, false, 13, D("0")).error(),
            "Financial year-end month must be between 1 and 12.");
  // The text has the right shape but names a thirteenth month. The year-end month passed with it
  // is valid, so the date is the one thing left to refuse.
  input.contract.start_date = "2024-13-01";
  EXPECT_EQ(build_disclosure_detail(input, rows, false, 2, D("0")).error(), "Invalid date '2024-13-01'. Use YYYY-MM-DD.");
  // The calculation stops with the same sentence.
  EXPECT_EQ(compile_lease_input(standard_lease(), 0).error(), "Financial year-end month must be between 1 and 12.");
}

}  // namespace
}  // namespace leasedesk
