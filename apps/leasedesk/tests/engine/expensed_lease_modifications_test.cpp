// Modifications of an expensed lease: from their period the cash follows the new
// payments (or ends with a termination's settlement) and the straight-line expense of
// the periods left spreads what is still to be expensed; types that only mean
// something for a lease liability are refused.

#include "engine/expensed_modifications.h"
#include "expensed_lease_generator.h"
#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

// A 24-month lease built here needs one journal per month, so the tables below hold 24 amounts.
// The expense basis is left as the fixture has it. The as-incurred test sets its own basis on the
// returned input.
LeaseInput sme_operating(int months) {
  LeaseInput input = with_term_months(standard_lease(), months);
  input.framework = AccountingFramework::kIfrsSme;
  input.sme_test = SmeClassificationTest{false, false, 10, 10};
  return input;
}

// The new payment is passed as "0", which an escalation would be refused for but a termination is
// not. With `std::nullopt` the settlement field stays unset, and a negative settlement is money
// received by the lessee.
LeaseModification terminated(std::uint32_t period, std::optional<const char*> settlement) {
  LeaseModification m = modification(LeaseModificationType::kEarlyTermination, period, "0");
  if (settlement) m.settlement_amount = D(*settlement);
  return m;
}

// From `period` the lease pays `payment` until `new_end`. Leaving `steps` empty keeps
// `remaining_payments` unset, so the single payment applies to each remaining period, while a
// filled list gives the amount period by period. The end date may equal the old one, as in the
// stepped case, which changes the payments without lengthening the term.
LeaseModification extended(std::uint32_t period, const char* payment, const char* new_end,
                           std::vector<CustomPaymentEntry> steps = {}) {
  LeaseModification m = modification(LeaseModificationType::kStructuralModification, period, payment, 9.0);
  m.new_contract_end_date = new_end;
  if (!steps.empty()) m.remaining_payments = steps;
  return m;
}

// Adds up one side of one account within a single entry, matching the account name exactly. An
// account with no line gives zero, so callers can subtract one side from the other without
// checking which of them was posted.
Decimal line_amount(const JournalEntry& entry, const char* account, bool debit) {
  Decimal sum;
  for (const JournalLine& line : entry.lines) {
    if (line.account == account) sum = sum.add(debit ? line.debit : line.credit).value();
  }
  return sum;
}

// "1000.00 x 12, 1050.00 x 12" gives 24 amounts.
std::vector<Decimal> runs(std::initializer_list<std::pair<const char*, int>> parts) {
  std::vector<Decimal> amounts;
  // The amounts are laid end to end, so index k of the result stands for period k + 1. With
  // {"1000.00", 12} first, the second pair begins at index 12, which is period 13.
  for (const auto& [amount, count] : parts) amounts.insert(amounts.end(), count, D(amount));
  return amounts;
}

