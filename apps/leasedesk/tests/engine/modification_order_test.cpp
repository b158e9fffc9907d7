// The order in which a lease's modifications are applied (by period, input order
// within a period), the note and amounts each row carries, and a lease carrying every
// kind of modification at once.

#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

// Two changes to period 6, both to a payment of 1500.00 but at 13% and 9%, are compiled in each
// order. The one applied last decides the row's note, type and interest rate, while the adjustment
// has to add up both.
TEST(ModificationOrder, SamePeriodAppliesInInputOrderAndTheRowCarriesEveryChange) {
  struct Case {
    const char* why;
    std::vector<LeaseModification> modifications;
    const char* note;
    LeaseModificationType type;
    // The monthly rate as a decimal fraction, kept as text so that it stays exact: 9% a year is 9
    // / 1200 = 0.0075, and 13 / 1200 recurs, so it is written out to 28 decimal places.
    const char* row_rate;
  };
  const LeaseModification increase = modification(kIncrease, 6, "1500.00", 13.0);
  const LeaseModification floating = modification(kFloating, 6, "1500.00", 9.0);
  const std::vector<Case> cases = {
      {"scope increase, then floating rate change", {increase, floating},
       "Floating rate change — payment 1500.00, rate 9.00% p.a.", kFloating, "0.0075"},
      {"floating rate change, then scope increase", {floating, increase},
       "Scope increase — payment 1500.00, revised rate 13.00% p.a.", kIncrease, "0.0108333333333333333333333333"},
  };
  // The scope increase compiled by itself gives the baseline from which the floating rate change's
  // share is separated further down.
  const auto increase_alone = compile(with_modifications(two_year_lease(), {increase}));
  ASSERT_TRUE(increase_alone.ok()) << increase_alone.error();
  // Rows are indexed from zero, so index 5 is period 6.
  const Decimal increase_adjustment = *increase_alone->result.amortization[5].remeasurement_adjustment;
  for (const Case& c : cases) {
    LeaseInput input = two_year_lease();
    input.modifications = c.modifications;
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    const AmortizationRow& row = rows[5];
    EXPECT_EQ(row.modification_note, c.note) << c.why;
    EXPECT_EQ(row.modification_type, c.type) << c.why;
    // Payments fall in arrears here, so the month's interest is charged on the whole opening
    // balance. The rate used shows which modification was in force last.
    EXPECT_EQ(row.interest_expense, row.opening_balance.mul(D(c.row_rate)).value().round_cents()) << c.why;
    // The row's adjustment is the whole change of the liability in the period, so the
    // journals post all of it.
    EXPECT_EQ(*row.remeasurement_adjustment, row.opening_balance.sub(rows[4].closing_balance).value()) << c.why;
    expect_sound_modified_schedule(lease->result, c.why);
  }
  // Scope increase first: the row's adjustment is the scope increase's plus what the
  // floating rate change then did to the liability, not the latter alone.
  const auto first = compile(with_modifications(two_year_lease(), {increase, floating}));
  ASSERT_TRUE(first.ok());
  const AmortizationRow& row = first->result.amortization[5];
  // Both schedules are identical up to period 5, so the difference between their opening balances
  // in period 6 is what the floating rate change added on top of the scope increase.
  const Decimal floating_part =
      row.opening_balance.sub(increase_alone->result.amortization[5].opening_balance).value();
  EXPECT_GT(floating_part, D("0"));  // 9% values the same payments higher than 13%
  EXPECT_EQ(*row.remeasurement_adjustment, increase_adjustment.add(floating_part).value());
}

