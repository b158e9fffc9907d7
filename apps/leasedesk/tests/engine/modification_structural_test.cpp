// Structural modifications and term extensions: the new end moves the last row, the
// liability is remeasured at the new rate over the new term, and stepped payments
// are checked and paid period by period.

#include "core/rates.h"
#include "engine/discount_rates.h"
#include "engine/modification_structural.h"
#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// The end date is passed on as text, so a test can also supply one that does not exist in the
// calendar.
LeaseModification extension(std::uint32_t period, const char* new_end, const char* payment = "1100.00",
                            std::optional<double> rate = 10.0) {
  LeaseModification m = modification(kStructural, period, payment, rate);
  m.new_contract_end_date = new_end;
  return m;
}

// Entries for periods first..last: `low` for the first half, `high` after.
std::vector<CustomPaymentEntry> steps(std::uint32_t first, std::uint32_t last, const char* low, const char* high) {
  std::vector<CustomPaymentEntry> entries;
  // For periods 13 to 36 this is 25, so 13 to 24 get `low` and 25 to 36 get `high`. With an odd
  // count the extra period gets `high`. `last` must not lie before `first`.
  const std::uint32_t half = first + (last - first + 1) / 2;
  for (std::uint32_t q = first; q <= last; ++q) entries.push_back({q, D(q < half ? low : high), std::nullopt});
  return entries;
}