TEST(ExpensedLeaseModifications, CashAndExpenseFollowTheModification) {
  // `cash` and `expense` hold one net amount per period and must be equally long, because one
  // index reads both. Cash is positive when paid and negative when received. The length of `cash`
  // also fixes how many periods the modified lease must have: 7 for a 12-month lease terminated in
  // period 7, 36 for the extension.
  struct Case {
    const char* name;
    LeaseInput input;
    std::vector<Decimal> cash;
    std::vector<Decimal> expense;
  };
  const std::vector<Case> cases = {
      {"CPI escalation from period 13",
       with_modifications(sme_operating(24), {modification(LeaseModificationType::kCpiIndexEscalation, 13, "1050.00")}),
       runs({{"1000.00", 12}, {"1050.00", 12}}), runs({{"1000.00", 12}, {"1050.00", 12}})},
      // The straight-line expense before the change is 1,000.00 of a level lease; after it
      // the 26,400.00 still to pay is spread over the 24 periods of the new term.
      {"extension from period 13 to 36 months",
       with_modifications(sme_operating(24), {extended(13, "1100.00", "2026-12-31")}),
       runs({{"1000.00", 12}, {"1100.00", 24}}), runs({{"1000.00", 12}, {"1100.00", 24}})},
      {"stepped payments from period 13",
       with_modifications(sme_operating(24),
                          {extended(13, "1100.00", "2025-12-31",
                                    [] {
                                      std::vector<CustomPaymentEntry> steps;
                                      // Periods 13 to 18 pay 1,100.00 and 19 to 24 pay 1,200.00,
                                      // together 13,800.00. Spread over 12 periods that is the
                                      // expected 1,150.00 a month. The first step repeats the
                                      // payment amount given on the modification itself.
                                      for (std::uint32_t q = 13; q <= 24; ++q) {
                                        steps.push_back({q, D(q <= 18 ? "1100.00" : "1200.00"), std::nullopt});
                                      }
                                      return steps;
                                    }())}),
       runs({{"1000.00", 12}, {"1100.00", 6}, {"1200.00", 6}}), runs({{"1000.00", 12}, {"1150.00", 12}})},
      // In advance the payment at the start of period 7 was made before the
      // termination; the settlement is the last cash.
      {"early termination in advance with a settlement",
       with_modifications(in_advance(short_term(standard_lease())), {terminated(7, "1500.00")}),
       runs({{"1000.00", 6}, {"2500.00", 1}}), runs({{"1000.00", 6}, {"2500.00", 1}})},
      {"early termination in arrears with a settlement received",
       with_modifications(short_term(standard_lease()), {terminated(10, "-500.00")}),
       runs({{"1000.00", 9}, {"-500.00", 1}}), runs({{"1000.00", 9}, {"-500.00", 1}})},
      {"early termination without a settlement",
       with_modifications(short_term(standard_lease()), {terminated(4, std::nullopt)}),
       runs({{"1000.00", 3}, {"0.00", 1}}), runs({{"1000.00", 3}, {"0.00", 1}})},
      // An escalating lease: 12,000.00 + 13,200.00 spread as 1,050.00 until the
      // escalation of period 7 to 1,300.00; then 6 x 1,000.00 + 18 x 1,300.00 - 6,300.00
      // posted = 23,100.00 over the 18 periods left.
      {"escalating lease re-spread from period 7",
       [] {
         LeaseInput input = sme_operating(24);
         // The second year costs 1,100.00 a month, hence the 13,200.00 above. After the change the
         // exact share is 23,100.00 / 18 = 1,283.333..., and it is the running total that is
         // rounded to cents: 1,283.33, 2,566.67, 3,850.00. The differences are 1,283.33, 1,283.34
         // and 1,283.33, a pattern that repeats every three periods and leaves no cent over at the
         // end.
         input.financial.payment_schedule = FixedAnnualEscalation{10.0};
         return with_modifications(input, {modification(LeaseModificationType::kCpiIndexEscalation, 7, "1300.00")});
       }(),
       runs({{"1000.00", 6}, {"1300.00", 18}}), runs({{"1050.00", 6}, {"1283.33", 1}, {"1283.34", 1}, {"1283.33", 1},
                                                     {"1283.33", 1}, {"1283.34", 1}, {"1283.33", 1}, {"1283.33", 1},
                                                     {"1283.34", 1}, {"1283.33", 1}, {"1283.33", 1}, {"1283.34", 1},
                                                     {"1283.33", 1}, {"1283.33", 1}, {"1283.34", 1}, {"1283.33", 1},
                                                     {"1283.33", 1}, {"1283.34", 1}, {"1283.33", 1}})},
  };
  for (const Case& c : cases) {
    const auto lease = compile(c.input);
    // The assertion has to come before `lease->result` is read, since a refused lease has no
    // result to look at.
    ASSERT_TRUE(lease.ok()) << c.name << ": " << lease.error();
    const auto& journals = lease->result.journals;
    // Stops the test on a wrong number of periods, because the loop below indexes the expected
    // amounts by journal position.
    ASSERT_EQ(journals.size(), c.cash.size()) << c.name;
    for (std::size_t k = 0; k < journals.size(); ++k) {
      const JournalEntry& entry = journals[k];
      // Payments credit the bank, so credits less debits gives cash paid. A settlement received
      // debits it and comes out negative, which is how the -500.00 of period 10 is matched.
      // Expense is netted the other way round, debits less credits.
      const Decimal cash = line_amount(entry, "Bank / Creditors", false).sub(line_amount(entry, "Bank / Creditors", true)).value();
      const Decimal expense = line_amount(entry, "Lease expense", true).sub(line_amount(entry, "Lease expense", false)).value();
      EXPECT_EQ(cash, c.cash[k]) << c.name << " period " << k + 1;
      EXPECT_EQ(expense, c.expense[k]) << c.name << " period " << k + 1;
    }
    // The per-period figures may differ, but over the whole lease they must meet. In the
    // escalating case expense runs 50.00 ahead of cash for six periods, building a 300.00 accrual,
    // and the last 18 periods expense 23,100.00 against 23,400.00 paid, which clears it. The
    // helper also checks that each entry balances and has no negative amount.
    const ExpensedTotals totals = expensed_totals(journals);
    EXPECT_EQ(totals.expense, totals.cash) << c.name;
    EXPECT_EQ(totals.accrual, D("0.00")) << c.name;
  }
}

