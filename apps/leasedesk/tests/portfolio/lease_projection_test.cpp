// One lease projected to the reporting date: the roll-forwards and split read from
// saved rows, agreement with the lease's own disclosure, leases outside the year,
// the cent threshold of remeasurements, the current-part cap, the bands, and the
// expensed projection.
#include "portfolio/lease_projection.h"

#include "engine/maturity.h"
#include "portfolio_fixture.h"

namespace leasedesk {
namespace {

using namespace portfolio_test;

// karoo() closes its books in February, so this year runs from 2024-03-01 to 2025-02-28. Reporting
// dates and lease dates below are chosen against those two ends.
ReportingYear february_2025() { return reporting_year(karoo(), day("2025-02-28")).value(); }

// Joins label and amount as text, so a comparison checks the band names, their order and the
// printed scale of the amounts as well as their value.
std::vector<std::string> band_texts(const std::vector<MaturityBucket>& bands) {
  std::vector<std::string> out;
  for (const auto& b : bands) out.push_back(b.label + "=" + b.lease_liability.to_string());
  return out;
}

// Three annual payments in arrears from 2023-03-01; the second year is the reporting year.
std::vector<AmortizationRow> three_years(std::string remeasurement, std::string last_payment = "1452.00") {
  // The rows must chain: opening plus interest less payment gives closing, and that opens the next
  // row. Row 1 is 3000.00 + 300.00 - 1100.00 = 2200.00 and row 2 is 2200.00 + 220.00 - 1100.00 =
  // 1320.00. A last_payment other than 1452.00 changes row 3 alone, whose closing stays at 0.00.
  std::vector<AmortizationRow> rows = {row(1, "3000.00", "1100.00", "300.00", "2200.00", "900.00", "1800.00"),
                                       row(2, "2200.00", "1100.00", "220.00", "1320.00", "900.00", "900.00"),
                                       row(3, "1320.00", last_payment, "132.00", "0.00", "900.00", "0.00")};
  if (!remeasurement.empty()) {
    const Decimal r = D(remeasurement);
    // The adjustment is stored unrounded while the balances below are rounded to cents. With 0.004
    // the row therefore carries a remeasurement that its closing balance of 1320.00 does not show.
    rows[1].remeasurement_adjustment = r;
    rows[1].closing_balance = rows[1].closing_balance.add(r).value().round_cents();
    rows[1].rou_carrying_amount = rows[1].rou_carrying_amount.add(r).value().round_cents();
    rows[2].opening_balance = rows[1].closing_balance;
    // Interest stays at 132.00, so the last payment has to absorb the adjustment for the lease
    // still to end at zero. With 0.01 the row opens at 1320.01, pays 1452.01 and repays 1320.01 of
    // capital.
    rows[2].payment = rows[2].payment.add(r).value().round_cents();
    rows[2].capital_repayment = rows[2].payment.sub(rows[2].interest_expense).value();
    // The last year writes off whatever carrying amount is left, 900.01 after an adjustment of
    // 0.01, which keeps the final carrying amount of 0.00 true.
    rows[2].rou_depreciation = rows[1].rou_carrying_amount;
  }
  return rows;
}

TEST(CapitalisedProjection, ReadsTheYearFromTheSavedRows) {
  struct Case {
    std::string remeasurement;
    std::string remeasurements;
    std::string closing;
  };
  // The cases sit on both sides of one cent: 0.004 is reported as no remeasurement, while 0.01 and
  // -0.01 count in full and move the closing balance with them.
  for (const Case& c : {Case{"", "0", "1320.00"}, Case{"0.004", "0", "1320.00"}, Case{"0.01", "0.01", "1320.01"},
                        Case{"-0.01", "-0.01", "1319.99"}}) {
    SCOPED_TRACE("remeasurement " + c.remeasurement);
    const LeaseRecord lease = hand_made("2023-03-01", "2026-02-28", three_years(c.remeasurement), "3000.00", "2700.00");
    auto detail = project_capitalised_lease(lease, february_2025());
    ASSERT_TRUE(detail.ok()) << detail.error();
    const LeaseLiabilityRollforward& l = detail->liability;
    EXPECT_EQ(l.opening, D("2200.00"));
    // The lease began in the year before, so its initial liability of 3000.00 must not appear as
    // an addition; it reaches this year through the opening balance.
    EXPECT_EQ(l.additions, D("0"));
    EXPECT_EQ(l.interest, D("220.00"));
    EXPECT_EQ(l.remeasurements.to_string(), c.remeasurements);
    EXPECT_EQ(l.payments, D("1100.00"));
    EXPECT_EQ(l.principal, D("880.00"));
    EXPECT_EQ(l.closing.to_string(), c.closing);
    // Row 3 falls due on 2026-02-28, exactly one year after the reporting date. Its capital,
    // 1452.00 - 132.00 = 1320.00 in the plain case, equals the whole closing balance, which leaves
    // nothing non-current.
    EXPECT_EQ(l.current, l.closing) << "the last payment falls within a year";
    EXPECT_EQ(l.non_current, D("0"));
    const NetLeaseAssetMovement& a = detail->net_lease_asset;
    EXPECT_EQ(a.opening, D("1800.00"));
    EXPECT_EQ(a.adjustments.to_string(), c.remeasurements);
    EXPECT_EQ(a.depreciation, D("900.00"));
    EXPECT_EQ(a.closing, D("900.00").add(D(c.remeasurements)).value());
    // The bands hold the full payment, interest included, so this is 1452.00 in the plain case
    // where the current liability is 1320.00.
    EXPECT_EQ(band_texts(detail->maturity_analysis)[0], "Within one year=" + lease.result->amortization[2].payment.to_string());
    EXPECT_FALSE(detail->controls.blocking);
    // The movements must explain the saved closing balance: 2200.00 + 220.00 + 0.01 - 1100.00 =
    // 1320.01 in the one-cent case. For 0.004 both sides leave the fraction out, so the difference
    // is still zero.
    EXPECT_EQ(detail->controls.liability_rollforward_difference, D("0"));
    EXPECT_EQ(detail->controls.net_asset_rollforward_difference, D("0"));
  }
}

TEST(CapitalisedProjection, CapsTheCurrentPartAtTheClosingLiability) {
  const LeaseRecord lease =
      hand_made("2023-03-01", "2026-02-28", three_years("", "1500.00"), "3000.00", "2700.00");
  // A last payment of 1500.00 less 132.00 of interest gives 1368.00 of capital against a balance
  // of 1320.00. Without the cap the non-current part would come out at -48.00.
  auto detail = project_capitalised_lease(lease, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_EQ(detail->liability.current, D("1320.00")) << "capital due 1368.00 exceeds the balance";
  EXPECT_EQ(detail->liability.non_current, D("0"));
  // The mismatch sits in row 3, after the reporting year, so the roll-forward of row 2 still
  // agrees and nothing blocks.
  EXPECT_FALSE(detail->controls.blocking);
}

TEST(CapitalisedProjection, RowsThatDoNotRollForwardAreBlocking) {
  std::vector<AmortizationRow> rows = three_years("");
  rows[1].closing_balance = D("1320.50");  // half a rand appears from nowhere
  const LeaseRecord lease = hand_made("2023-03-01", "2026-02-28", rows, "3000.00", "2700.00");
  auto detail = project_capitalised_lease(lease, february_2025());
  // Rows that disagree do not fail the projection. It returns its figures and reports the gap
  // through the controls, so the caller has to look at the blocking flag.
  ASSERT_TRUE(detail.ok()) << detail.error();
  // The sign is the rolled-forward balance less the saved one: 2200.00 + 220.00 - 1100.00 =
  // 1320.00, against 1320.50.
  EXPECT_EQ(detail->controls.liability_rollforward_difference, D("-0.50"));
  EXPECT_TRUE(detail->controls.blocking);
}

TEST(CapitalisedProjection, GuardsAndDateErrorsFailTheBuild) {
  LeaseRecord lease = hand_made("2023-03-01", "2026-02-28", three_years(""), "3000.00", "2700.00");
  lease.result->amortization.clear();
  EXPECT_EQ(project_capitalised_lease(lease, february_2025()).error(), kProjectionEmptySchedule);
  // The schedule is still empty here, so this also fixes the order of the guards: the treatment is
  // checked before the rows.
  lease.result->classification.treatment = Treatment::kExpense;
  EXPECT_EQ(project_capitalised_lease(lease, february_2025()).error(), kProjectionNotCapitalised);
  // A fresh record is needed because the one above has lost its rows. The month lacks its leading
  // zero, and the parser's own message must come through unchanged.
  lease = hand_made("2023-3-01", "2026-02-28", three_years(""), "3000.00", "2700.00");
  EXPECT_EQ(project_capitalised_lease(lease, february_2025()).error(), "Invalid date '2023-3-01'. Use YYYY-MM-DD.");
  // The start date is still malformed, so getting this error shows that a missing result is
  // detected before the dates are read.
  lease.result.reset();
  EXPECT_EQ(project_capitalised_lease(lease, february_2025()).error(), kProjectionWithoutResult);
}

TEST(CapitalisedProjection, ALeaseCommencedInTheYearAgreesWithItsOwnDisclosure) {
  // Both timings are run because they put payments on different sides of the reporting date, which
  // changes the closing balance, the current part and the bands.
  for (PaymentTiming timing : {PaymentTiming::kArrears, PaymentTiming::kAdvance}) {
    SCOPED_TRACE(std::string(spelling(timing)));
    const LeaseRecord lease = sealed(
        "lease-new", lease_input("NEW", "2024-07-01", "2029-06-30", "18250.00", PaymentInterval::kMonthly, timing),
        karoo());
    auto detail = project_capitalised_lease(lease, february_2025());
    ASSERT_TRUE(detail.ok()) << detail.error();
    const LeaseCalculationResult& result = *lease.result;
    ASSERT_TRUE(result.disclosure_detail.has_value());
    const LeaseDisclosureDetail& own = *result.disclosure_detail;
    // The figures below can be compared only if the lease's own disclosure was drawn up for the
    // same date, so a different date stops the test here.
    ASSERT_EQ(own.reporting_date, "2025-02-28");
    EXPECT_EQ(detail->liability.opening, D("0"));
    EXPECT_EQ(detail->net_lease_asset.opening, D("0"));
    // The lease commences on 2024-07-01, inside the year, so the initial amounts arrive as
    // additions and the opening balances are zero.
    EXPECT_EQ(detail->liability.additions, result.initial_lease_liability);
    EXPECT_EQ(detail->net_lease_asset.additions, result.initial_rou_asset);
    EXPECT_EQ(detail->liability.closing, own.liability_split.total);
    EXPECT_EQ(detail->liability.current, own.liability_split.current);
    EXPECT_EQ(detail->liability.non_current, own.liability_split.non_current);
    EXPECT_EQ(detail->net_lease_asset.depreciation, own.rou_movement.depreciation);
    EXPECT_EQ(detail->net_lease_asset.closing, own.rou_movement.at_reporting_date);
    EXPECT_EQ(detail->maturity_analysis, own.maturity_analysis);
    EXPECT_FALSE(detail->controls.blocking);
  }
}

TEST(CapitalisedProjection, LeasesOutsideTheYear) {
  // Starts after the reporting date: nothing moves, every payment is still to come.
  const LeaseRecord later = sealed("lease-later", lease_input("L", "2025-06-01", "2030-05-31", "9000.00"), karoo());
  auto detail = project_capitalised_lease(later, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  const LeaseLiabilityRollforward& l = detail->liability;
  for (const Decimal& amount : {l.opening, l.additions, l.interest, l.payments, l.principal, l.closing, l.current,
                                l.non_current, detail->net_lease_asset.opening, detail->net_lease_asset.additions,
                                detail->net_lease_asset.depreciation, detail->net_lease_asset.closing}) {
    EXPECT_TRUE(amount.is_zero()) << amount.to_string();
  }
  // Undiscounted payments are summed from the saved rows, since a lease not yet commenced still
  // owes them although its liability is zero. The bands must account for the full sum.
  Decimal all_payments;
  for (const auto& r : later.result->amortization) all_payments = all_payments.add(r.payment).value();
  EXPECT_EQ(bands_total(detail->maturity_analysis).value(), all_payments);
  EXPECT_EQ(detail->maturity_analysis.size(), 6u);
  EXPECT_FALSE(detail->controls.blocking);

  // Ended before the year: closing zero, all bands zero.
  const LeaseRecord ended = sealed("lease-ended", lease_input("E", "2021-01-01", "2023-12-31", "7000.00"), karoo());
  // This lease ended on 2023-12-31, two months before the year opens on 2024-03-01, so its opening
  // balance is already zero too.
  detail = project_capitalised_lease(ended, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_TRUE(detail->liability.opening.is_zero());
  EXPECT_TRUE(detail->liability.closing.is_zero());
  EXPECT_TRUE(detail->liability.current.is_zero());
  EXPECT_TRUE(detail->net_lease_asset.closing.is_zero());
  EXPECT_TRUE(bands_total(detail->maturity_analysis).value().is_zero());
  EXPECT_FALSE(detail->controls.blocking);
}

TEST(CapitalisedProjection, AnSmeLeaseHasThreeBands) {
  const LeaseRecord lease =
      sealed("lease-sme", sme_finance(lease_input("S", "2023-07-01", "2031-06-30", "9000.00")), fynbos());
  // By 2025-06-30, 24 of the 96 monthly payments have passed. The other 72 split into 12, 48 and
  // 12, or 108000, 432000 and 108000 at 9000 each.
  auto detail = project_capitalised_lease(lease, reporting_year(fynbos(), day("2025-06-30")).value());
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_EQ(band_texts(detail->maturity_analysis),
            (std::vector<std::string>{"Within one year=108000", "One to five years=432000",
                                      "Beyond five years=108000"}))
      << "the stored payment 9000.00 reads back as 9000: amounts keep the scale they are stored with";
  EXPECT_FALSE(detail->controls.blocking);
}

TEST(PaymentBand, AYearToTheDayIsStillWithinOneYear) {
  const CalendarDate rd = day("2025-02-28");
  struct Case {
    std::string paid;
    std::size_t full;
    std::size_t sme;
  };
  // The numbers are band positions counted from zero. The reporting date is a month end, so
  // 2028-02-29 still belongs to the third year and 2028-03-01 opens the fourth. The SME bands
  // merge years two to five into position 1, and the last band has no upper end.
  for (const Case& c : {Case{"2025-03-01", 0, 0}, Case{"2026-02-28", 0, 0}, Case{"2026-03-01", 1, 1},
                        Case{"2028-02-29", 2, 1}, Case{"2028-03-01", 3, 1}, Case{"2030-02-28", 4, 1}, Case{"2030-03-01", 5, 2},
                        Case{"2150-01-01", 5, 2}}) {
    EXPECT_EQ(payment_band(day(c.paid), rd, false), c.full) << c.paid;
    EXPECT_EQ(payment_band(day(c.paid), rd, true), c.sme) << c.paid;
  }
}

TEST(ExpenseProjection, ExpenseCashAndCommitments) {
  LeaseRecord lease =
      sealed("lease-exp", short_term(lease_input("EXP", "2024-06-01", "2025-05-31", "4500.00")), karoo());
  ASSERT_EQ(lease.result->classification.treatment, Treatment::kExpense);
  auto detail = project_expensed_lease(lease, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  // June 2024 to February 2025 is nine payments of 4500.00. The three left, March to May 2025,
  // make the 13500 of commitments below.
  EXPECT_EQ(detail->period_expense, D("40500.00")) << "nine months of the year";
  EXPECT_EQ(detail->cash_payments, D("40500.00"));
  EXPECT_EQ(band_texts(detail->commitment_maturity),
            (std::vector<std::string>{"Within one year=13500", "Year 2=0", "Year 3=0", "Year 4=0", "Year 5=0",
                                      "Beyond five years=0"}));
  EXPECT_FALSE(detail->controls_blocking);

  // The expense account is matched exactly.
  for (auto& entry : lease.result->journals) {
    for (auto& line : entry.lines) {
      // Changing one letter's case is enough to take the lines out of the expense total, while the
      // cash payments asserted below stay at 40500.00.
      if (line.account == "Lease expense") line.account = "Lease Expense";
    }
  }
  detail = project_expensed_lease(lease, february_2025());
  ASSERT_TRUE(detail.ok());
  EXPECT_TRUE(detail->period_expense.is_zero());
  EXPECT_EQ(detail->cash_payments, D("40500.00"));

  // The end is now one day before the start of 2024-06-01. The contract dates are checked again
  // during projection, even though the record still holds a result.
  lease.input.contract.contract_end_date = "2024-05-31";
  EXPECT_EQ(project_expensed_lease(lease, february_2025()).error(),
            "Contract end date must be on or after the start date.");
}

TEST(ExpenseProjection, InAdvancePaymentsFallOnTheFirstDayOfEachPeriod) {
  // Quarterly in advance from 2024-03-01: paid 2024-03-01, 06-01, 09-01 and 12-01, all
  // in the year; the lease ends on the reporting date, so nothing is still to come.
  const LeaseRecord lease = sealed(
      "lease-adv",
      short_term(lease_input("ADV", "2024-03-01", "2025-02-28", "3000.00", PaymentInterval::kQuarterly,
                             PaymentTiming::kAdvance)),
      karoo());
  auto detail = project_expensed_lease(lease, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_EQ(detail->cash_payments, D("12000.00"));
  EXPECT_TRUE(bands_total(detail->commitment_maturity).value().is_zero());
  // Expense follows the end of each quarter, and the fourth ends on the reporting date itself, so
  // it still counts: 4 x 3000.00.
  EXPECT_EQ(detail->period_expense, D("12000.00"));
  EXPECT_FALSE(detail->controls_blocking);

  // The same lease a year later: its first payment is the year's, the last is to come.
  LeaseRecord later = sealed(
      "lease-adv2",
      short_term(lease_input("ADV2", "2025-01-01", "2025-12-31", "3000.00", PaymentInterval::kQuarterly,
                             PaymentTiming::kAdvance)),
      karoo());
  detail = project_expensed_lease(later, february_2025());
  ASSERT_TRUE(detail.ok()) << detail.error();
  EXPECT_EQ(detail->cash_payments, D("3000.00")) << "paid at commencement, 2025-01-01";
  // The payments of 2025-04-01, 07-01 and 10-01 remain, 3 x 3000.
  EXPECT_EQ(band_texts(detail->commitment_maturity)[0], "Within one year=9000");
  // Cash and expense part here: the first quarter was paid on 2025-01-01 but ends on 2025-03-31,
  // after the reporting date.
  EXPECT_TRUE(detail->period_expense.is_zero()) << "no quarter has ended by the reporting date";
}

}  // namespace
}  // namespace leasedesk