TEST(ModificationOrder, AppliedByPeriodWhateverTheInputOrder) {
  // Period 0 leaves the effective date to decide where the change falls.
  LeaseModification by_date = modification(kFloating, 0, "1020.00", 11.0);
  by_date.effective_date = "2024-03-15";  // period 3 of a lease from 2024-01-01
  LeaseModification period_wins = modification(kCpi, 5, "1030.00");
  period_wins.effective_date = "2024-09-20";  // period 9, but the period given is 5
  LeaseInput input = two_year_lease();
  // Listed as periods 8, 5 and 3, the reverse of the order in which they must take effect.
  input.modifications = {modification(kFloating, 8, "1040.00", 10.0), period_wins, by_date};
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  // Collecting the periods of the marked rows catches a change that landed in the wrong row as
  // well as one that was dropped.
  std::vector<std::uint32_t> with_events;
  for (const AmortizationRow& row : rows) {
    if (row.modification_type) with_events.push_back(row.period);
  }
  EXPECT_EQ(with_events, (std::vector<std::uint32_t>{3, 5, 8}));
  EXPECT_EQ(rows[2].modification_note, "Floating rate change — payment 1020.00, rate 11.00% p.a.");
  // This change brings no rate of its own, and the expected note quotes 12.00%, not the 11.00% set
  // in period 3.
  EXPECT_EQ(rows[4].modification_note, "CPI / index escalation — payment 1030.00, rate 12.00% p.a.");
  EXPECT_EQ(rows[7].modification_note, "Floating rate change — payment 1040.00, rate 10.00% p.a.");
  // A new payment applies from the effective period itself, not from the one after it.
  EXPECT_EQ(rows[2].payment, D("1020.00"));
  EXPECT_EQ(rows[4].payment, D("1030.00"));
  EXPECT_EQ(rows[7].payment, D("1040.00"));
  expect_sound_modified_schedule(lease->result, "three periods");
}

TEST(ModificationOrder, EveryKindInOneLease) {
  // A five-year lease that is escalated, re-rated, extended with stepped payments,
  // partly terminated, enlarged and finally terminated: every row rolls forward, the
  // journals carry the liability and the asset, and the schedule closes at zero.
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = with_term_months(standard_lease(), 60);
    if (advance) input = in_advance(input);
    input.financial.balloon_payment = D("4000.00");
    LeaseModification extension = modification(LeaseModificationType::kStructuralModification, 25, "1100.00", 10.5);
    extension.new_contract_end_date = "2029-12-31";  // 72 months from the start
    std::vector<CustomPaymentEntry> steps;
    // Entries are numbered by period of the whole lease, not counted from the extension: 25 to 48
    // pay 1100.00 and 49 to 72 pay 1200.00, which fills the extended term exactly.
    for (std::uint32_t q = 25; q <= 72; ++q) steps.push_back({q, D(q < 49 ? "1100.00" : "1200.00"), std::nullopt});
    extension.remaining_payments = steps;
    LeaseModification decrease = modification(LeaseModificationType::kPartialTermination, 40, "800.00", 11.0);
    // A partial termination also derecognises part of both balances. The soundness check takes
    // those amounts off separately from the remeasurement adjustment.
    decrease.scope_decrease_percent = 30.0;
    LeaseModification increase = modification(kIncrease, 50, "1300.00", 11.5);
    increase.scope_increase_percent = 20.0;
    // Period 66 lies beyond the original 60 and exists only once the extension to 72 has been
    // applied, so this case also depends on the modifications being sorted by period.
    LeaseModification end = modification(LeaseModificationType::kEarlyTermination, 66, "0");
    end.settlement_amount = D("3500.00");
    // Deliberately out of order, with the termination first and the earliest change last.
    input.modifications = {end, increase, decrease, extension, modification(kFloating, 13, "1000.00", 13.5),
                           modification(kCpi, 7, "1030.00")};
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    // The term grows from 60 to 72 periods and the termination then cuts it to 66, so the
    // settlement is looked for in the last row.
    ASSERT_EQ(rows.size(), 66u) << why;
    std::vector<std::uint32_t> with_events;
    for (const AmortizationRow& row : rows) {
      if (row.modification_type) with_events.push_back(row.period);
    }
    EXPECT_EQ(with_events, (std::vector<std::uint32_t>{7, 13, 25, 40, 50, 66})) << why;
    EXPECT_EQ(rows.back().termination_settlement, D("3500.00")) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

TEST(ModificationOrder, TakeOnComesBeforeTheModificationsOfItsPeriod) {
  // Imported balances are what a modification of the same period changes; applied the
  // other way round the take-on would overwrite the modification and lose it.
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = with_term_months(standard_lease(), 24);
    if (advance) input = in_advance(input);
    input.migration = LeaseMigration{"2024-07-15", D("14000.00"), D("12500.00")};  // period 7
    // Eighteen payments of 1000.00 at 1% a month are worth 16398.27 in arrears, well away from the
    // imported 14000.00, so remeasuring in period 7 leaves a visible adjustment.
    input.modifications = {modification(kFloating, 7, "1000.00", 12.0), modification(kCpi, 15, "1040.00")};
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    const AmortizationRow& row = rows[6];
    // The row shows both events: the note stays that of the import, while the type is that of the
    // modification.
    EXPECT_EQ(row.modification_note, "Historical import — liability 14000.00, ROU 12500.00 at 2024-07-15") << why;
    EXPECT_EQ(row.modification_type, kFloating) << why;
    EXPECT_EQ(row.payment, D("1000.00")) << why;
    // The adjustment is measured from the imported liability. Had the import been applied last,
    // the row would open at exactly 14000.00.
    EXPECT_EQ(row.opening_balance, D("14000.00").add(*row.remeasurement_adjustment).value()) << why;
    EXPECT_EQ(rows[14].payment, D("1040.00")) << why;
    // Checking starts at row 7 because the result's initial balances are the imported ones, which
    // the rows before the take-on do not roll forward from.
    expect_sound_modified_schedule(lease->result, why, 7);
  }
}

