// Expensed leases: straight-line and as-incurred expense, the journal entry of each
// period, and the expense note.

#include "engine/compile_lease.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// Checks leases that are expensed instead of capitalised: a LeaseInput from the fixture is
// adjusted, passed to compile(), and the journals, note or error text of the result are compared
// with hand-worked figures. The first three tests cover straight-line expense, where an accrual
// line takes up the gap between expense and cash. The fourth covers expense as incurred, which has
// no such line, and the last covers the whole-cent rule for entered amounts. debit_of adds up one
// account's debits within a single entry, so credits to that account are ignored, and
// expect_balanced compares debits with credits entry by entry.
Decimal debit_of(const JournalEntry& entry, const char* account) {
  Decimal sum;
  for (const JournalLine& line : entry.lines) {
    if (line.account == account) sum = sum.add(line.debit).value();
  }
  return sum;
}

// Entries are compared one at a time, so an error in one period cannot be offset by another. An
// empty list passes without a check, which is why the callers assert the number of journals first.
// The label is dereferenced only when a comparison fails.
void expect_balanced(const std::vector<JournalEntry>& journals) {
  for (const JournalEntry& entry : journals) {
    Decimal debits;
    Decimal credits;
    for (const JournalLine& line : entry.lines) {
      EXPECT_FALSE(line.debit.is_negative());
      EXPECT_FALSE(line.credit.is_negative());
      debits = debits.add(line.debit).value();
      credits = credits.add(line.credit).value();
    }
    EXPECT_EQ(debits, credits) << *entry.period_label;
  }
}

TEST(ExpensedLease, LevelPaymentsMatchTheCash) {
  const auto lease = compile(short_term(standard_lease()));
  ASSERT_TRUE(lease.ok()) << lease.error();
  const LeaseCalculationResult& result = lease->result;
  EXPECT_EQ(result.classification.treatment, Treatment::kExpense);
  // An expensed lease has no liability or asset to unwind, so the schedule, maturity analysis and
  // disclosure detail that a capitalised lease carries must stay empty, and both opening balances
  // must be nil.
  EXPECT_TRUE(result.amortization.empty());
  EXPECT_TRUE(result.maturity_analysis.empty());
  EXPECT_FALSE(result.disclosure_detail.has_value());
  EXPECT_FALSE(result.finance_charge_allocation.has_value());
  EXPECT_EQ(result.initial_lease_liability, D("0"));
  EXPECT_EQ(result.initial_rou_asset, D("0"));
  EXPECT_FALSE(result.vat_guidance.empty());
  // Equality with a default-constructed value means that no field of the rate evidence was filled
  // in for this lease.
  EXPECT_EQ(lease->evidence, AppliedRateEvidence{});
  // This must stop the test on a wrong count, because the loop below indexes the journals
  // directly.
  ASSERT_EQ(result.journals.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    const JournalEntry& entry = result.journals[k];
    EXPECT_EQ(entry.title, "Straight-line lease expense");
    EXPECT_EQ(entry.period_label, "Period " + std::to_string(k + 1));
    // Expense and cash are both 1000.00 in each period, so nothing is left for a third line. The
    // assertion also protects the two indexed lines below.
    ASSERT_EQ(entry.lines.size(), 2u) << "no accrual line";
    EXPECT_EQ(entry.lines[0].account, "Lease expense");
    EXPECT_EQ(entry.lines[0].debit, D("1000.00"));
    EXPECT_EQ(entry.lines[0].narration, "Straight-line lease expense (IFRS 16.5–8 exemption)");
    EXPECT_EQ(entry.lines[1].account, "Bank / Creditors");
    EXPECT_EQ(entry.lines[1].credit, D("1000.00"));
    EXPECT_EQ(entry.lines[1].narration, "Lease payment");
  }
  // The whole note is compared, so a change to its wording, spacing or order of sentences fails
  // here.
  EXPECT_EQ(result.disclosure_note,
            "The entity has elected to expense lease payments for contract L-001 with Acme Leasing under IFRS 16. "
            "Total contractual term is 12 months. Lease rentals are recognised on a straight-line basis and disclosed "
            "within operating expenses. Contractual payment terms use level payments. The balloon payment is R0.00; "
            "the guaranteed residual value is R0.00; the terminal contractual cash flow is R0.00 and is included once "
            "in the final payment.");
}

