// Journal entries of a capitalised lease built from schedule rows: the initial entry,
// the cash lines and their rounding, each kind of row event, the order of the entries
// of one row, and the take-on of imported balances.

#include "engine/journals.h"
#include "journal_text.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// Feeds hand-made schedule rows and balances to build_journals through a JournalSource and
// compares the entries that come back. row and paying_row make the rows, initial_entry runs a
// source without rows, and row_entries runs a single row and drops the initial entry. Most tables
// compare the flat text made by journal_text.h, which pins title, period, side, account, amount
// and order in one string. Narrations are not part of that text, so separate tests read them from
// the lines. The source holds a pointer to the input, so the input has to outlive the call to
// build_journals.
AmortizationRow row(std::uint32_t period) {
  AmortizationRow r;
  r.period = period;
  r.period_label = "Period " + std::to_string(period);
  return r;
}

// An ordinary row: opening 10000.00, payment 1000.00 of which 100.00 interest.
AmortizationRow paying_row(std::uint32_t period) {
  AmortizationRow r = row(period);
  r.opening_balance = D("10000.00");
  r.payment = D("1000.00");
  r.interest_expense = D("100.00");
  // The figures agree with each other: 1000.00 paid less 100.00 interest is 900.00 of capital, and
  // 10000.00 - 900.00 gives the closing 9100.00. Keep them in step when changing one.
  r.capital_repayment = D("900.00");
  r.closing_balance = D("9100.00");
  r.rou_depreciation = D("800.00");
  // This does not limit a reduction of the asset in the cases below; there the limit comes from
  // the 50000.00 that row_entries sets as the asset before the row.
  r.rou_carrying_amount = D("8000.00");
  return r;
}

// The asset and liability are handed over as finished amounts and stay at 10000.00 whatever extras
// a case adds. The resulting entries therefore show which lines appear, on which side and in what
// order, and are not meant for the balance check.
std::vector<std::string> initial_entry(const LeaseInput& input, const char* at_commencement) {
  JournalSource source;
  source.input = &input;
  source.initial_liability = D("10000.00");
  source.initial_rou = D("10000.00");
  source.payment_at_commencement = D(at_commencement);
  return journal_texts(build_journals(source));
}