TEST(ExpensedLeaseModifications, NoteListsTheModifications) {
  LeaseInput input = with_modifications(sme_operating(24), {modification(LeaseModificationType::kCpiIndexEscalation, 13, "1050.00")});
  auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const std::string& note = lease->result.disclosure_note;
  EXPECT_NE(note.find(" Posted straight-line expense amounts, allocated using cumulative cent rounding, are: Period 1 "
                      "R1,000.00, "),
            std::string::npos)
      << note;
  // With no description on the modification, the note names its type and states the new payment.
  EXPECT_NE(note.find(" Modifications are applied prospectively from their period: Period 13 CPI / index escalation — "
                      "payment 1050.00."),
            std::string::npos)
      << note;
  // A description takes the place of both the type name and the payment text, so the sentence ends
  // right after it.
  input.modifications[0].description = "CPI 5% from January 2025";
  // Assigning to `lease` replaces the result that `note` refers to, so the next check reads the
  // disclosure note through `lease` again.
  lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  EXPECT_NE(lease->result.disclosure_note.find("from their period: Period 13 CPI 5% from January 2025."),
            std::string::npos);
}

TEST(ExpensedLeaseModifications, AsIncurredExpenseIsTheNewCash) {
  LeaseInput input = sme_operating(24);
  input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  input.financial.payment_schedule = FixedAnnualEscalation{5.0};
  // Period 19 lies inside the second year, so the contract's own 5% step at period 13 still takes
  // effect before the modification overrides it.
  input = with_modifications(input, {modification(LeaseModificationType::kCpiIndexEscalation, 19, "1080.00")});
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& journals = lease->result.journals;
  ASSERT_EQ(journals.size(), 24u);
  // Index 12 is period 13, where 1,000.00 x 1.05 = 1,050.00. Index 18 is period 19, the first with
  // the modified payment.
  EXPECT_EQ(line_amount(journals[12], "Lease expense", true), D("1050.00"));
  EXPECT_EQ(line_amount(journals[18], "Lease expense", true), D("1080.00"));
  // Expense equals cash in each period, so an entry needs just the expense line and the bank line.
  // A third line would mean an accrual had been posted.
  for (const JournalEntry& entry : journals) EXPECT_EQ(entry.lines.size(), 2u);
}