TEST(ExpensedLease, StraightLineSplitWithAccruals) {
  // 100.00 paid at the end of month 1 of a 3-month lease: 33.33, 33.34, 33.33.
  LeaseInput input = short_term(with_term_months(standard_lease(), 3));
  // One cash flow of 100.00 in period 1 leaves periods 2 and 3 without cash, which forces an
  // accrual line in all three entries.
  input.financial.payment_schedule = CustomSchedule{{{1, D("100.00"), std::nullopt}}};
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& journals = lease->result.journals;
  ASSERT_EQ(journals.size(), 3u);
  const char* expenses[] = {"33.33", "33.34", "33.33"};
  // A period's expense is the rounded running total less what has been posted already. The totals
  // are 33.33, 66.67 and 100.00, so period 2 gets 66.67 - 33.33 = 33.34 and the last period closes
  // exactly on 100.00.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(debit_of(journals[k], "Lease expense"), D(expenses[k])) << k;
  // Period 1 pays 100.00: the accrual is debited with the 66.67 paid ahead.
  ASSERT_EQ(journals[0].lines.size(), 3u);
  // Debits come before credits: a debited accrual stands between the expense and the bank line,
  // while a credited one follows the bank line, as in period 2. Here 33.33 + 66.67 = 100.00.
  EXPECT_EQ(journals[0].lines[1].account, "Lease expense accrual");
  EXPECT_EQ(journals[0].lines[1].debit, D("66.67"));
  EXPECT_EQ(journals[0].lines[1].narration, "Contractual cash payment exceeds straight-line lease expense");
  EXPECT_EQ(journals[0].lines[2].credit, D("100.00"));
  // Period 2 pays nothing: the accrual is credited.
  ASSERT_EQ(journals[1].lines.size(), 3u);
  EXPECT_EQ(journals[1].lines[1].account, "Bank / Creditors");
  EXPECT_EQ(journals[1].lines[2].account, "Lease expense accrual");
  EXPECT_EQ(journals[1].lines[2].credit, D("33.34"));
  EXPECT_EQ(journals[1].lines[2].narration, "Straight-line lease expense exceeds contractual cash payment");
  expect_balanced(journals);
  // A custom schedule lists the posted amounts in the note.
  const std::string& note = lease->result.disclosure_note;
  EXPECT_NE(note.find(" Contractual payment terms use a custom schedule with 1 entered cash flows."), std::string::npos);
  EXPECT_NE(note.find(" Posted straight-line expense amounts, allocated using cumulative cent rounding, are: Period 1 "
                      "R33.33, Period 2 R33.34, Period 3 R33.33."),
            std::string::npos)
      << note;
}

// The total of 25,200.00 over 24 periods is exactly 1,050.00, so no period needs rounding. The
// accrual grows by 50.00 in each month of year 1, to 600.00, and is used up at 50.00 a month in
// year 2.
TEST(ExpensedLease, EscalatingLeaseSpreadsTheUnroundedTotal) {
  LeaseInput input = with_term_months(standard_lease(), 24);
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{false, false, 10, 10};
  input.financial.payment_schedule = FixedAnnualEscalation{10.0};
  input = in_advance(input);
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& journals = lease->result.journals;
  ASSERT_EQ(journals.size(), 24u);
  Decimal expense;
  Decimal cash;
  for (const JournalEntry& entry : journals) {
    EXPECT_EQ(entry.lines[0].narration, "Straight-line lease expense (IFRS for SMEs Section 20.15)");
    expense = expense.add(debit_of(entry, "Lease expense")).value();
    for (const JournalLine& line : entry.lines) {
      // Only credits to the bank account count as cash paid; the accrual lines are left out so
      // that the two totals are independent.
      if (line.account == "Bank / Creditors") cash = cash.add(line.credit).value();
    }
  }
  EXPECT_EQ(expense, D("25200.00"));  // 12 x 1000 + 12 x 1100
  EXPECT_EQ(cash, D("25200.00"));
  EXPECT_EQ(debit_of(journals[0], "Lease expense"), D("1050.00"));
  // In advance the cash of period k is the payment made at its start: 1000.00 for
  // period 12, 1100.00 for period 13, against 1050.00 of expense.
  EXPECT_EQ(journals[11].lines.back().account, "Lease expense accrual");
  EXPECT_EQ(journals[11].lines.back().credit, D("50.00"));
  EXPECT_EQ(journals[12].lines[1].account, "Lease expense accrual");
  EXPECT_EQ(journals[12].lines[1].debit, D("50.00"));
  expect_balanced(journals);
}