TEST(Journals, InitialRecognition) {
  struct Case {
    const char* why;
    const char* at_commencement;
    // Applied to a new standard lease for each case, so the extras of one case do not reach the
    // next.
    std::function<void(LeaseInput&)> change;
    const char* expected;
  };
  // The cases around one cent fix when a cash line appears: 0.004 and 0.005 give none, 0.01 gives
  // one. Above that the amount is posted in whole cents, so 1000.005 becomes 1000.00.
  const std::vector<Case> cases = {
      {"arrears without extras: two lines", "0", [](LeaseInput&) {},
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00"},
      {"a payment at commencement below a cent posts no cash line", "0.004", [](LeaseInput&) {},
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00"},
      {"half a cent is still below a cent: no line of 0.00", "0.005", [](LeaseInput&) {},
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00"},
      {"a cent posts a cent", "0.01", [](LeaseInput&) {},
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00; "
       "Cr Bank / Creditors 0.01"},
      {"every extra in its order", "1000.005",
       [](LeaseInput& in) {
         // The four amounts differ so that a swapped line shows up in the text. Prepayments and
         // direct costs are cash going out and credit the bank, the incentive is cash coming in
         // and debits it, and the restoration estimate credits a provision because no cash moves
         // yet.
         in.prepayments_at_commencement = D("200.00");
         in.initial_direct_costs = D("300.00");
         in.lease_incentive_received = D("400.00");
         in.restoration_cost_estimate = D("500.00");
       },
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00; "
       "Cr Bank / Creditors 1000.00; Cr Bank / Creditors 200.00; Cr Bank / Creditors 300.00; "
       "Dr Bank / Creditors 400.00; Cr Restoration provision 500.00"},
      {"a negative incentive posts nothing", "0",
       [](LeaseInput& in) { in.lease_incentive_received = D("-400.00"); },
       "Initial recognition @Commencement: Dr Right-of-use asset 10000.00; Cr Lease liability 10000.00"},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    const auto texts = initial_entry(input, c.at_commencement);
    // Without rows the initial entry must be the only one; the assertion also guards the access to
    // the first text.
    ASSERT_EQ(texts.size(), 1u) << c.why;
    EXPECT_EQ(texts[0], c.expected) << c.why;
  }
}

// One unit of each extra is enough to bring out every optional line. The balances are left at
// their defaults, yet the asset and liability lines are still expected, so those two do not depend
// on an amount.
TEST(Journals, InitialRecognitionNarrations) {
  LeaseInput input = standard_lease();
  input.prepayments_at_commencement = D("1");
  input.initial_direct_costs = D("1");
  input.lease_incentive_received = D("1");
  input.restoration_cost_estimate = D("1");
  JournalSource source;
  source.input = &input;
  source.payment_at_commencement = D("1");
  const auto journals = build_journals(source);
  std::vector<std::string> narrations;
  for (const JournalLine& line : journals.at(0).lines) narrations.push_back(line.narration);
  // The list is compared in order, so it also ties each narration to the position of its line:
  // asset, liability, payment at commencement, prepayments, direct costs, incentive, restoration.
  EXPECT_EQ(narrations, (std::vector<std::string>{
                            "Initial recognition per IFRS 16.24",
                            "Present value of unpaid lease payments at commencement (IFRS 16.26)",
                            "Lease payment made at commencement (IFRS 16.24(b))",
                            "Prepayments at commencement (IFRS 16.24(a))",
                            "Initial direct costs (IFRS 16.24(c))",
                            "Lease incentive received (IFRS 16.24(b))",
                            "Restoration cost estimate (IFRS 16.24(d))",
                        }));
}

// The entries of one row (the initial entry left out), with an asset of 50000.00
// before it.
std::vector<std::string> row_entries(const AmortizationRow& r) {
  const LeaseInput input = standard_lease();
  JournalSource source;
  source.input = &input;
  source.initial_rou = D("50000.00");
  // Kept as a named local so that the rows exist for as long as the source that refers to them is
  // in use.
  const std::vector<AmortizationRow> rows = {r};
  source.rows = rows;
  auto texts = journal_texts(build_journals(source));
  // The initial entry is always posted first, also with a liability of zero, so removing the first
  // text leaves just what the row produced.
  texts.erase(texts.begin());
  return texts;
}

TEST(Journals, RowEntries) {
  struct Case {
    const char* why;
    // Builds the row when the case is run, starting from row or paying_row and changing only the
    // fields that matter to the case.
    std::function<AmortizationRow()> make;
    std::vector<std::string> expected;
  };
  // This text and the next one belong to paying_row(4). A case that uses another period or other
  // amounts has to spell out its own payment and depreciation entries.
  const std::string depreciation_800 =
      "ROU depreciation @Period 4: Dr Depreciation expense 800.00; Cr Accumulated depreciation — ROU 800.00";
  const std::string payment_1000 =
      "Lease payment @Period 4: Dr Lease liability 900.00; Dr Interest expense 100.00; Cr Bank / Creditors 1000.00";
  // Taken together the cases fix the order within a row: termination or decrease in scope, then
  // remeasurement, payment, contingent rent and finally depreciation.
  const std::vector<Case> cases = {
      {"an ordinary row: payment, then depreciation", [] { return paying_row(4); }, {payment_1000, depreciation_800}},
      {"a row with nothing left still depreciates, even by zero",
       [] { return row(9); },
       {"ROU depreciation @Period 9: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"a payment line of zero is still posted when the balance is not zero",
       [] {
         AmortizationRow r = row(4);
         // A balance alone is enough to call for a payment entry, even if all three of its lines
         // are zero. The bare row of period 9 above has neither balance nor payment and gets
         // depreciation only.
         r.opening_balance = D("500.00");
         r.closing_balance = D("500.00");
         return r;
       },
       {"Lease payment @Period 4: Nil Lease liability 0/0; Nil Interest expense 0/0; Nil Bank / Creditors 0/0",
        "ROU depreciation @Period 4: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"a rent-free row accrues interest onto the liability: the capital goes to the credit side",
       [] {
         AmortizationRow r = row(4);
         r.opening_balance = D("10000.00");
         r.interest_expense = D("100.00");
         // With nothing paid the capital is 0 - 100.00 = -100.00, and the liability grows to
         // 10100.00. Journal amounts are never negative, so the sign moves the liability line to
         // the credit side.
         r.capital_repayment = D("-100.00");
         r.closing_balance = D("10100.00");
         return r;
       },
       {"Lease payment @Period 4: Cr Lease liability 100.00; Dr Interest expense 100.00; Nil Bank / Creditors 0/0",
        "ROU depreciation @Period 4: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"a negative remeasurement of -100.004 moves 100.00 off the liability",
       [] {
         AmortizationRow r = paying_row(4);
         // The amount is posted in whole cents, and both lines use the same rounded 100.00, which
         // keeps the entry balanced.
         r.remeasurement_adjustment = D("-100.004");
         r.modification_type = LeaseModificationType::kFloatingRateChange;
         return r;
       },
       {"Remeasurement — Floating rate change @Period 4: Dr Lease liability 100.00; Cr Right-of-use asset 100.00",
        payment_1000, depreciation_800}},
      {"a reduction beyond the asset left takes the asset to zero and the rest to profit",
       [] {
         AmortizationRow r = paying_row(4);
         // The asset before the row is 50000.00 and cannot go below zero, so 52500.00 - 50000.00 =
         // 2500.00 of the reduction is credited as a gain.
         r.remeasurement_adjustment = D("-52500.00");
         r.modification_type = LeaseModificationType::kFloatingRateChange;
         return r;
       },
       {"Remeasurement — Floating rate change @Period 4: Dr Lease liability 52500.00; Cr Right-of-use asset "
        "50000.00; Cr Gain on lease modification 2500.00",
        payment_1000, depreciation_800}},
      {"after a decrease in scope of the same row, only the asset left is reduced",
       [] {
         AmortizationRow r = paying_row(4);
         r.modification_type = LeaseModificationType::kPartialTermination;
         r.scope_derecognition_liability = D("20000.00");
         r.scope_derecognition_rou = D("20000.00");
         r.modification_gain_loss = D("0.00");
         // The decrease in scope comes first and leaves 50000.00 - 20000.00 = 30000.00 of asset.
         // The reduction of 30000.01 then takes all of it, and the last 0.01 becomes a gain.
         // Measured against the asset before the row, there would be no gain at all.
         r.remeasurement_adjustment = D("-30000.01");
         return r;
       },
       {"Partial termination — decrease in scope @Period 4: Dr Lease liability 20000.00; Cr Right-of-use asset "
        "20000.00",
        "Remeasurement — Partial termination / decrease in scope @Period 4: Dr Lease liability 30000.01; Cr "
        "Right-of-use asset 30000.00; Cr Gain on lease modification 0.01",
        payment_1000, depreciation_800}},
      {"a positive remeasurement adds to both",
       [] {
         AmortizationRow r = paying_row(4);
         // An increase has no limit to respect: asset and liability rise by the same amount and no
         // gain or loss line appears.
         r.remeasurement_adjustment = D("2500.50");
         r.modification_type = LeaseModificationType::kStructuralModification;
         return r;
       },
       {"Remeasurement — Structural modification / extension @Period 4: Dr Right-of-use asset 2500.50; "
        "Cr Lease liability 2500.50",
        payment_1000, depreciation_800}},
      {"a remeasurement below a cent in size posts nothing",
       [] {
         AmortizationRow r = paying_row(4);
         // Rounding to the nearest cent would turn this into 0.01, but the size is still below one
         // cent, so the whole entry is left out and not posted at nil.
         r.remeasurement_adjustment = D("-0.009");
         r.modification_type = LeaseModificationType::kScopeIncrease;
         return r;
       },
       {payment_1000, depreciation_800}},
      {"early termination with a settlement receivable and a gain",
       [] {
         AmortizationRow r = row(10);
         r.modification_type = LeaseModificationType::kEarlyTermination;
         r.scope_derecognition_liability = D("6000.00");
         r.scope_derecognition_rou = D("5000.00");
         // A negative settlement is money due to the lessee and is debited as a receivable. The
         // gain closes the entry: 6000.00 + 500.00 - 5000.00 = 1500.00.
         r.termination_settlement = D("-500.00");
         r.modification_gain_loss = D("1500.00");
         return r;
       },
       {"Early termination @Period 10: Dr Lease liability 6000.00; Cr Right-of-use asset 5000.00; "
        "Dr Settlement receivable 500.00; Cr Gain on lease termination 1500.00",
        "ROU depreciation @Period 10: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"early termination with a settlement payable and a loss",
       [] {
         AmortizationRow r = row(10);
         r.modification_type = LeaseModificationType::kEarlyTermination;
         r.scope_derecognition_liability = D("6000.00");
         r.scope_derecognition_rou = D("5000.00");
         // A positive settlement is owed by the lessee and is credited. Now 6000.00 - 5000.00 -
         // 1500.00 = -500.00, so the result turns into a loss on the debit side.
         r.termination_settlement = D("1500.00");
         r.modification_gain_loss = D("-500.00");
         return r;
       },
       {"Early termination @Period 10: Dr Lease liability 6000.00; Cr Right-of-use asset 5000.00; "
        "Cr Settlement payable 1500.00; Dr Loss on lease termination 500.00",
        "ROU depreciation @Period 10: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"a zero settlement and a gain below a cent: only the derecognition lines",
       [] {
         AmortizationRow r = row(10);
         r.modification_type = LeaseModificationType::kEarlyTermination;
         r.scope_derecognition_liability = D("6000.00");
         // Derecognised amounts are posted as the row holds them, without rounding to cents, as
         // the 5999.991 in the expected text shows. The gain of 0.009 is below a cent and gets no
         // line.
         r.scope_derecognition_rou = D("5999.991");
         r.termination_settlement = D("0");
         r.modification_gain_loss = D("0.009");
         return r;
       },
       {"Early termination @Period 10: Dr Lease liability 6000.00; Cr Right-of-use asset 5999.991",
        "ROU depreciation @Period 10: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"an early termination missing a derecognised amount gets no termination entry",
       [] {
         AmortizationRow r = row(10);
         r.modification_type = LeaseModificationType::kEarlyTermination;
         // Only the liability side is set. Both derecognised amounts are needed before an entry is
         // made, and the gain of 100.00 is not posted on its own either.
         r.scope_derecognition_liability = D("6000.00");
         r.modification_gain_loss = D("100.00");
         return r;
       },
       {"ROU depreciation @Period 10: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"a partial termination gives four entries: scope, remeasurement, payment, depreciation",
       [] {
         AmortizationRow r = paying_row(4);
         r.modification_type = LeaseModificationType::kPartialTermination;
         r.scope_derecognition_liability = D("4000.00");
         r.scope_derecognition_rou = D("3600.00");
         // The gain covers the decrease in scope alone: 4000.00 - 3600.00 = 400.00. The
         // remeasurement of 120.00 goes into an entry of its own and leaves this gain unchanged.
         r.modification_gain_loss = D("400.00");
         r.remeasurement_adjustment = D("120.00");
         return r;
       },
       {"Partial termination — decrease in scope @Period 4: Dr Lease liability 4000.00; Cr Right-of-use asset "
        "3600.00; Cr Gain on lease modification 400.00",
        "Remeasurement — Partial termination / decrease in scope @Period 4: Dr Right-of-use asset 120.00; Cr Lease "
        "liability 120.00",
        payment_1000, depreciation_800}},
      {"a decrease in scope with a loss, and without a type",
       [] {
         AmortizationRow r = row(4);
         // No modification type is set, so the two derecognised amounts by themselves lead to the
         // decrease in scope entry. The loss is 3000.00 - 3250.00 = -250.00, shown as a positive
         // debit.
         r.scope_derecognition_liability = D("3000.00");
         r.scope_derecognition_rou = D("3250.00");
         r.modification_gain_loss = D("-250.00");
         return r;
       },
       {"Partial termination — decrease in scope @Period 4: Dr Lease liability 3000.00; Cr Right-of-use asset "
        "3250.00; Dr Loss on lease modification 250.00",
        "ROU depreciation @Period 4: Nil Depreciation expense 0/0; Nil Accumulated depreciation — ROU 0/0"}},
      {"contingent rent of 50.005 is expensed as 50.00 after the payment",
       [] {
         AmortizationRow r = paying_row(4);
         // Contingent rent has its own entry and leaves the lease liability alone, so the payment
         // entry is the same as for an ordinary row. Both lines carry the rounded 50.00.
         r.contingent_rent = D("50.005");
         return r;
       },
       {payment_1000,
        "Contingent rent — CPI / index escalation @Period 4: Dr Contingent rent expense 50.00; Cr Bank / Creditors "
        "50.00",
        depreciation_800}},
      {"a negative contingent rent reverses both sides",
       [] {
         AmortizationRow r = paying_row(4);
         // As elsewhere, the sign picks the side: the bank is debited and the expense credited,
         // each with a positive 20.00.
         r.contingent_rent = D("-20.00");
         return r;
       },
       {payment_1000,
        "Contingent rent — CPI / index escalation @Period 4: Cr Contingent rent expense 20.00; Dr Bank / Creditors "
        "20.00",
        depreciation_800}},
  };
  // Whole lists are compared, so an entry too many, one missing or two in the wrong order fails
  // the case, and the remaining cases still run.
  for (const Case& c : cases) {
    EXPECT_EQ(row_entries(c.make()), c.expected) << c.why;
  }
}

// Calls remeasurement_title directly, including a row without a type, which falls back to a
// general title. The same title serves as the narration when a row has no note, as the next test
// shows.
TEST(Journals, RemeasurementTitles) {
  const std::vector<std::pair<std::optional<LeaseModificationType>, const char*>> cases = {
      {LeaseModificationType::kFloatingRateChange, "Remeasurement — Floating rate change"},
      {LeaseModificationType::kCpiIndexEscalation, "Remeasurement — CPI / index escalation"},
      {LeaseModificationType::kStructuralModification, "Remeasurement — Structural modification / extension"},
      {LeaseModificationType::kPartialTermination, "Remeasurement — Partial termination / decrease in scope"},
      {LeaseModificationType::kScopeIncrease, "Remeasurement — Scope increase (not separate lease)"},
      {LeaseModificationType::kEarlyTermination, "Remeasurement — Early termination"},
      {std::nullopt, "Remeasurement — Lease remeasurement"},
  };
  for (const auto& [type, title] : cases) EXPECT_EQ(remeasurement_title(type), title);
}

TEST(Journals, NotesAndNarrationsOfEvents) {
  struct Case {
    const char* why;
    std::optional<LeaseModificationType> type;
    std::optional<std::string> note;
    // Chooses which amounts the row gets: true sets the derecognition, settlement and loss, false
    // sets a remeasurement only, so the entry under test is the first one after the initial entry.
    bool derecognise;
    std::vector<std::string> narrations;  // of the first entry after the initial one
  };
  // A note on the row replaces the default text on the asset and liability lines only. The
  // settlement and loss lines keep their fixed wording, as the two early termination cases show.
  const std::vector<Case> cases = {
      {"early termination, default note", LeaseModificationType::kEarlyTermination, std::nullopt, true,
       {"Early termination", "Early termination", "Termination settlement receivable", "Loss on early termination"}},
      {"early termination with the row's note", LeaseModificationType::kEarlyTermination, "Handed back early", true,
       {"Handed back early", "Handed back early", "Termination settlement receivable", "Loss on early termination"}},
      {"decrease in scope, default note", LeaseModificationType::kPartialTermination, std::nullopt, true,
       {"Partial termination / decrease in scope", "Partial termination / decrease in scope",
        "Loss on decrease in scope (IFRS 16.46)"}},
      {"remeasurement: the title is the default note", LeaseModificationType::kScopeIncrease, std::nullopt, false,
       {"Remeasurement — Scope increase (not separate lease)", "Remeasurement — Scope increase (not separate lease)"}},
      {"remeasurement with the row's note", LeaseModificationType::kCpiIndexEscalation, "CPI 5%", false,
       {"CPI 5%", "CPI 5%"}},
  };
  for (const Case& c : cases) {
    AmortizationRow r = row(3);
    r.modification_type = c.type;
    r.modification_note = c.note;
    if (c.derecognise) {
      // Only narrations are compared, so these amounts merely have to be large enough, and of the
      // right sign, to bring out each line. The settlement is set for both types, but the decrease
      // in scope has no line for it and so expects three narrations instead of four.
      r.scope_derecognition_liability = D("100.00");
      r.scope_derecognition_rou = D("150.00");
      r.termination_settlement = D("-20.00");
      r.modification_gain_loss = D("-70.00");
    } else {
      r.remeasurement_adjustment = D("10.00");
    }
    const LeaseInput input = standard_lease();
    JournalSource source;
    source.input = &input;
    const std::vector<AmortizationRow> rows = {r};
    source.rows = rows;
    const auto journals = build_journals(source);
    std::vector<std::string> narrations;
    // Index 0 is the initial entry. The row has no balance and no payment, so index 1 is the event
    // and not a lease payment.
    for (const JournalLine& line : journals.at(1).lines) narrations.push_back(line.narration);
    EXPECT_EQ(narrations, c.narrations) << c.why;
  }
  // The payment, contingent rent and depreciation narrations.
  AmortizationRow r = paying_row(2);
  // Adds the contingent rent entry, so that one row yields payment, contingent rent and
  // depreciation together.
  r.contingent_rent = D("5.00");
  const LeaseInput input = standard_lease();
  JournalSource source;
  source.input = &input;
  const std::vector<AmortizationRow> rows = {r};
  source.rows = rows;
  std::vector<std::string> narrations;
  for (const JournalEntry& entry : build_journals(source)) {
    // The initial entry is skipped by its title; its narrations have a test of their own.
    if (entry.title == "Initial recognition") continue;
    for (const JournalLine& line : entry.lines) narrations.push_back(line.narration);
  }
  // Seven narrations from three entries in posting order: three for the payment, two for the
  // contingent rent and two for the depreciation.
  EXPECT_EQ(narrations, (std::vector<std::string>{
                            "Principal settlement", "Accrued lease interest", "Cash rental payment",
                            "Section 20.11 contingent rent expensed as incurred",
                            "CPI / index contingent cash adjustment", "Straight-line depreciation of ROU asset",
                            "Accumulated depreciation"}));
}

TEST(Journals, TakeOnOfImportedBalances) {
  struct Case {
    const char* why;
    const char* liability;
    const char* rou;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"an asset above the liability: the difference is credited to retained earnings", "50000.00", "45000.00",
       "Initial recognition @Commencement: Dr Right-of-use asset 45000.00; Cr Lease liability 50000.00; "
       "Dr Retained earnings 5000.00"},
      {"an asset below the liability is debited", "40000.00", "45000.00",
       "Initial recognition @Commencement: Dr Right-of-use asset 45000.00; Cr Lease liability 40000.00; "
       "Cr Retained earnings 5000.00"},
      {"equal balances need no third line", "45000.00", "45000.00",
       "Initial recognition @Commencement: Dr Right-of-use asset 45000.00; Cr Lease liability 45000.00"},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    // Cash at commencement was paid before the import and is inside the balances.
    input.initial_direct_costs = D("300.00");
    JournalSource source;
    source.input = &input;
    // Retained earnings takes the difference between the two balances, on the side that closes the
    // entry: 50000.00 against 45000.00 needs a debit of 5000.00, 40000.00 against 45000.00 a
    // credit of 5000.00, and equal balances no line.
    source.initial_liability = D(c.liability);
    source.initial_rou = D(c.rou);
    source.payment_at_commencement = D("1000.00");
    // Setting a take-on period changes the initial entry: the 300.00 of direct costs and the
    // 1000.00 paid at commencement no longer give bank lines. It is also the first period that is
    // posted, so period 3 itself is included.
    source.take_on_period = 3;
    // Two rows lie before the take-on and two from it onwards, which tests the boundary from both
    // sides.
    const std::vector<AmortizationRow> rows = {paying_row(1), paying_row(2), paying_row(3), paying_row(4)};
    source.rows = rows;
    const auto journals = build_journals(source);
    // Unlike the fixed amounts in initial_entry, these entries must balance, since retained
    // earnings absorbs the difference.
    expect_balanced(journals, c.why);
    const auto texts = journal_texts(journals);
    EXPECT_EQ(texts.at(0), c.expected) << c.why;
    // The rows before the take-on are history: only periods 3 and 4 are posted.
    ASSERT_EQ(texts.size(), 5u) << c.why;
    // The five entries are the initial one plus a payment and a depreciation for each of two rows.
    // Checking the first and the last row entry therefore shows that posting starts at period 3
    // and runs to period 4.
    EXPECT_EQ(*journals[1].period_label, "Period 3") << c.why;
    EXPECT_EQ(*journals[4].period_label, "Period 4") << c.why;
  }
}

}  // namespace
}  // namespace leasedesk
