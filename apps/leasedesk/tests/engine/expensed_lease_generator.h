#pragma once
// Generated expensed leases for the property tests: level, escalating, indexed and
// custom payments, monthly to annual, in advance or in arrears, with and without a
// rent-free start and a balloon; an IFRS 16 short-term or low-value exemption, or an
// IFRS for SMEs operating lease on either expense basis. Plus the checks every
// expensed result must pass.

#include "core/decimal.h"
#include "lease_fixture.h"
#include "records/calculation_result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace leasedesk {

inline Decimal cents(std::int64_t amount) {
  const std::int64_t size = amount < 0 ? -amount : amount;
  return Decimal::parse(std::string(amount < 0 ? "-" : "") + std::to_string(size / 100) + "." +
                        (size % 100 < 10 ? "0" : "") + std::to_string(size % 100))
      .value();
}

inline std::uint32_t months_per_interval(PaymentInterval interval) {
  return interval == PaymentInterval::kMonthly ? 1 : interval == PaymentInterval::kQuarterly ? 3 : 12;
}

inline LeaseInput generated_expensed_lease(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  LeaseInput input = standard_lease();
  const int kind = pick(0, 3);
  const int basis = pick(0, 3);  // short-term, low value, SME straight-line, SME as incurred
  int months = basis == 0 ? pick(1, 12) : pick(1, 96);
  const PaymentInterval interval = basis == 0 || pick(0, 2) == 0   ? PaymentInterval::kMonthly
                                   : pick(0, 1) == 0 && months >= 3 ? PaymentInterval::kQuarterly
                                   : months >= 12                   ? PaymentInterval::kAnnually
                                                                    : PaymentInterval::kMonthly;
  const int per = static_cast<int>(months_per_interval(interval));
  months = std::max(per, months / per * per);
  input = with_term_months(input, months);
  input.financial.payment_interval = interval;
  input.financial.payment_frequency = pick(0, 1) == 0 ? PaymentTiming::kAdvance : PaymentTiming::kArrears;
  input.financial.payment_amount = cents(pick(5'000, 9'000'000));
  const int periods = months / per;
  const int per_year = 12 / per;
  const int years = (periods + per_year - 1) / per_year;
  if (kind == 1) {
    input.financial.payment_schedule = FixedAnnualEscalation{pick(0, 1500) / 100.0};
  } else if (kind == 2) {
    std::vector<double> percents;
    for (int y = 0; y < years; ++y) percents.push_back(pick(0, 1200) / 100.0);
    input.financial.payment_schedule = KnownIndexSchedule{percents};
  } else if (kind == 3) {
    std::vector<CustomPaymentEntry> entries;
    const bool advance = input.financial.payment_frequency == PaymentTiming::kAdvance;
    for (int p = advance ? 0 : 1; p <= periods; ++p) {
      if (pick(0, 3) != 0) entries.push_back({static_cast<std::uint32_t>(p), cents(pick(1, 5'000'000)), std::nullopt});
    }
    if (entries.empty()) entries.push_back({1, cents(pick(1, 5'000'000)), std::nullopt});
    input.financial.payment_schedule = CustomSchedule{entries};
  }
  if (kind != 3 && periods > 1 && pick(0, 3) == 0) {
    input.financial.deferred_period_months = static_cast<std::uint32_t>(pick(1, periods - 1) * per);
  }
  if (pick(0, 4) == 0) input.financial.balloon_payment = cents(pick(100, 5'000'000));
  if (basis == 0) {
    input.ifrs16_exemptions = LeasePolicy{true, false};
  } else if (basis == 1) {
    input.ifrs16_exemptions = LeasePolicy{false, true};
  } else {
    input.framework = AccountingFramework::kIfrsSme;
    input.sme_test = SmeClassificationTest{false, false, 10, 10};
    if (basis == 3) {
      input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
    }
  }
  return input;
}

// The last day of the month `months` months into a lease starting 2024-01-01.
inline std::string month_end_after(int months) { return with_term_months(standard_lease(), months).contract.contract_end_date; }

// Adds up to two modifications an expensed lease applies (a CPI / index escalation, a
// structural modification with one new payment or stepped payments, an early
// termination with or without a settlement) in random periods of the term.
inline void add_expensed_modifications(LeaseInput& input, std::uint32_t periods, std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::uint32_t per = months_per_interval(input.financial.payment_interval);
  std::uint32_t last = periods;
  std::uint32_t from = 1;
  const int count = pick(1, 2);
  for (int i = 0; i < count && from <= last; ++i) {
    LeaseModification m;
    m.effective_from_period = static_cast<std::uint32_t>(pick(static_cast<int>(from), static_cast<int>(last)));
    const int type = pick(0, 3);
    if (type == 0) {
      m.modification_type = LeaseModificationType::kCpiIndexEscalation;
      m.new_payment_amount = cents(pick(5'000, 9'000'000));
    } else if (type == 1 || type == 2) {
      m.modification_type = LeaseModificationType::kStructuralModification;
      m.new_payment_amount = cents(pick(5'000, 9'000'000));
      m.new_borrowing_rate_percent = 9.0;
      const std::uint32_t new_last = m.effective_from_period + static_cast<std::uint32_t>(pick(0, 24));
      m.new_contract_end_date = month_end_after(static_cast<int>(new_last * per));
      last = new_last;
      if (type == 2) {
        std::vector<CustomPaymentEntry> steps;
        for (std::uint32_t q = m.effective_from_period; q <= new_last; ++q) {
          steps.push_back({q, q == m.effective_from_period ? m.new_payment_amount : cents(pick(5'000, 9'000'000)),
                           std::nullopt});
        }
        m.remaining_payments = steps;
      }
    } else {
      m.modification_type = LeaseModificationType::kEarlyTermination;
      const int settlement = pick(-3, 3);
      if (settlement != 0) m.settlement_amount = cents(settlement * pick(1, 2'000'000));
      input.modifications.push_back(m);
      return;
    }
    input.modifications.push_back(m);
    from = m.effective_from_period + 1;
  }
}

struct ExpensedTotals {
  Decimal expense;
  Decimal cash;
  Decimal accrual;  // debits less credits: what is left in the accrual after the last period
};

// Sums the journals of an expensed result and checks that every entry balances and
// has no negative amount.
inline ExpensedTotals expensed_totals(const std::vector<JournalEntry>& journals) {
  ExpensedTotals totals;
  for (const JournalEntry& entry : journals) {
    Decimal debits;
    Decimal credits;
    for (const JournalLine& line : entry.lines) {
      EXPECT_FALSE(line.debit.is_negative()) << *entry.period_label;
      EXPECT_FALSE(line.credit.is_negative()) << *entry.period_label;
      debits = debits.add(line.debit).value();
      credits = credits.add(line.credit).value();
      if (line.account == "Lease expense") totals.expense = totals.expense.add(line.debit).value().sub(line.credit).value();
      if (line.account == "Bank / Creditors") totals.cash = totals.cash.add(line.credit).value().sub(line.debit).value();
      if (line.account == "Lease expense accrual") {
        totals.accrual = totals.accrual.add(line.debit).value().sub(line.credit).value();
      }
    }
    EXPECT_EQ(debits, credits) << *entry.period_label << " does not balance";
  }
  return totals;
}

}  // namespace leasedesk
