// Partial terminations (decrease in scope) and scope increases: the derecognised
// share and its gain or loss, the remeasurement of what remains, the IFRS 16.45
// refusal, and the journals that carry it all.

#include "engine/discount_rates.h"
#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// The percent and the rate are optional so that the refusal cases can leave them out. The defaults
// of 600.00 and 11% are the terms for what remains of the lease.
LeaseModification partial(std::uint32_t period, std::optional<double> percent, const char* payment = "600.00",
                          std::optional<double> rate = 11.0) {
  LeaseModification m = modification(kPartial, period, payment, rate);
  m.scope_decrease_percent = percent;
  return m;
}

// The change happens in two steps: the given share of the liability and of the asset is removed at
// the values of the unmodified row 9, then what remains is remeasured. The percent drives the
// first step alone, so the remeasured opening balance is the same in every case.
TEST(ModificationScope, PartialTerminationDerecognisesItsShare) {
  struct Case {
    double percent;
    const char* note_percent;
  };
  // 37.25 shows that the note prints one decimal, 37.2, while the amounts use the full 0.3725.
  const std::vector<Case> cases = {{40.0, "40.0"}, {25.0, "25.0"}, {0.5, "0.5"}, {99.5, "99.5"}, {37.25, "37.2"}};
  const auto plain = compile(two_year_lease());
  ASSERT_TRUE(plain.ok());
  const AmortizationRow& before = plain->result.amortization[8];  // row 9 unmodified
  for (const Case& c : cases) {
    const std::string why = "partial termination of " + std::string(c.note_percent) + "%";
    const auto lease = compile(with_modifications(two_year_lease(), {partial(9, c.percent)}));
    ASSERT_TRUE(lease.ok()) << why << ": " << lease.error();
    const AmortizationRow& row = lease->result.amortization[8];
    const Decimal fraction = decimal_or_zero(c.percent).div(D("100")).value();
    // Taken from the unmodified opening balance, before the new payment or rate plays a part. At
    // 40% that is about 5887 of 14718.
    const Decimal liability_part = before.opening_balance.mul(fraction).value().round_cents();
    // The asset before row 9's depreciation.
    const Decimal carrying = before.rou_carrying_amount.add(before.rou_depreciation).value();
    const Decimal rou_part = carrying.mul(fraction).value().round_cents();
    EXPECT_EQ(row.scope_derecognition_liability, liability_part) << why;
    EXPECT_EQ(row.scope_derecognition_rou, rou_part) << why;
    // Positive is a gain: more liability than asset leaves the books. At 40% about 5887 less about
    // 5665 gives a gain of about 222.
    EXPECT_EQ(row.modification_gain_loss, liability_part.sub(rou_part).value()) << why;
    EXPECT_EQ(row.modification_type, kPartial) << why;
    EXPECT_EQ(row.modification_note, "Partial termination — " + std::string(c.note_percent) +
                                         "% scope derecognised, payment 600.00, revised rate 11.00% p.a.")
        << why;
    // What remains is remeasured: 16 payments of 600.00 at 11% a year.
    const Decimal remeasured =
        annuity_present_value(D("600.00"), periodic_rate_from_percent(11.0, 12), 16, false).value().round_cents();
    // 16 is 24 - 9 + 1, since row 9 already pays the new amount. The cent allows for rounding
    // between the annuity and the schedule.
    EXPECT_LE(row.opening_balance.sub(remeasured).value().abs(), D("0.01")) << why;
    expect_sound_modified_schedule(lease->result, why);
  }
}

// The order of the entries matters: the share must be derecognised before the remainder is
// remeasured, and both come before the period's payment.
TEST(ModificationScope, PartialTerminationJournals) {
  const auto lease = compile(with_modifications(two_year_lease(), {partial(9, 40.0)}));
  ASSERT_TRUE(lease.ok()) << lease.error();
  const AmortizationRow& row = lease->result.amortization[8];
  std::vector<std::string> titles;
  for (const JournalEntry& entry : lease->result.journals) {
    // Entries are matched to row 9 by its period label and keep the order of the journal list.
    if (entry.period_label == row.period_label) titles.push_back(entry.title);
  }
  // Decrease in scope, then the remeasurement of what remains, then the period's payment.
  ASSERT_GE(titles.size(), 3u);
  // The size check above guards these indexes; further entries of the period are left unchecked.
  EXPECT_EQ(titles[0], "Partial termination — decrease in scope");
  EXPECT_EQ(titles[1], "Remeasurement — Partial termination / decrease in scope");
  EXPECT_EQ(titles[2], "Lease payment");
}

// The bounds are exclusive, so 0 and 100 are both refused. The case with 120 percent and no rate
// breaks two rules and shows that the percent is checked first.
TEST(ModificationScope, PartialTerminationRefusals) {
  struct Case {
    const char* why;
    LeaseModification modification;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no percent", partial(9, std::nullopt), "Partial termination requires scope decrease percent (IFRS 16.46)."},
      {"all of it", partial(9, 100.0), "Scope decrease percent must be greater than 0 and less than 100."},
      {"none of it", partial(9, 0.0), "Scope decrease percent must be greater than 0 and less than 100."},
      {"a negative share", partial(9, -10.0), "Scope decrease percent must be greater than 0 and less than 100."},
      {"the percent is checked before the rate", partial(9, 120.0, "600.00", std::nullopt),
       "Scope decrease percent must be greater than 0 and less than 100."},
      {"no revised rate", partial(9, 40.0, "600.00", std::nullopt),
       "Partial termination requires a revised borrowing rate at the effective date."},
      {"a negative revised rate", partial(9, 40.0, "600.00", -2.0), "Borrowing rate cannot be negative."},
  };
  for (const Case& c : cases) {
    const auto lease = compile(with_modifications(two_year_lease(), {c.modification}));
    ASSERT_FALSE(lease.ok()) << c.why;
    EXPECT_EQ(lease.error(), c.error) << c.why;
  }
}