TEST(ModificationOrder, ModifiedSchedulesStaySound) {
  struct Case {
    const char* why;
    std::function<LeaseInput()> lease;
  };
  // The rate is a plain double, so the 0.0 of the zero-rate case reaches the modification as a
  // given rate and not as a missing one. The 20 payments left from period 5 are then worth their
  // plain sum, 20000.00.
  auto floating_at = [](std::uint32_t p, const char* payment, double rate) {
    return modification(kFloating, p, payment, rate);
  };
  const std::vector<Case> cases = {
      {"rent-free months around a rate change, arrears",
       [&] {
         LeaseInput in = with_term_months(standard_lease(), 36);
         in.financial.deferred_period_months = 6;
         // Period 3 falls inside the six rent-free months, so the liability is remeasured before
         // any rent is due.
         return with_modifications(in, {floating_at(3, "1050.00", 14.0)});
       }},
      {"rent-free months around a rate change, advance",
       [&] {
         LeaseInput in = in_advance(with_term_months(standard_lease(), 36));
         in.financial.deferred_period_months = 6;
         return with_modifications(in, {floating_at(3, "1050.00", 14.0)});
       }},
      {"quarterly escalating lease, partly terminated",
       [&] {
         LeaseInput in = with_term_months(standard_lease(), 60);
         in.financial.payment_interval = PaymentInterval::kQuarterly;
         in.financial.payment_amount = D("9000.00");
         in.financial.payment_schedule = FixedAnnualEscalation{7.0};
         LeaseModification m = modification(LeaseModificationType::kPartialTermination, 9, "5000.00", 12.5);
         m.scope_decrease_percent = 45.0;
         return with_modifications(in, {m});
       }},
      {"annual lease with a guaranteed residual, extended",
       [&] {
         LeaseInput in = in_advance(with_term_months(standard_lease(), 60));
         in.financial.payment_interval = PaymentInterval::kAnnually;
         in.financial.payment_amount = D("100000.00");
         in.financial.guaranteed_residual = D("20000.00");
         LeaseModification m = modification(LeaseModificationType::kStructuralModification, 3, "90000.00", 11.0);
         // Moves the end from 60 months to 84 while the guaranteed residual is still outstanding.
         m.new_contract_end_date = "2030-12-31";
         return with_modifications(in, {m});
       }},
      {"IFRS for SMEs capped liability, scope increase",
       [&] {
         LeaseInput in = with_term_months(standard_lease(), 48);
         in.framework = AccountingFramework::kIfrsSme;
         in.sme_test = SmeClassificationTest{true, false, 0, 0};
         // At 1% a month, 48 payments of 1000.00 are worth 37973.96, more than this asset value,
         // so the cap takes effect.
         in.contract.asset_value = 35000.0;
         // Kept equal to the 48-month term, because a useful life that differs from the term is
         // refused when combined with modifications.
         in.contract.useful_life_months = 48;
         return with_modifications(in, {modification(kIncrease, 20, "1200.00", 12.0)});
       }},
      {"a zero new rate",
       [&] { return with_modifications(with_term_months(standard_lease(), 24), {floating_at(5, "1000.00", 0.0)}); }},
      {"a very long lease re-rated late",
       [&] {
         LeaseInput in = with_term_months(standard_lease(), 600);
         // At 2% a month over 600 months, the first payment of 1000.00 repays less than a cent of
         // capital before rounding, so cent rounding has hundreds of rows in which to build up
         // before the change in period 590.
         in.financial.borrowing_rate_percent = 24.0;
         return with_modifications(in, {floating_at(590, "1000.00", 30.0)});
       }},
  };
  for (const Case& c : cases) {
    const auto lease = compile(c.lease());
    // Stops the test at the first lease that fails to compile, since the next line reads its
    // result.
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    expect_sound_modified_schedule(lease->result, c.why);
  }
}

}  // namespace
}  // namespace leasedesk
