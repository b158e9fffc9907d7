// Early termination: full derecognition, the settlement payable or receivable, the
// gain or loss, and the schedule ending with the termination's row.

#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// These tests compile a two-year lease with a termination added, then check the schedule's last
// row, the journals and the refusal messages. The helper below builds the termination, the
// fixtures attach it to the lease, and the row where the schedule stops is set against the same
// lease compiled without it. A positive settlement is payable and a negative one receivable, so
// the gain is liability less asset less settlement. Other cases cover payments in advance, a
// balloon, and a second modification in the same or a later period.
LeaseModification termination(std::uint32_t period, std::optional<const char*> settlement,
                              const char* payment = "0") {
  LeaseModification m = modification(kTermination, period, payment);
  // With no settlement given, the field keeps what the fixture set, so "none" and an explicit "0"
  // reach the engine as different inputs.
  if (settlement) m.settlement_amount = D(*settlement);
  return m;
}

// Renders one period's entries in journal order, so comparing the whole vector also catches an
// extra, missing or reordered entry.
std::vector<std::string> entries_of(const LeaseCalculationResult& result, const std::string& label) {
  std::vector<std::string> texts;
  for (const JournalEntry& entry : result.journals) {
    if (entry.period_label == label) texts.push_back(entry_text(entry));
  }
  return texts;
}

TEST(ModificationTermination, SettlementsAndNotes) {
  struct Case {
    const char* why;
    std::optional<const char*> settlement;
    const char* description;
    const char* note;
    const char* shown_settlement;
  };
  // The generated note shows a receivable without its sign (-500.00 becomes 500.00), while the row
  // keeps the sign. A description replaces the generated note entirely.
  const std::vector<Case> cases = {
      {"no settlement", std::nullopt, "", "Early termination — full derecognition of lease liability and ROU asset",
       "0.00"},
      {"a settlement of zero", "0", "", "Early termination — full derecognition of lease liability and ROU asset",
       "0.00"},
      {"a settlement payable", "1200.00", "", "Early termination — settlement payable 1200.00; full derecognition",
       "1200.00"},
      {"a settlement receivable", "-500.00", "",
       "Early termination — settlement receivable 500.00; full derecognition", "-500.00"},
      {"a description", "-500.00", "Premises sold by the lessor", "Premises sold by the lessor", "-500.00"},
  };
  const auto plain = compile(two_year_lease());
  ASSERT_TRUE(plain.ok());
  const AmortizationRow& before = plain->result.amortization[8];  // row 9 closes what row 10 derecognises
  for (const Case& c : cases) {
    LeaseModification m = termination(10, c.settlement);
    m.description = c.description;
    const auto lease = compile(with_modifications(two_year_lease(), {m}));
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    // The termination's row is the last, so no rows follow for the rest of the term. Stopping here
    // on failure also protects rows.back() below.
    ASSERT_EQ(rows.size(), 10u) << c.why;
    const AmortizationRow& row = rows.back();
    EXPECT_EQ(row.modification_note, c.note) << c.why;
    EXPECT_EQ(row.modification_type, kTermination) << c.why;
    // The settlement is present even when none was entered: it is then recorded as 0.00, which the
    // gain below relies on.
    ASSERT_TRUE(row.termination_settlement.has_value()) << c.why;
    EXPECT_EQ(row.termination_settlement->to_string(), c.shown_settlement) << c.why;
    EXPECT_EQ(row.scope_derecognition_liability, before.closing_balance) << c.why;
    EXPECT_EQ(row.scope_derecognition_rou, before.rou_carrying_amount) << c.why;
    // Paying 1200.00 lowers the gain by 1200.00; receiving 500.00 is stored as -500.00 and so
    // raises it by 500.00.
    const Decimal gain = before.closing_balance.sub(before.rou_carrying_amount).value().sub(
        *row.termination_settlement).value();
    EXPECT_EQ(row.modification_gain_loss, gain) << c.why;
    EXPECT_FALSE(row.remeasurement_adjustment.has_value()) << c.why;
    // The opening balance is zero too: what row 9 closed with leaves through the derecognition
    // amounts, not through a payment or capital repayment.
    for (const Decimal* amount : {&row.opening_balance, &row.payment, &row.interest_expense, &row.capital_repayment,
                                  &row.closing_balance, &row.rou_depreciation, &row.rou_carrying_amount}) {
      EXPECT_TRUE(amount->is_zero()) << c.why;
    }
    // The plain expect_sound_schedule would not do here, as it wants each row to open at the
    // closing balance of the one before.
    expect_sound_modified_schedule(lease->result, c.why);
  }
}