// A scope increase moves the asset by the same amount as the liability. The percent serves the
// note alone: it may be missing, and the expected amounts are the same with and without it.
TEST(ModificationScope, ScopeIncreaseMovesAssetWithLiability) {
  struct Case {
    const char* why;
    std::optional<double> percent;
    const char* description;
    const char* note;
  };
  const std::vector<Case> cases = {
      {"without a percent", std::nullopt, "", "Scope increase — payment 1500.00, revised rate 13.00% p.a."},
      {"with a percent", 50.0, "", "Scope increase — 50.0% additional scope, payment 1500.00, revised rate 13.00% p.a."},
      {"with a description", 50.0, "Second floor added", "Second floor added"},
  };
  const auto plain = compile(two_year_lease());
  ASSERT_TRUE(plain.ok());
  const AmortizationRow& before = plain->result.amortization[5];
  for (const Case& c : cases) {
    LeaseModification m = modification(kIncrease, 6, "1500.00", 13.0);
    m.scope_increase_percent = c.percent;
    m.description = c.description;
    const auto lease = compile(with_modifications(two_year_lease(), {m}));
    ASSERT_TRUE(lease.ok()) << c.why << ": " << lease.error();
    const AmortizationRow& row = lease->result.amortization[5];
    EXPECT_EQ(row.modification_note, c.note) << c.why;
    // 19 is 24 - 6 + 1. The liability goes from about 17226 to about 25633, a movement of about
    // 8407.
    const Decimal remeasured =
        annuity_present_value(D("1500.00"), periodic_rate_from_percent(13.0, 12), 19, false).value().round_cents();
    EXPECT_LE(row.opening_balance.sub(remeasured).value().abs(), D("0.01")) << c.why;
    const Decimal movement = *row.remeasurement_adjustment;
    EXPECT_EQ(row.opening_balance, before.opening_balance.add(movement).value()) << c.why;
    const Decimal carrying_before = before.rou_carrying_amount.add(before.rou_depreciation).value();
    // Adding back row 6's depreciation gives the asset at the start of the row, where the movement
    // is applied.
    EXPECT_EQ(row.rou_carrying_amount.add(row.rou_depreciation).value(), carrying_before.add(movement).value())
        << c.why;
    // The whole increase goes through the remeasurement adjustment, so the scope recognition
    // fields stay empty.
    EXPECT_FALSE(row.scope_recognition_liability.has_value()) << c.why;
    EXPECT_FALSE(row.scope_recognition_rou.has_value()) << c.why;
    expect_sound_modified_schedule(lease->result, c.why);
  }
}

// The asset can fall by no more than it holds, so a larger cut in the liability would break the
// equal movement that ScopeIncreaseMovesAssetWithLiability checks.
TEST(ModificationScope, ScopeIncreaseThatWouldTakeTheAssetBelowZeroIsRefused) {
  // A lease incentive leaves the asset well below the liability; a much lower payment
  // would cut the liability by more than the asset holds.
  LeaseInput input = two_year_lease();
  input.lease_incentive_received = D("9000.00");
  const auto plain = compile(input);
  ASSERT_TRUE(plain.ok()) << plain.error();
  const AmortizationRow& before = plain->result.amortization[5];
  // The asset at the start of row 6: 21243.39 - 9000.00 = 12243.39 at commencement, less five
  // months of 510.14, leaves 9692.69.
  const Decimal carrying = before.rou_carrying_amount.add(before.rou_depreciation).value();
  const auto lease = compile(with_modifications(input, {modification(kIncrease, 6, "100.00", 12.0)}));
  ASSERT_FALSE(lease.ok());
  const Decimal remeasured = annuity_present_value(D("100.00"), D("0.01"), 19, false).value();
  // 19 payments of 100.00 are worth 1722.60 against an opening balance of 17226.01, a movement of
  // -15503.41.
  const Decimal movement = remeasured.sub(before.opening_balance).value().round_cents();
  EXPECT_EQ(lease.error(), "Scope increase: liability movement (" + movement.to_string() +
                               ") must equal ROU movement (" + carrying.negated().to_string() + ") per IFRS 16.45.");
  // The literal amounts pin the message independently of the calculation above.
  EXPECT_EQ(lease.error(),
            "Scope increase: liability movement (-15503.41) must equal ROU movement (-9692.69) per IFRS 16.45.");
  // A payment that keeps the asset above zero goes through.
  EXPECT_TRUE(compile(with_modifications(input, {modification(kIncrease, 6, "700.00", 12.0)})).ok());
}

// The revised rate is required and may not be negative. A missing percent, by contrast, is
// accepted, as ScopeIncreaseMovesAssetWithLiability shows.
TEST(ModificationScope, ScopeIncreaseRefusals) {
  const auto no_rate = compile(with_modifications(two_year_lease(), {modification(kIncrease, 6, "1500.00")}));
  EXPECT_EQ(no_rate.error(), "Scope increase requires a revised borrowing rate at the effective date.");
  const auto negative = compile(with_modifications(two_year_lease(), {modification(kIncrease, 6, "1500.00", -1.0)}));
  EXPECT_EQ(negative.error(), "Borrowing rate cannot be negative.");
}

}  // namespace
}  // namespace leasedesk
