// Floating rate changes and CPI / index escalations inside the schedule: the
// remeasurement at the new (or unchanged) rate, the contingent rent of IFRS for SMEs,
// the checks, and a lease remeasured on its own terms opening at its own value.

#include "engine/discount_rates.h"
#include "exact_schedule.h"
#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// The two-year lease of 24 monthly payments under IFRS for SMEs, with a useful life as long as the
// lease itself. SmeCpiEscalationIsContingentRentWhileIfrs16Remeasures asserts that this input is
// capitalised, because its comparison of liability rows rests on that.
LeaseInput sme_lease() {
  LeaseInput input = two_year_lease();
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{true, false, 80, 95};
  input.contract.asset_value = 0.0;  // no fair-value cap
  input.contract.useful_life_months = 24;
  return input;
}

// The same payments with the rate worked out from a cash price instead of being given. 24 payments
// of 1000.00 are worth 21243.39 at 1% a month, more than the price of 21000.00, so the implicit
// rate lies a little above 1%. A test must therefore read the rate from the compiled lease and not
// assume 12% a year.
LeaseInput implicit_rate_lease() {
  LeaseInput input = two_year_lease();
  input.financial.rate_source = RateSource::kImplicitCalculated;
  input.financial.cash_price_of_asset = D("21000.00");
  input.financial.borrowing_rate_percent = 0.0;  // not used by an implicit-rate lease
  return input;
}

// `from` and `to` are indexes from 0 with `to` left out, while the messages number the rows from
// 1. The asset, the notes and the contingent rent are not compared, so a lease that differs in
// those can still pass; the IFRS for SMEs tests need this.
void expect_same_liability_rows(const LeaseCalculationResult& modified, const LeaseCalculationResult& plain,
                                std::size_t from, std::size_t to, const std::string& why) {
  // A failed size check leaves this helper before the loop can index rows that do not exist, but
  // the calling test carries on. `to` must not exceed the row count.
  ASSERT_EQ(modified.amortization.size(), plain.amortization.size()) << why;
  for (std::size_t i = from; i < to; ++i) {
    const AmortizationRow& a = modified.amortization[i];
    const AmortizationRow& b = plain.amortization[i];
    EXPECT_EQ(a.opening_balance, b.opening_balance) << why << " row " << i + 1;
    EXPECT_EQ(a.payment, b.payment) << why << " row " << i + 1;
    EXPECT_EQ(a.interest_expense, b.interest_expense) << why << " row " << i + 1;
    EXPECT_EQ(a.closing_balance, b.closing_balance) << why << " row " << i + 1;
  }
}

// The payment of each row of the two-year lease from row `from` on: 1000.00 (in
// advance none in the last row, whose payment was the row before's), and the balloon in
// the last row.
std::vector<exact::Rational> remaining_row_payments(std::uint32_t from, bool advance, bool balloon) {
  std::vector<exact::Rational> payments;
  // From row 23 with a balloon this gives 1000 and 9000 in arrears, and 1000 and 8000 in advance.
  // From row 24 in advance without a balloon it gives a single 0.
  for (std::uint32_t q = from; q <= 24; ++q) {
    // In both timings a row's payment falls at the end of that row: in advance it is the one due
    // at the start of the next period. One way of discounting therefore serves both.
    exact::Rational payment = advance && q == 24 ? 0 : 1000;
    if (balloon && q == 24) payment += 8000;
    payments.push_back(payment);
  }
  return payments;
}

