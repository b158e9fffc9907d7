/*
 * Builds random but plausible lease inputs from a seed, one per call. The dates and the term are
 * drawn first, because the number of payment periods, the schedule, deferrals, migration and
 * modifications are all sized from them. Every draw comes from one generator whose state carries
 * over from lease to lease, so a lease depends on the seed and on all the draws before it. Adding,
 * removing or reordering a draw therefore changes the leases that follow for the same seed.
 */
#pragma once
// Seeded random lease inputs of every kind the calculation takes: both frameworks,
// exemptions and operating leases, all payment schedules and rate sources, deferrals,
// terminal amounts, commencement adjustments, migrated balances and modifications.
// Amounts are whole cents; some combinations are refused by the engine, as they would
// be for a user.

#include "core/calendar.h"
#include "core/decimal.h"
#include "records/lease_input.h"

#include <cstdint>
#include <random>
#include <string>
#include <variant>

namespace leasedesk::sealing_test {

// The standard fixes the output of the engine but not that of the distributions, so one seed may
// give other leases with another standard library.
class LeaseGenerator {
 public:
  explicit LeaseGenerator(std::uint64_t seed) : rng_(seed) {}

  LeaseInput next() {
    LeaseInput input;
    input.framework = chance(0.3) ? AccountingFramework::kIfrsSme : AccountingFramework::kFullIfrs;
    const CalendarDate start = start_date();
    const std::uint32_t term = term_months();
    // Counted, not drawn: the first lease is GEN-0, and the number tells how many came before it.
    input.contract.lease_number = "GEN-" + std::to_string(counter_++);
    input.contract.provider = chance(0.5) ? "Karoo Fleet" : "Ubuntu Équipement (Pty) Ltd";
    input.contract.start_date = format_iso_date(start);
    // The end date is the last day of the lease, hence the day taken off: 12 months from
    // 2024-01-01 end on 2024-12-31.
    input.contract.contract_end_date = format_iso_date(add_days(*add_months_clamped(start, term), -1));
    input.contract.asset_value = static_cast<double>(between(0, 5'000'000)) + between(0, 99) / 100.0;

    FinancialTerms& f = input.financial;
    // One lease in twenty has a zero rate, an edge case for discounting; the others run from 0.001
    // to 25 percent.
    f.borrowing_rate_percent = chance(0.05) ? 0.0 : between(1, 25'000) / 1000.0;
    f.payment_frequency = chance(0.5) ? PaymentTiming::kAdvance : PaymentTiming::kArrears;
    // Of the 20 values, 12 give monthly, 5 quarterly and 3 annual payments.
    const int interval = between(0, 19);
    f.payment_interval = interval < 12 ? PaymentInterval::kMonthly
                         : interval < 17 ? PaymentInterval::kQuarterly
                                         : PaymentInterval::kAnnually;
    const std::uint32_t months_per_period = f.payment_interval == PaymentInterval::kMonthly     ? 1
                                            : f.payment_interval == PaymentInterval::kQuarterly ? 3
                                                                                                : 12;
    // Rounds up, so a part period still has a payment: 13 months paid quarterly give (13 + 2) / 3
    // = 5 periods.
    const std::uint32_t periods = (term + months_per_period - 1) / months_per_period;
    f.payment_amount = cents(5'000, 25'000'000);
    schedule(f, periods, term);

    // An implicit rate is solved only for level payments, whose cash price is easy to bracket.
    const bool level = std::holds_alternative<LevelSchedule>(f.payment_schedule);
    const int source = between(0, 19);
    // A draw of 15 or more asks for a calculated rate, but falls back to the borrowing rate when
    // the payments aren't level. Draws of 12 to 14 leave the source unset.
    if (source < 9 || (source >= 15 && !level)) {
      f.rate_source = RateSource::kIncrementalBorrowing;
    } else if (source < 12) {
      f.rate_source = RateSource::kImplicitContract;
    } else if (source < 15) {
      f.rate_source.reset();
    } else {
      f.rate_source = RateSource::kImplicitCalculated;
      // Somewhat below the undiscounted payments, so a positive rate lies between.
      const std::int64_t total = cents_of(f.payment_amount) * static_cast<std::int64_t>(periods);
      // 36 payments of 100.00 total 360,000 cents, so a draw of 80 gives a price of 2,880.00. The
      // sum needs 64 bits: 240 payments of 25,000,000 cents are 6,000,000,000.
      f.cash_price_of_asset = Decimal::from_parts(false, total * between(55, 95) / 100, 2).value();
    }
    if (chance(0.1)) f.ibr_justification = "Bank's indicative rate";
    // The test on periods keeps the upper bound at 1 or more. The deferral is a whole number of
    // periods and at most half of them: ten quarterly periods allow 3 to 15 months. Calculated
    // rates are left out, as their cash price assumes that every payment is made.
    if (chance(0.1) && periods > 2 && f.rate_source != RateSource::kImplicitCalculated) {
      f.deferred_period_months = months_per_period * between(1, periods / 2);
    }
    if (chance(0.1)) f.balloon_payment = cents(0, 5'000'000);
    if (chance(0.08)) f.guaranteed_residual = cents(0, 2'000'000);
    if (chance(0.05)) f.unguaranteed_residual = cents(0, 2'000'000);

    if (input.framework == AccountingFramework::kIfrsSme) {
      SmeClassificationTest test;
      test.transfers_ownership = chance(0.3);
      test.bargain_purchase_option = chance(0.1);
      test.lease_term_percent_of_life = between(0, 1000) / 10.0;
      test.pv_percent_of_fair_value = between(0, 1000) / 10.0;
      // Either flag, 75 percent of the asset's life or 90 percent of its fair value makes a
      // finance lease here. The expense basis is set just for the rest, since it concerns
      // operating leases.
      const bool finance = test.transfers_ownership || test.bargain_purchase_option ||
                           test.lease_term_percent_of_life >= 75.0 || test.pv_percent_of_fair_value >= 90.0;
      input.sme_test = test;
      if (!finance && chance(0.4)) {
        input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
      }
    } else if (chance(0.8)) {
      // The first exemption is possible only for terms of up to 12 months. A fifth of these leases
      // get no exemption record at all, which differs from one with both flags false.
      input.ifrs16_exemptions = LeasePolicy{term <= 12 && chance(0.4), chance(0.05)};
    }

    if (chance(0.2)) {
      input.prepayments_at_commencement = cents(0, 100'000);
      input.initial_direct_costs = cents(0, 50'000);
      input.restoration_cost_estimate = cents(0, 200'000);
      input.lease_incentive_received = cents(0, 10'000);
    }
    const bool migrated = chance(0.05) && periods > 3;
    if (migrated) {
      // At least two periods remain after the import date, so the balances below are above zero.
      const std::uint32_t at = months_per_period * between(1, periods - 2);
      LeaseMigration migration;
      migration.import_date = format_iso_date(*add_months_clamped(start, at));
      const std::int64_t remaining = cents_of(f.payment_amount) * (periods - at / months_per_period);
      // The liability is 80 percent of the unpaid amounts and the asset 60 percent; integer
      // division drops any part of a cent.
      migration.liability_at_import = Decimal::from_parts(false, remaining * 8 / 10, 2).value();
      migration.rou_at_import = Decimal::from_parts(false, remaining * 6 / 10, 2).value();
      input.migration = migration;
    }
    // More than three periods are needed so that a modification can fall strictly between the
    // first and the last one.
    if (chance(0.15) && periods > 3) modifications(input, periods, *add_months_clamped(start, term + 12));
    // The life is never shorter than the original term, but it could be shorter than a term that a
    // modification extends.
    if (!migrated && input.modifications.empty() && chance(0.15)) {
      input.contract.useful_life_months = term + between(0, 120);
    }
    return input;
  }

 private:
  // Both ends are included, and low must not exceed high; callers whose upper bound depends on the
  // periods check them first.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // The bounds are in cents and must not be negative: 5,000 means 50.00.
  Decimal cents(int low, int high) { return Decimal::from_parts(false, between(low, high), 2).value(); }
  // Turns an amount back into whole cents for integer arithmetic: 1500.00 becomes 150,000.
  static std::int64_t cents_of(const Decimal& amount) {
    return static_cast<std::int64_t>(amount.rescaled(2).value().coefficient());
  }

  CalendarDate start_date() {
    const int year = between(2018, 2030);
    const int month = between(1, 12);
    // Month ends are drawn on purpose, as adding months to the 31st needs clamping. Other starts
    // stop at day 28, which exists in every month.
    if (chance(0.1)) return *last_day_of_month(year, month);
    return CalendarDate{date::year{year}, date::month{static_cast<unsigned>(month)},
                        date::day{static_cast<unsigned>(between(1, 28))}};
  }

  std::uint32_t term_months() {
    // About 20 percent of terms are up to a year, 50 percent up to five years and 30 percent up to
    // twenty.
    const int band = between(0, 9);
    if (band < 2) return between(1, 12);
    if (band < 7) return between(13, 60);
    return between(61, 240);
  }

  void schedule(FinancialTerms& f, std::uint32_t periods, std::uint32_t term) {
    const int kind = between(0, 9);
    if (kind < 5) {
      f.payment_schedule = LevelSchedule{};
    } else if (kind < 7) {
      f.payment_schedule = FixedAnnualEscalation{between(0, 1000) / 100.0};
    } else if (kind < 9) {
      KnownIndexSchedule index;
      // One increase for each year begun: 13 months give (13 + 11) / 12 = 2.
      for (std::uint32_t y = 0; y < (term + 11) / 12; ++y) index.annual_increase_percents.push_back(between(0, 800) / 100.0);
      f.payment_schedule = index;
    } else {
      CustomSchedule custom;
      // Distinct periods, stored out of order.
      for (std::uint32_t p = periods; p >= 1; --p) {
        // Period 1 is always kept, so the schedule is never empty.
        if (p == 1 || chance(0.3)) {
          custom.entries.push_back(
              {p, cents(100, 5'000'000), chance(0.5) ? std::optional<std::string>("2025-01-31") : std::nullopt});
        }
      }
      f.payment_schedule = custom;
    }
  }

  // The effective periods are drawn independently, so two modifications may be out of order or
  // share a period.
  void modifications(LeaseInput& input, std::uint32_t periods, const CalendarDate& extended_end) {
    const int count = between(1, 2);
    for (int i = 0; i < count; ++i) {
      LeaseModification m;
      // The cast relies on the six kinds handled below having the values 0 to 5.
      m.modification_type = static_cast<LeaseModificationType>(between(0, 5));
      m.effective_from_period = between(2, static_cast<int>(periods) - 1);
      // The current payment is the starting value; early termination and index escalation replace
      // it below.
      m.new_payment_amount = input.financial.payment_amount;
      m.description = chance(0.5) ? "Renegotiated" : "";
      switch (m.modification_type) {
        case LeaseModificationType::kFloatingRateChange:
          m.new_borrowing_rate_percent = between(1, 20'000) / 1000.0;
          break;
        case LeaseModificationType::kStructuralModification:
          m.new_borrowing_rate_percent = between(1, 20'000) / 1000.0;
          // The end passed in is 12 months past the original term, so this extends the lease by a
          // year.
          m.new_contract_end_date = format_iso_date(add_days(extended_end, -1));
          break;
        case LeaseModificationType::kPartialTermination:
          m.scope_decrease_percent = between(5, 60);
          m.new_borrowing_rate_percent = between(1, 20'000) / 1000.0;
          break;
        case LeaseModificationType::kScopeIncrease:
          m.scope_increase_percent = between(5, 60);
          m.new_borrowing_rate_percent = between(1, 20'000) / 1000.0;
          break;
        case LeaseModificationType::kEarlyTermination:
          m.settlement_amount = cents(0, 500'000);
          m.new_payment_amount = Decimal();
          break;
        case LeaseModificationType::kCpiIndexEscalation:
          m.new_payment_amount = cents(5'000, 25'000'000);
          break;
      }
      input.modifications.push_back(m);
    }
  }

  // Shared by all the helpers, so the order in which they are called is part of the result.
  std::mt19937_64 rng_;
  int counter_ = 0;
};

}  // namespace leasedesk::sealing_test