// Each modification must be refused with exactly the expected message. The cases for a period
// beyond the term and an end date before the modified period rely on both base leases running for
// 12 monthly periods.
TEST(ExpensedLeaseModifications, Refusals) {
  struct Case {
    const char* name;
    LeaseModification modification;
    std::string error;
  };
  LeaseModification partial = modification(LeaseModificationType::kPartialTermination, 5, "800.00", 9.0);
  partial.scope_decrease_percent = 20.0;
  LeaseModification stepped_cpi = modification(LeaseModificationType::kCpiIndexEscalation, 5, "1100.00");
  // Stepped payments are accepted on a structural modification, as the stepped case of the first
  // test shows. Here the same field is refused because the type is an escalation.
  stepped_cpi.remaining_payments = std::vector<CustomPaymentEntry>{{5, D("1100.00"), std::nullopt}};
  // Half a cent cannot be posted, and the message quotes the amount as entered rather than
  // rounding it.
  LeaseModification fraction = modification(LeaseModificationType::kCpiIndexEscalation, 5, "1100.005");
  const std::vector<Case> cases = {
      {"floating rate change", modification(LeaseModificationType::kFloatingRateChange, 5, "1000.00", 9.0),
       kExpensedFloatingRateChange},
      {"partial termination", partial, kExpensedPartialTermination},
      {"scope increase", modification(LeaseModificationType::kScopeIncrease, 5, "1200.00", 9.0),
       kExpensedScopeIncrease},
      {"no new payment", modification(LeaseModificationType::kCpiIndexEscalation, 5, "0"),
       "Modification new payment amount must be greater than zero."},
      {"stepped payments on an escalation", stepped_cpi,
       "Stepped remaining payments are only supported on structural modifications / term extensions."},
      {"a fraction of a cent", fraction,
       "Modification new payment amount must be entered in whole cents; received 1100.005."},
      {"beyond the term", modification(LeaseModificationType::kCpiIndexEscalation, 13, "1100.00"),
       "Modification 'CpiIndexEscalation' takes effect from period 13, which is beyond the final schedule period "
       "(12). Correct the effective date/period or remove the modification."},
      {"extension ending before its period", extended(5, "1100.00", "2024-03-31"),
       "New contract end date must be after the start of the remaining term."},
  };
  for (const Case& c : cases) {
    // The same wording is expected whether the lease is expensed under the short-term exemption or
    // as an SME operating lease.
    for (const LeaseInput& base : {short_term(standard_lease()), sme_operating(12)}) {
      const auto lease = compile(with_modifications(base, {c.modification}));
      ASSERT_FALSE(lease.ok()) << c.name;
      EXPECT_EQ(lease.error(), c.error) << c.name;
    }
  }
  // After an early termination nothing else may take effect in its period.
  const auto lease = compile(with_modifications(
      short_term(standard_lease()),
      {terminated(6, std::nullopt), modification(LeaseModificationType::kCpiIndexEscalation, 6, "1100.00")}));
  // Period 6 is well within the 12-period term, so the refusal comes from sharing the
  // termination's period and has its own message, not the one for a period beyond the schedule.
  ASSERT_FALSE(lease.ok());
  EXPECT_EQ(lease.error(),
            "Modification 'CpiIndexEscalation' takes effect in period 6, in which the lease is terminated early. "
            "Remove the modification or give it an earlier effective date/period.");
}

TEST(ExpensedLeaseModifications, GeneratedModifiedLeasesExpenseWhatTheyPay) {
  // The fixed seed makes a failing index `i` repeatable with the same standard library. Adding or
  // reordering random draws in the generators changes the leases that follow.
  std::mt19937 rng(181214);
  int modified = 0;
  for (int i = 0; i < 600; ++i) {
    LeaseInput input = generated_expensed_lease(rng);
    const auto plain = compile(input);
    ASSERT_TRUE(plain.ok()) << i << ": " << plain.error();
    // The unmodified lease is compiled first because its journal count gives the last period in
    // which the first modification may fall. It also serves as the baseline for the comparison
    // below.
    const std::uint32_t periods = static_cast<std::uint32_t>(plain->result.journals.size());
    // Changes `input` in place and adds at least one modification, in rising period order, so
    // `front()` below is the earliest.
    add_expensed_modifications(input, periods, rng);
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << i << ": " << lease.error();
    ++modified;
    const auto& journals = lease->result.journals;
    const ExpensedTotals totals = expensed_totals(journals);
    EXPECT_EQ(totals.expense, totals.cash) << i;
    EXPECT_EQ(totals.accrual, D("0.00")) << i;
    // Before the first modification nothing changes.
    const std::uint32_t first = input.modifications.front().effective_from_period;
    // Period k is journal k - 1, so a first modification in period 13 compares indices 0 to 11.
    // Whole entries are compared, which means a later change may not alter even the labels or
    // lines of earlier periods.
    for (std::uint32_t k = 1; k < first && k <= journals.size(); ++k) {
      EXPECT_EQ(journals[k - 1], plain->result.journals[k - 1]) << i << " period " << k;
    }
  }
  EXPECT_EQ(modified, 600);
}

}  // namespace
}  // namespace leasedesk