// Compiles each lease twice, without and with a modification that restates its own terms, and
// compares the two. Three kinds of change, two payment timings, balloon or none, and five periods
// make 60 combinations.
TEST(ModificationRates, LeaseRemeasuredOnItsOwnTermsOpensAtItsValueRounded) {
  // The remeasured liability is the value of the same payments at the same rate,
  // rounded to cents (worked here in exact rationals): the row opens at it and the
  // adjustment is only the cents by which the unmodified rows had drifted from it
  // (0.00 where they had not, and then the rows are the unmodified lease's rows in
  // arrears); each payment is made once.
  struct Case {
    const char* why;
    std::function<LeaseInput()> lease;
    LeaseModificationType type;
    // A CPI escalation gives no rate because it is valued at the rate of commencement. A floating
    // rate change has to state one, here the 12% the lease already has.
    std::optional<double> rate;
  };
  const std::vector<Case> cases = {
      {"floating rate change at the same rate", two_year_lease, kFloating, 12.0},
      {"CPI escalation to the same payment", two_year_lease, kCpi, std::nullopt},
      {"CPI escalation of a lease at its implicit rate", implicit_rate_lease, kCpi, std::nullopt},
  };
  for (const Case& c : cases) {
    for (bool advance : {false, true}) {
      for (bool balloon : {false, true}) {
        // The first two periods, one in the middle and the last two. At period 1 there are no
        // earlier rows to keep, and at 24 in advance without a balloon nothing is left to pay, so
        // the value is 0.00. In arrears at 24 and 1% a month it is 1000.00 / 1.01 = 990.10.
        for (std::uint32_t at : {1u, 2u, 12u, 23u, 24u}) {
          LeaseInput plain = c.lease();
          if (advance) plain = in_advance(plain);
          if (balloon) plain.financial.balloon_payment = D("8000.00");
          const std::string why = std::string(c.why) + (advance ? ", advance" : ", arrears") +
                                  (balloon ? ", balloon" : "") + ", period " + std::to_string(at);
          const auto reference = compile(plain);
          ASSERT_TRUE(reference.ok()) << why << ": " << reference.error();
          const auto lease = compile(with_modifications(plain, {modification(c.type, at, "1000.00", c.rate)}));
          ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
          const LeaseCalculationResult& result = lease->result;
          const AmortizationRow& row = result.amortization[at - 1];
          // Taken from the unmodified lease's evidence because the implicit rate is not an input.
          // As a rational it brings no further rounding into the expected value, which is rounded
          // once, at the end.
          const exact::Rational rate = exact::rational(reference->evidence.periodic_rate.value());
          const Decimal value =
              exact::decimal(exact::present_value(remaining_row_payments(at, advance, balloon), rate));
          const Decimal unmodified_opening = reference->result.amortization[at - 1].opening_balance;
          // Asserted because the lines below dereference the optional.
          ASSERT_TRUE(row.remeasurement_adjustment.has_value()) << why;
          // Exact equality, without the cent of tolerance the annuity comparisons allow, because
          // the expected value is worked in rationals.
          EXPECT_EQ(row.opening_balance, value) << why;
          // The sign follows the liability: a positive adjustment raises the opening balance above
          // the unmodified one.
          EXPECT_EQ(*row.remeasurement_adjustment, value.sub(unmodified_opening).value()) << why;
          // An adjustment of zero must still carry two places and read 0.00.
          EXPECT_EQ(row.remeasurement_adjustment->scale(), 2u) << why;
          // The total would change if the payment at the boundary or the balloon were dropped or
          // paid twice.
          EXPECT_EQ(paid_by_rows(result), paid_by_rows(reference->result)) << why;
          // Rows before the modified one must stay as they were. For period 1 the range is empty
          // and nothing is compared.
          expect_same_liability_rows(result, reference->result, 0, at - 1, why);
          if (!advance && row.remeasurement_adjustment->is_zero()) {
            expect_same_liability_rows(result, reference->result, 0, 24, why);
          }
          expect_sound_modified_schedule(result, why);
        }
      }
    }
  }
}