// Period 13 starts on 2025-01-01, so an end of 2026-12-31 leaves 24 months. With the 12 rows
// before the change that makes 36 instead of 24.
TEST(ModificationStructural, ExtensionAddsRowsAndRemeasuresOverTheNewTerm) {
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = two_year_lease();
    if (advance) input = in_advance(input);
    const auto lease = compile(with_modifications(input, {extension(13, "2026-12-31")}));
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    ASSERT_EQ(rows.size(), 36u) << why;
    const AmortizationRow& row = rows[12];
    EXPECT_EQ(row.modification_note, "Structural modification / extension — payment 1100.00, rate 10.00% p.a.") << why;
    EXPECT_EQ(row.modification_type, kStructural) << why;
    const Decimal rate = periodic_rate_from_percent(10.0, 12);
    // The 24 periods are counted from row 13. In advance the annuity leaves out the payment due at
    // once, because row 12 has made it, and values the other 23.
    const Decimal expected = annuity_present_value(D("1100.00"), rate, 24, advance).value().round_cents();
    EXPECT_LE(row.opening_balance.sub(expected).value().abs(), D("0.01")) << why;
    EXPECT_EQ(row.interest_expense, row.opening_balance.mul(rate).value().round_cents()) << why;
    // 36 payments in all, each once: in advance the first is at commencement, the one at
    // the start of period 13 is row 12's, and the last row pays nothing.
    const Decimal paid = advance ? D("12000.00").add(D("25300.00")).value() : D("12000.00").add(D("26400.00")).value();
    // The new payment is made 24 times in arrears, 26400.00, and 23 times by the rows in advance,
    // 25300.00. Row 12 still pays the old 1000.00 in both.
    EXPECT_EQ(paid_by_rows(lease->result), paid) << why;
    // The asset left at period 13 is depreciated over the 24 rows that remain.
    EXPECT_EQ(rows[13].rou_depreciation, row.rou_depreciation) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

// Twelve payments of 1100.00 and twelve of 1150.00 replace the level payment. The rows are checked
// one by one, and the opening balance is rebuilt from two annuities.
TEST(ModificationStructural, SteppedPaymentsArePaidPeriodByPeriod) {
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = two_year_lease();
    if (advance) input = in_advance(input);
    LeaseModification m = extension(13, "2026-12-31");
    std::vector<CustomPaymentEntry> entries = steps(13, 36, "1100.00", "1150.00");
    std::reverse(entries.begin(), entries.end());  // any order: they are sorted by period
    m.remaining_payments = entries;
    const auto lease = compile(with_modifications(input, {m}));
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    ASSERT_EQ(rows.size(), 36u) << why;
    // In arrears row q pays the payment of period q; in advance the payment due at the
    // start of period q + 1, and the last row nothing.
    for (std::uint32_t q = 13; q <= 36; ++q) {
      // In advance the step shows one row early: row 24 pays the 1150.00 due at the start of
      // period 25, while in arrears it still pays 1100.00.
      const std::uint32_t due = advance ? q + 1 : q;
      const char* expected = due > 36 ? "0" : due < 25 ? "1100.00" : "1150.00";
      EXPECT_EQ(rows[q - 1].payment, D(expected)) << why << " row " << q;
    }
    // The value of the steps at 10% a year, from first principles.
    const Decimal rate = periodic_rate_from_percent(10.0, 12);
    // In advance this covers 11 payments, after 1 to 11 months, since the one due at once belongs
    // to row 12. In arrears it covers 12.
    const Decimal first_year = annuity_present_value(D("1100.00"), rate, 12, advance).value();
    const Decimal second_year = annuity_present_value(D("1150.00"), rate, 12, false).value();
    // The second annuity gives a value twelve months after the start of period 13, so it is
    // discounted by twelve more months to reach that date.
    const Decimal deferred = second_year.div(compound_factor(rate, 12).value()).value();
    // The second annuity places its payments after 13 to 24 months, but in advance they fall after
    // 12 to 23. The bridge adds one payment at month 12 and takes away the one at month 24; in
    // arrears no correction is needed.
    const Decimal bridge =
        advance ? D("1150.00").div(compound_factor(rate, 12).value()).value().sub(
                      D("1150.00").div(compound_factor(rate, 24).value()).value()).value()
                : D("0");
    const Decimal expected = first_year.add(deferred).value().add(bridge).value().round_cents();
    EXPECT_LE(rows[12].opening_balance.sub(expected).value().abs(), D("0.01")) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

// The checks cover the number of entries, the run of periods, the amounts, and the match between
// the first entry and the new payment. The lists start from a full set for periods 13 to 36, so
// each one breaks a single rule.
TEST(ModificationStructural, SteppedPaymentChecks) {
  struct Case {
    const char* why;
    std::vector<CustomPaymentEntry> entries;
    const char* error;  // nullptr: accepted
  };
  // Both helpers take the list by value, so `full` stays intact for the cases that follow.
  auto with = [](std::vector<CustomPaymentEntry> entries, std::uint32_t period, const char* amount) {
    for (CustomPaymentEntry& e : entries) {
      if (e.period == period) e.amount = D(amount);
    }
    return entries;
  };
  auto without = [](std::vector<CustomPaymentEntry> entries, std::uint32_t period) {
    std::erase_if(entries, [&](const CustomPaymentEntry& e) { return e.period == period; });
    return entries;
  };
  const auto full = steps(13, 36, "1100.00", "1150.00");
  // Dropping period 20 and adding 37 keeps the count at 24, so the entries pass the count check
  // and fail on the run of periods.
  auto gap = without(full, 20);
  gap.push_back({37, D("1150.00"), std::nullopt});
  // The count is again 24, but period 21 appears twice and 20 is missing.
  auto repeated = without(full, 20);
  repeated.push_back({21, D("1150.00"), std::nullopt});
  const std::vector<Case> cases = {
      {"one entry short", without(full, 36),
       "Stepped remaining payments must supply exactly 24 amounts (one per remaining period)."},
      {"one entry too many", [&] { auto e = full; e.push_back({37, D("1.00"), std::nullopt}); return e; }(),
       "Stepped remaining payments must supply exactly 24 amounts (one per remaining period)."},
      {"a gap filled after the end", gap, "Stepped remaining payment periods must be consecutive from 13 to 36."},
      {"a period given twice", repeated, "Stepped remaining payment periods must be consecutive from 13 to 36."},
      {"a zero amount", with(full, 30, "0"), "Stepped remaining payment amounts must be greater than zero."},
      {"the first amount differs from the new payment", with(full, 13, "1100.01"),
       "New payment amount must equal the first stepped remaining payment."},
      {"the first amount equal in value with other places", with(full, 13, "1100.0"), nullptr},
  };
  for (const Case& c : cases) {
    LeaseModification m = extension(13, "2026-12-31");
    m.remaining_payments = c.entries;
    const auto lease = compile(with_modifications(two_year_lease(), {m}));
    // The accepted case gives 1100.0 against a new payment of 1100.00: the comparison is by value,
    // not by the number of places.
    if (c.error == nullptr) {
      EXPECT_TRUE(lease.ok()) << c.why << ": " << lease.error();
      continue;
    }
    ASSERT_FALSE(lease.ok()) << c.why;
    EXPECT_EQ(lease.error(), c.error) << c.why;
  }
  // A last period before the first expects one entry.
  EXPECT_EQ(stepped_remaining_payments({}, 5, 4, D("1")).error(),
            "Stepped remaining payments must supply exactly 1 amounts (one per remaining period).");
}

// A structural modification needs both a rate and a new end date. The date must exist in the
// calendar and lie after the first day of the remaining term, which for period 13 is 2025-01-01;
// that day itself is refused.
TEST(ModificationStructural, Refusals) {
  struct Case {
    const char* why;
    LeaseModification modification;
    const char* error;
  };
  LeaseModification no_end = extension(13, "2026-12-31");
  // extension() sets an end date in each call, so the missing one has to be made by hand.
  no_end.new_contract_end_date.reset();
  const std::vector<Case> cases = {
      {"no rate", extension(13, "2026-12-31", "1100.00", std::nullopt),
       "Structural modification requires a new borrowing rate."},
      {"negative rate", extension(13, "2026-12-31", "1100.00", -1.0), "Borrowing rate cannot be negative."},
      {"no new end date", no_end, "Structural modification requires a new contract end date."},
      {"a new end date that is no date", extension(13, "2026-02-30"), "Invalid date '2026-02-30'. Use YYYY-MM-DD."},
      {"a new end on the start of the remaining term", extension(13, "2025-01-01"),
       "New contract end date must be after the start of the remaining term."},
      {"a new end before it", extension(13, "2024-11-30"),
       "New contract end date must be after the start of the remaining term."},
  };
  for (const Case& c : cases) {
    const auto lease = compile(with_modifications(two_year_lease(), {c.modification}));
    ASSERT_FALSE(lease.ok()) << c.why;
    EXPECT_EQ(lease.error(), c.error) << c.why;
  }
}

// The row count is the rows before the change plus the intervals from its start to the new end,
// with a part interval counted as a whole one. Period 7 starts on 2024-07-01, so an end of
// 2024-12-31 gives 6 + 6 = 12 rows; in the annual case it is 1 + 4 = 5.
TEST(ModificationStructural, NewEndSetsTheLastRow) {
  struct Case {
    const char* why;
    PaymentInterval interval;
    std::uint32_t period;
    const char* new_end;
    std::size_t rows;
  };
  const std::vector<Case> cases = {
      {"a day after the remaining term starts: one row", PaymentInterval::kMonthly, 13, "2025-01-02", 13},
      {"shortened to the first year", PaymentInterval::kMonthly, 7, "2024-12-31", 12},
      {"extended by a year", PaymentInterval::kMonthly, 13, "2026-12-31", 36},
      // Remaining term from 2025-01-01: 25 months, 9 quarters after the first 4.
      {"quarterly, part of a quarter rounds up", PaymentInterval::kQuarterly, 5, "2027-02-15", 13},
      {"annually, extended to five years", PaymentInterval::kAnnually, 2, "2028-12-31", 5},
  };
  for (const Case& c : cases) {
    LeaseInput input = two_year_lease();
    // The interval also sets where the modified period starts: period 5 by quarters and period 2
    // by years both begin on 2025-01-01, like period 13 by months.
    input.financial.payment_interval = c.interval;
    const auto lease = compile(with_modifications(input, {extension(c.period, c.new_end)}));
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    EXPECT_EQ(lease->result.amortization.size(), c.rows) << c.why;
    expect_sound_modified_schedule(lease->result, c.why);
  }
}

// The limit for a later modification is the last row of the changed schedule, not of the original
// one. Period 30 lies past the original 24 rows but within 36, and period 18 lies within 24 but
// past 12.
TEST(ModificationStructural, LaterModificationsFollowTheNewTerm) {
  // Inside the extension a later modification applies; after a shortened term it lies
  // beyond the schedule.
  const auto extended = compile(with_modifications(
      two_year_lease(), {extension(13, "2026-12-31"),
                         modification(LeaseModificationType::kFloatingRateChange, 30, "1100.00", 8.0)}));
  ASSERT_TRUE(extended.ok()) << extended.error();
  EXPECT_EQ(extended->result.amortization[29].modification_type, LeaseModificationType::kFloatingRateChange);
  expect_sound_modified_schedule(extended->result, "extended, then floated");

  const auto shortened = compile(with_modifications(
      two_year_lease(), {extension(7, "2024-12-31"),
                         modification(LeaseModificationType::kFloatingRateChange, 18, "1100.00", 8.0)}));
  ASSERT_FALSE(shortened.ok());
  // The message names the last period of the shortened schedule, 12, which shows that the check
  // runs after the new term is known.
  EXPECT_EQ(shortened.error(),
            "Modification 'FloatingRateChange' takes effect from period 18, which is beyond the final schedule "
            "period (12). Correct the effective date/period or remove the modification.");
}

// The balloon must move with the end of the lease from row 24 to row 36, and must not stay behind
// or be paid twice.
TEST(ModificationStructural, BalloonIsPaidOnceAtTheNewEnd) {
  for (bool advance : {false, true}) {
    const std::string why = advance ? "advance" : "arrears";
    LeaseInput input = two_year_lease();
    if (advance) input = in_advance(input);
    input.financial.balloon_payment = D("5000.00");
    const auto lease = compile(with_modifications(input, {extension(13, "2026-12-31")}));
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    ASSERT_EQ(rows.size(), 36u);
    // Covers row 24 as well, where the balloon would fall without the extension.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_LT(rows[i].payment, D("5000.00")) << why << i;
    // In arrears the last row pays 1100.00 + 5000.00 = 6100.00. In advance its regular payment was
    // made by row 35, so the balloon stands alone.
    EXPECT_EQ(rows.back().payment, advance ? D("5000.00") : D("6100.00")) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

}  // namespace
}  // namespace leasedesk
