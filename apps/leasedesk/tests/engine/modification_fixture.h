#pragma once
// Helpers of the modification tests: building modifications and the properties every
// modified schedule keeps.

#include "engine/compile_lease.h"
#include "journal_text.h"
#include "lease_fixture.h"
#include "records/calculation_result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace leasedesk {

constexpr auto kFloating = LeaseModificationType::kFloatingRateChange;
constexpr auto kCpi = LeaseModificationType::kCpiIndexEscalation;
constexpr auto kIncrease = LeaseModificationType::kScopeIncrease;
constexpr auto kPartial = LeaseModificationType::kPartialTermination;
constexpr auto kStructural = LeaseModificationType::kStructuralModification;
constexpr auto kTermination = LeaseModificationType::kEarlyTermination;

// The standard lease over two years, long enough for a modification mid-term.
inline LeaseInput two_year_lease() { return with_term_months(standard_lease(), 24); }

inline LeaseModification modification(LeaseModificationType type, std::uint32_t period, const char* new_payment,
                                      std::optional<double> rate = std::nullopt) {
  LeaseModification m;
  m.modification_type = type;
  m.effective_from_period = period;
  m.new_payment_amount = D(new_payment);
  m.new_borrowing_rate_percent = rate;
  return m;
}

inline LeaseInput with_modifications(LeaseInput input, std::initializer_list<LeaseModification> modifications) {
  input.modifications.insert(input.modifications.end(), modifications.begin(), modifications.end());
  return input;
}

inline Decimal value_or_zero(const std::optional<Decimal>& amount) { return amount ? *amount : Decimal(); }

// The journals carry what the rows show: every entry balances, and after the entries
// of each row the net credit of "Lease liability" is the row's closing balance and the
// asset less accumulated depreciation its carrying amount.
// With imported balances the journals start at the take-on row (`first_row`).
inline void expect_journals_follow_rows(const LeaseCalculationResult& result, const std::string& why,
                                        std::uint32_t first_row = 1) {
  expect_balanced(result.journals, why);
  auto posted = [&](const std::string& label, const std::string& account) {
    Decimal net;
    for (const JournalEntry& entry : result.journals) {
      if (entry.period_label != label) continue;
      for (const JournalLine& line : entry.lines) {
        if (line.account == account) net = net.add(line.credit).value().sub(line.debit).value();
      }
    }
    return net;
  };
  Decimal liability = posted("Commencement", "Lease liability");
  Decimal asset = posted("Commencement", "Right-of-use asset").negated();
  for (const AmortizationRow& row : result.amortization) {
    if (row.period < first_row) continue;
    liability = liability.add(posted(row.period_label, "Lease liability")).value();
    asset = asset.sub(posted(row.period_label, "Right-of-use asset")).value();
    asset = asset.sub(posted(row.period_label, "Accumulated depreciation — ROU")).value();
    EXPECT_EQ(liability, row.closing_balance) << why << ", " << row.period_label;
    EXPECT_EQ(asset, row.rou_carrying_amount) << why << ", " << row.period_label;
  }
}

// Every row of a modified schedule rolls both balances forward: the liability opens at
// the previous closing balance plus the row's remeasurement adjustment less what it
// derecognised, and closes at opening less capital; interest and capital add up to the
// payment; the right-of-use asset moves by the adjustment, the derecognised part and
// its depreciation. The last row closes both at exactly zero. A lease taken on in
// mid-life is checked from its take-on row (`first_row`), which opens at the imported
// balances.
inline void expect_sound_modified_schedule(const LeaseCalculationResult& result, const std::string& why,
                                           std::uint32_t first_row = 1) {
  const auto& rows = result.amortization;
  ASSERT_FALSE(rows.empty()) << why;
  Decimal closing = result.initial_lease_liability;
  Decimal carrying = result.initial_rou_asset;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AmortizationRow& row = rows[i];
    const std::string where = why + ", row " + std::to_string(row.period);
    EXPECT_EQ(row.period, i + 1) << where;
    if (row.period < first_row) continue;
    const Decimal adjustment = value_or_zero(row.remeasurement_adjustment);
    EXPECT_EQ(row.opening_balance,
              closing.add(adjustment).value().sub(value_or_zero(row.scope_derecognition_liability)).value())
        << where;
    EXPECT_EQ(row.interest_expense.add(row.capital_repayment).value(), row.payment) << where;
    EXPECT_EQ(row.opening_balance.sub(row.capital_repayment).value(), row.closing_balance) << where;
    EXPECT_FALSE(row.interest_expense.is_negative()) << where;
    EXPECT_FALSE(row.closing_balance.is_negative()) << where;
    EXPECT_EQ(row.interest_expense.round_cents(), row.interest_expense) << where;
    EXPECT_EQ(row.capital_repayment.round_cents(), row.capital_repayment) << where;
    const Decimal moved =
        carrying.add(adjustment).value().sub(value_or_zero(row.scope_derecognition_rou)).value();
    if (!moved.is_negative()) {
      EXPECT_EQ(row.rou_carrying_amount, moved.sub(row.rou_depreciation).value()) << where;
    }
    EXPECT_FALSE(row.rou_carrying_amount.is_negative()) << where;
    closing = row.closing_balance;
    carrying = row.rou_carrying_amount;
  }
  EXPECT_EQ(rows.back().closing_balance, D("0")) << why;
  EXPECT_EQ(rows.back().rou_carrying_amount, D("0")) << why;
  expect_journals_follow_rows(result, why, first_row);
}

// The sum of the rows' payments.
inline Decimal paid_by_rows(const LeaseCalculationResult& result) {
  Decimal paid;
  for (const AmortizationRow& row : result.amortization) paid = paid.add(row.payment).value();
  return paid;
}

}  // namespace leasedesk