// On this basis the expense follows the payment of the period instead of an average: 1000.00 in
// year 1, and 1000.00 x 1.05 = 1050.00 from period 13, which is index 12.
TEST(ExpensedLease, AsIncurredUnderSection20) {
  LeaseInput input = with_term_months(standard_lease(), 24);
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{false, false, 10, 10};
  input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  input.financial.payment_schedule = FixedAnnualEscalation{5.0};
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& journals = lease->result.journals;
  EXPECT_EQ(journals[0].title, "As-incurred lease expense");
  EXPECT_EQ(journals[0].lines[0].narration, "Lease expense as incurred under IFRS for SMEs Section 20.15(b)");
  EXPECT_EQ(debit_of(journals[0], "Lease expense"), D("1000.00"));
  EXPECT_EQ(debit_of(journals[12], "Lease expense"), D("1050.00"));
  // With expense equal to cash in every period, a third line would mean that straight-line
  // accruals had crept in.
  for (const JournalEntry& entry : journals) EXPECT_EQ(entry.lines.size(), 2u);
  const std::string& note = lease->result.disclosure_note;
  // Searching backwards from position 0 can only match at the very start, so this tests that the
  // note begins with the text and leaves the rest open.
  EXPECT_EQ(note.rfind("The entity has elected to expense lease payments for contract L-001 with Acme Leasing under "
                       "IFRS for SMEs (Section 20). Total contractual term is 24 months. Under IFRS for SMEs Section "
                       "20.15(b), lease payments are recognised as an expense as incurred because they are structured "
                       "to increase in line with expected general inflation to compensate the lessor for expected "
                       "inflationary cost increases. Contractual payment terms use a fixed annual escalation of 5.00%.",
                       0),
            0u)
      << note;
  // The start and the end of the list are checked apart, which covers both payment levels without
  // spelling out all 24 periods. Amounts in the note carry a thousands separator.
  EXPECT_NE(note.find(" Posted as-incurred expense amounts are: Period 1 R1,000.00, "), std::string::npos);
  EXPECT_NE(note.find("Period 24 R1,050.00."), std::string::npos);
}

// Each refused case starts from a new input, so the amount refused before cannot be the one
// reported again. The message names the field and quotes the amount as it was entered.
TEST(ExpensedLease, AmountsMustBeWholeCents) {
  LeaseInput input = short_term(standard_lease());
  input.financial.payment_amount = D("1000.005");
  EXPECT_EQ(compile(input).error(), "Payment amount must be entered in whole cents; received 1000.005.");
  input = short_term(standard_lease());
  // The first cash flow is in whole cents and the second is not, so the check has to look beyond
  // the first entry.
  input.financial.payment_schedule = CustomSchedule{{{1, D("10"), std::nullopt}, {2, D("0.001"), std::nullopt}}};
  EXPECT_EQ(compile(input).error(), "Custom cash-flow amount must be entered in whole cents; received 0.001.");
  input = short_term(standard_lease());
  input.financial.guaranteed_residual = D("12.345");
  EXPECT_EQ(compile(input).error(), "Guaranteed residual value must be entered in whole cents; received 12.345.");
  // Amounts that only a capitalised lease uses are not looked at.
  input = short_term(standard_lease());
  // The same kind of fraction that is refused above is accepted here, because expensing the lease
  // never uses the prepayment.
  input.prepayments_at_commencement = D("0.005");
  EXPECT_TRUE(compile(input).ok());
}

}  // namespace
}  // namespace leasedesk
