// Expensed leases clear: over the term the expense equals the cash paid to the cent
// and the accrual closes at nil, whatever the payments look like.

#include "engine/compile_lease.h"
#include "expensed_lease_generator.h"

#include <gtest/gtest.h>

#include <random>

namespace leasedesk {
namespace {

TEST(ExpensedLeaseTotals, EscalatingPaymentsRoundedEachYearAreWhatIsSpread) {
  // 12,345.67 a month in arrears rising 7.5% a year: the lessee pays 13,271.60 in year 2
  // (13,271.59525 unrounded) and 14,266.97 in year 3, 478,610.88 in all. Spreading the
  // unrounded payments would expense a few cents less than is paid and leave them in
  // the accrual for ever.
  LeaseInput input = with_term_months(standard_lease(), 36);
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{false, false, 10, 10};
  input.financial.payment_amount = D("12345.67");
  input.financial.payment_schedule = FixedAnnualEscalation{7.5};
  for (const PaymentTiming timing : {PaymentTiming::kArrears, PaymentTiming::kAdvance}) {
    input.financial.payment_frequency = timing;
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << lease.error();
    const auto& journals = lease->result.journals;
    ASSERT_EQ(journals.size(), 36u);
    const ExpensedTotals totals = expensed_totals(journals);
    EXPECT_EQ(totals.cash, D("478610.88"));
    EXPECT_EQ(totals.expense, D("478610.88"));
    EXPECT_EQ(totals.accrual, D("0.00"));
    // 478,610.88 / 36 = 13,294.7466...: the cumulative rounding posts 13,294.75 and
    // 13,294.74 in turn, never a cent short at the end.
    EXPECT_EQ(journals[0].lines[0].debit, D("13294.75"));
    EXPECT_EQ(journals[35].lines[0].debit, D("13294.75"));
  }
}

TEST(ExpensedLeaseTotals, GeneratedLeasesExpenseWhatTheyPay) {
  std::mt19937 rng(20261214);
  int checked = 0;
  for (int i = 0; i < 600; ++i) {
    const LeaseInput input = generated_expensed_lease(rng);
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << i << ": " << lease.error();
    ASSERT_EQ(lease->result.classification.treatment, Treatment::kExpense) << i;
    const auto& journals = lease->result.journals;
    const ExpensedTotals totals = expensed_totals(journals);
    EXPECT_EQ(totals.expense, totals.cash) << i << " " << input.contract.contract_end_date;
    EXPECT_EQ(totals.accrual, D("0.00")) << i;
    if (input.sme_operating_lease_expense_basis == SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation) {
      for (const JournalEntry& entry : journals) EXPECT_EQ(entry.lines.size(), 2u) << i << " as incurred: no accrual";
    }
    ++checked;
  }
  EXPECT_EQ(checked, 600);
}

}  // namespace
}  // namespace leasedesk