// From period 7 the payment rises from 1000.00 to 1050.00 and the annual rate from 12% to 15%,
// which is 15 / 12 = 1.25% a month.
TEST(ModificationRates, FloatingRateChangeRemeasuresAtTheNewRate) {
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = two_year_lease();
    if (advance) input = in_advance(input);
    const auto lease = compile(with_modifications(input, {modification(kFloating, 7, "1050.00", 15.0)}));
    ASSERT_TRUE(lease.ok()) << lease.error();
    const auto& rows = lease->result.amortization;
    ASSERT_EQ(rows.size(), 24u) << why;
    const AmortizationRow& row = rows[6];
    EXPECT_EQ(row.modification_note, "Floating rate change — payment 1050.00, rate 15.00% p.a.") << why;
    EXPECT_EQ(row.modification_type, kFloating) << why;
    // The note and the type mark the row of the change alone; its neighbours carry neither, even
    // though the rows after it follow the new terms.
    EXPECT_FALSE(rows[5].modification_note.has_value()) << why;
    EXPECT_FALSE(rows[7].modification_type.has_value()) << why;
    // The new liability is the annuity of the payments still to come at 1.25% a month.
    const Decimal rate = D("0.0125");
    // 18 is 24 - 7 + 1. With the advance flag the annuity leaves out the payment due at once,
    // which row 6 has already paid, and values the other 17.
    const Decimal expected = annuity_present_value(D("1050.00"), rate, 18, advance).value().round_cents();
    EXPECT_LE(row.opening_balance.sub(expected).value().abs(), D("0.01")) << why;
    // Worked from the row's own opening balance, so the cent tolerated above does not weaken this
    // check.
    EXPECT_EQ(row.interest_expense, row.opening_balance.mul(rate).value().round_cents()) << why;
    // The higher payment outweighs the heavier discounting: in arrears the liability goes from
    // about 16398 to about 16831.
    EXPECT_GT(*row.remeasurement_adjustment, D("0")) << why;
    // Rows 1-6 pay 1000.00; from row 7 on 1050.00. In advance the payment at the start
    // of period 7 is row 6's and the last row pays nothing: 24 payments in all with
    // the one at commencement.
    const Decimal expected_paid =
        advance ? D("6000.00").add(D("18900.00")).value().sub(D("1050.00")).value() : D("6000.00").add(D("18900.00")).value();
    // This is 24900.00 in arrears and 23850.00 in advance, because paid_by_rows does not count the
    // payment at commencement.
    EXPECT_EQ(paid_by_rows(lease->result), expected_paid) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

// A description takes the place of the generated note, and clearing it brings the generated note
// back. A contingent rent note behaves differently and keeps both, as SmeContingentRentNotes
// shows.
TEST(ModificationRates, DescriptionReplacesTheNote) {
  LeaseModification m = modification(kFloating, 3, "990.00", 9.5);
  m.description = "Prime cut by 250 basis points";
  auto lease = compile(with_modifications(standard_lease(), {m}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization[2].modification_note, "Prime cut by 250 basis points");
  m.description.clear();
  lease = compile(with_modifications(standard_lease(), {m}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization[2].modification_note, "Floating rate change — payment 990.00, rate 9.50% p.a.");
}

// Inputs that break several rules at once fix the order of the checks: stepped payments first,
// then the payment amount, then the missing rate. A negative payment is refused with a message of
// its own, not with the one for zero.
TEST(ModificationRates, Refusals) {
  struct Case {
    const char* why;
    LeaseModification modification;
    const char* error;
  };
  // One entry for period 6 is enough, because the type of the modification decides the refusal
  // before the number of entries matters.
  auto with_steps = [](LeaseModification m) {
    m.remaining_payments = std::vector<CustomPaymentEntry>{{6, D("1000.00"), std::nullopt}};
    return m;
  };
  const std::vector<Case> cases = {
      {"floating rate change without a rate", modification(kFloating, 6, "1000.00"),
       "Floating rate change requires a new borrowing rate."},
      {"negative rate", modification(kFloating, 6, "1000.00", -0.5), "Borrowing rate cannot be negative."},
      {"stepped payments on a floating rate change, all else valid",
       with_steps(modification(kFloating, 6, "1000.00", 10.0)),
       "Stepped remaining payments are only supported on structural modifications / term extensions."},
      {"stepped payments on a CPI escalation", with_steps(modification(kCpi, 6, "1000.00")),
       "Stepped remaining payments are only supported on structural modifications / term extensions."},
      {"stepped payments are checked before the payment", with_steps(modification(kFloating, 6, "0")),
       "Stepped remaining payments are only supported on structural modifications / term extensions."},
      {"zero new payment", modification(kFloating, 6, "0", 10.0),
       "Modification new payment amount must be greater than zero."},
      {"zero new payment on a CPI escalation", modification(kCpi, 6, "0.00"),
       "Modification new payment amount must be greater than zero."},
      {"a negative new payment is refused by the input checks", modification(kCpi, 6, "-5.00"),
       "Modification payment amount cannot be negative."},
      {"payment checked before the rate", modification(kFloating, 6, "0"),
       "Modification new payment amount must be greater than zero."},
  };
  for (const Case& c : cases) {
    const auto lease = compile(with_modifications(standard_lease(), {c.modification}));
    ASSERT_FALSE(lease.ok()) << c.why;
    EXPECT_EQ(lease.error(), c.error) << c.why;
  }
  // An empty list of stepped payments is no stepped payments.
  LeaseModification empty_steps = modification(kFloating, 6, "1000.00", 10.0);
  empty_steps.remaining_payments = std::vector<CustomPaymentEntry>{};
  EXPECT_TRUE(compile(with_modifications(standard_lease(), {empty_steps})).ok());
}

// Under IFRS for SMEs a CPI escalation leaves the liability alone and expenses the excess over the
// original payment, while IFRS 16 remeasures for the same input. The floating rate change at
// period 19 shows where the contingent rent ends.
TEST(ModificationRates, SmeCpiEscalationIsContingentRentWhileIfrs16Remeasures) {
  const auto sme_plain = compile(sme_lease());
  ASSERT_TRUE(sme_plain.ok()) << sme_plain.error();
  ASSERT_EQ(sme_plain->result.classification.treatment, Treatment::kCapitalize);
  const LeaseInput sme = with_modifications(sme_lease(), {modification(kCpi, 7, "1050.00"),
                                                          modification(kCpi, 13, "1100.00"),
                                                          modification(kFloating, 19, "1000.00", 12.0)});
  const auto lease = compile(sme);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  // The liability is not remeasured by the escalations: rows 1-18 are the plain lease's.
  expect_same_liability_rows(lease->result, sme_plain->result, 0, 18, "IFRS for SMEs");
  // The rent is measured against the original payment, not the previous one: 1050.00 - 1000.00 =
  // 50.00 in rows 7 to 12 and 1100.00 - 1000.00 = 100.00 in rows 13 to 18. From row 19 the payment
  // is 1000.00 again and the rent is zero.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const char* expected = i < 6 ? "0" : i < 12 ? "50.00" : i < 18 ? "100.00" : "0";
    EXPECT_EQ(rows[i].contingent_rent, D(expected)) << "row " << i + 1;
  }
  EXPECT_EQ(rows[6].modification_note,
            "Contingent rent — CPI escalation: 50.00 per month (IFRS for SMEs Section 20: expensed as incurred, "
            "lease liability not remeasured)");
  // The adjustment is present and zero, not missing. Comparing the text also checks its two
  // places.
  EXPECT_EQ(rows[6].remeasurement_adjustment->to_string(), "0.00");
  EXPECT_EQ(rows[6].modification_type, kCpi);
  EXPECT_EQ(rows[12].modification_note,
            "Contingent rent — CPI escalation: 100.00 per month (IFRS for SMEs Section 20: expensed as incurred, "
            "lease liability not remeasured)");
  expect_sound_modified_schedule(lease->result, "IFRS for SMEs");

  // The same input under IFRS 16 remeasures at the borrowing rate and has no contingent rent.
  LeaseInput ifrs16 = sme;
  // The framework is the one field that changes, so the differences below come from it.
  ifrs16.framework = AccountingFramework::kFullIfrs;
  const auto remeasured = compile(ifrs16);
  ASSERT_TRUE(remeasured.ok()) << remeasured.error();
  const auto& full = remeasured->result.amortization;
  EXPECT_EQ(full[6].modification_note, "CPI / index escalation — payment 1050.00, rate 12.00% p.a.");
  const Decimal expected = annuity_present_value(D("1050.00"), D("0.01"), 18, false).value().round_cents();
  EXPECT_LE(full[6].opening_balance.sub(expected).value().abs(), D("0.01"));
  // 18 payments that are 50.00 higher are worth about 819.91 more at 1% a month, well above this
  // floor.
  EXPECT_GT(*full[6].remeasurement_adjustment, D("500"));
  for (const AmortizationRow& row : full) EXPECT_EQ(row.contingent_rent, D("0")) << row.period;
  expect_sound_modified_schedule(remeasured->result, "IFRS 16");
}

// The wording "per quarter" follows the payment interval, and the amount is the excess for one
// payment: 3090.50 - 3000.00 = 90.50. Here the description goes in front of the generated note
// instead of replacing it.
TEST(ModificationRates, SmeContingentRentNotes) {
  LeaseInput quarterly = sme_lease();
  quarterly.financial.payment_interval = PaymentInterval::kQuarterly;
  quarterly.financial.payment_amount = D("3000.00");
  LeaseModification m = modification(kCpi, 3, "3090.50");
  m.description = "CPI March 2024";
  const auto lease = compile(with_modifications(quarterly, {m}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_EQ(lease->result.amortization[2].modification_note,
            "CPI March 2024 — Contingent rent — CPI escalation: 90.50 per quarter (IFRS for SMEs Section 20: "
            "expensed as incurred, lease liability not remeasured)");
  EXPECT_EQ(lease->result.amortization[2].contingent_rent, D("90.50"));
}

// With an asset value of 90000.00 the lease has a finance charge allocation. An escalation must
// leave its 60 liability rows unchanged, while a floating rate change must replace the allocation
// rate.
TEST(ModificationRates, SmeCappedLeaseKeepsItsAllocationRateThroughAnEscalation) {
  LeaseInput capped = with_term_months(standard_lease(), 60);
  capped.framework = AccountingFramework::kIfrsSme;
  capped.sme_test = SmeClassificationTest{true, false, 80, 95};
  capped.financial.payment_amount = D("2113.22");
  capped.contract.asset_value = 90000.0;
  capped.contract.useful_life_months = 60;
  const auto plain = compile(capped);
  ASSERT_TRUE(plain.ok()) << plain.error();
  // Without an allocation in the plain lease, the comparisons below would say nothing about a
  // capped one.
  ASSERT_TRUE(plain->result.finance_charge_allocation.has_value());
  const auto escalated = compile(with_modifications(capped, {modification(kCpi, 13, "2200.00")}));
  ASSERT_TRUE(escalated.ok()) << escalated.error();
  expect_same_liability_rows(escalated->result, plain->result, 0, 60, "capped, escalated");
  // 2200.00 - 2113.22 = 86.78, which is expensed beside the unchanged rows.
  EXPECT_EQ(escalated->result.amortization[12].contingent_rent, D("86.78"));
  // A floating rate change ends the allocation rate: the rows charge the new rate.
  const auto floated = compile(with_modifications(capped, {modification(kFloating, 13, "2113.22", 12.0)}));
  ASSERT_TRUE(floated.ok()) << floated.error();
  const AmortizationRow& row = floated->result.amortization[12];
  EXPECT_EQ(row.interest_expense, row.opening_balance.mul(D("0.01")).value().round_cents());
  expect_sound_modified_schedule(floated->result, "capped, floated");
}

// The rate of 15% set at period 4 must not carry over into the escalation at period 8, which goes
// back to the 12% of commencement. Rows 4 and 8 therefore charge 1.25% and 1% a month.
TEST(ModificationRates, CpiEscalationUsesTheRateAtCommencementNotAnEarlierChange) {
  const LeaseInput input = with_modifications(two_year_lease(), {modification(kFloating, 4, "1000.00", 15.0),
                                                                 modification(kCpi, 8, "1040.00")});
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  EXPECT_EQ(rows[3].interest_expense, rows[3].opening_balance.mul(D("0.0125")).value().round_cents());
  EXPECT_EQ(rows[7].modification_note, "CPI / index escalation — payment 1040.00, rate 12.00% p.a.");
  EXPECT_EQ(rows[7].interest_expense, rows[7].opening_balance.mul(D("0.01")).value().round_cents());
  expect_sound_modified_schedule(lease->result, "floating then CPI");
}

// The borrowing rate of this lease is 0.0, so the 6% can come from nowhere but the modification.
// Row 10 must charge 6 / 12 = 0.5% a month on its opening balance.
TEST(ModificationRates, ImplicitRateLeaseRowsChargeTheRemeasuredRate) {
  // After a floating rate change the liability is valued at the new rate, and the rows
  // charge that rate: the schedule closes without negative interest.
  const auto lease = compile(with_modifications(implicit_rate_lease(), {modification(kFloating, 10, "1000.00", 6.0)}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  const AmortizationRow& row = lease->result.amortization[9];
  EXPECT_EQ(row.interest_expense, row.opening_balance.mul(D("0.005")).value().round_cents());
  expect_sound_modified_schedule(lease->result, "implicit rate, floated");
}

}  // namespace
}  // namespace leasedesk