// Amounts are read from the row, so this test pins the wording, the sides and the agreement of
// journal and row; the test above checks the amounts themselves.
TEST(ModificationTermination, ReceivableJournal) {
  const auto lease = compile(with_modifications(two_year_lease(), {termination(10, "-500.00")}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  const AmortizationRow& row = lease->result.amortization.back();
  const std::string liability = row.scope_derecognition_liability->to_string();
  const std::string asset = row.scope_derecognition_rou->to_string();
  const Decimal gain = *row.modification_gain_loss;
  // The text below credits a gain, so it only fits while the result is above zero.
  ASSERT_GT(gain, D("0"));
  // The entry balances: liability + 500.00 on the debit side equals asset + gain on the credit
  // side. The depreciation entry still appears, with nil amounts.
  const std::vector<std::string> expected = {
      "Early termination @Period 10: Dr Lease liability " + liability + "; Cr Right-of-use asset " + asset +
          "; Dr Settlement receivable 500.00; Cr Gain on lease termination " + gain.to_string(),
      "ROU depreciation @Period 10: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0",
  };
  EXPECT_EQ(entries_of(lease->result, "Period 10"), expected);
}

TEST(ModificationTermination, NothingIsPaidTwice) {
  // The settlement takes the place of everything still due: a balloon is not paid again
  // in the termination row, and in advance the payment at the start of the period is
  // the row before's.
  for (bool advance : {false, true}) {
    for (bool balloon : {false, true}) {
      const std::string why = std::string(advance ? "advance" : "arrears") + (balloon ? ", balloon" : "");
      LeaseInput input = two_year_lease();
      if (advance) input = in_advance(input);
      if (balloon) input.financial.balloon_payment = D("6000.00");
      const auto lease = compile(with_modifications(input, {termination(10, "250.00")}));
      ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
      EXPECT_EQ(lease->result.amortization.size(), 10u) << why;
      // Nine rows of 1000.00 in all four combinations; neither the 250.00 settlement nor the
      // 6000.00 balloon counts as a row's payment.
      EXPECT_EQ(paid_by_rows(lease->result), D("9000.00")) << why;
      expect_sound_modified_schedule(lease->result, why);
    }
  }
}

TEST(ModificationTermination, PeriodsAndOrder) {
  // A termination needs no new payment; it may come in the first period.
  const auto first = compile(with_modifications(two_year_lease(), {termination(1, std::nullopt)}));
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_EQ(first->result.amortization.size(), 1u);
  // With no earlier row to take a closing balance from, the amount derecognised is the initial
  // liability.
  EXPECT_EQ(first->result.amortization[0].scope_derecognition_liability, first->result.initial_lease_liability);
  expect_sound_modified_schedule(first->result, "terminated in period 1");

  // A modification of the same period before the termination is applied first; the row
  // carries both amounts and the termination's note.
  const auto both = compile(with_modifications(
      two_year_lease(), {modification(LeaseModificationType::kFloatingRateChange, 10, "1000.00", 18.0),
                         termination(10, std::nullopt)}));
  ASSERT_TRUE(both.ok()) << both.error();
  const AmortizationRow& row = both->result.amortization.back();
  EXPECT_EQ(row.modification_type, kTermination);
  ASSERT_TRUE(row.remeasurement_adjustment.has_value());
  // At 18% the payments still due are worth less than the balance carried, so the remeasurement
  // lowers the liability before it is derecognised.
  EXPECT_LT(*row.remeasurement_adjustment, D("0"));
  expect_sound_modified_schedule(both->result, "floating rate change, then termination");

  // After it, in the same period or later, nothing more can happen to the lease.
  const auto same = compile(with_modifications(
      two_year_lease(), {termination(10, std::nullopt),
                         modification(LeaseModificationType::kFloatingRateChange, 10, "1000.00", 18.0)}));
  // These are the two modifications accepted above with their places swapped: within one period,
  // list order decides.
  EXPECT_EQ(same.error(),
            "Modification 'FloatingRateChange' takes effect in period 10, in which the lease is terminated early. "
            "Remove the modification or give it an earlier effective date/period.");
  const auto later = compile(with_modifications(
      two_year_lease(), {modification(LeaseModificationType::kFloatingRateChange, 14, "1000.00", 18.0),
                         termination(10, std::nullopt)}));
  // Across periods list order does not matter: period 14 is listed first, yet the termination in
  // period 10 has already ended the schedule.
  EXPECT_EQ(later.error(),
            "Modification 'FloatingRateChange' takes effect from period 14, which is beyond the final schedule "
            "period (10). Correct the effective date/period or remove the modification.");
}

}  // namespace
}  // namespace leasedesk
