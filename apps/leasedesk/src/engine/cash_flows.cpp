/*
 * Turns lease terms into a list of cash flows. lease_cash_flows first runs check_schedule, then
 * takes its payments either from the custom entries or from scheduled_payments, and last adds the
 * terminal amount. YearlyPayments supplies the amount for a lease year and remembers the years
 * already worked out, so a run of periods shares one chain of multiplications. The later steps
 * rely on the checks having passed.
 */
#include "engine/cash_flows.h"

#include "core/calendar.h"
#include "engine/checked.h"
#include "engine/lease_periods.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

namespace leasedesk {

namespace {

// The yearly growth factor of a percent: the float percent / 100 + 1 as a decimal.
Decimal growth_factor(double percent) { return decimal_or_zero(percent / 100.0 + 1.0); }

// The payment of each lease year, built on demand from the payment of the year
// before: year 0 pays the base amount, year y the payment of year y - 1 times the
// factor of year y.
class YearlyPayments {
 public:
  // Seeding year 0 makes the vector's size the next year to compute and means back() has a value.
  // The terms are held by reference and must outlive this object.
  YearlyPayments(const FinancialTerms& terms, bool round_each_step) : terms_(terms), round_(round_each_step) {
    by_year_.push_back(terms.payment_amount);
  }

  // Level and custom schedules return the base amount for any year and leave the cache alone. An
  // index schedule without factors fails even for year 0, which needs none.
  tolvar::Result<Decimal> for_year(std::uint32_t year) {
    if (const auto* index = std::get_if<KnownIndexSchedule>(&terms_.payment_schedule)) {
      if (index->annual_increase_percents.empty()) return tolvar::fail(kKnownIndexWithoutFactors);
    } else if (!std::holds_alternative<FixedAnnualEscalation>(terms_.payment_schedule)) {
      return terms_.payment_amount;
    }
    // With rounding on, each year builds on the rounded year before: 1000.00 at 3 percent gives
    // 1030.00, 1060.90, then 1092.727 kept as 1092.73, and year 4 starts from 1092.73. Without
    // rounding the full figure is carried on.
    while (by_year_.size() <= year) {
      const std::uint32_t next_year = static_cast<std::uint32_t>(by_year_.size());
      ASSIGN_OR_RETURN(const Decimal factor, factor_of_year(next_year));
      ASSIGN_OR_RETURN(Decimal payment, by_year_.back().mul(factor));
      if (round_) payment = payment.round_cents();
      by_year_.push_back(payment);
    }
    return by_year_[year];
  }

 private:
  // Call only for an escalation or index schedule: std::get throws on another alternative, and
  // for_year returns before reaching here in those cases.
  tolvar::Result<Decimal> factor_of_year(std::uint32_t year) const {
    if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&terms_.payment_schedule)) {
      return growth_factor(escalation->annual_percent);
    }
    const auto& percents = std::get<KnownIndexSchedule>(terms_.payment_schedule).annual_increase_percents;
    if (year >= percents.size()) return tolvar::fail(kKnownIndexMissingFactor);
    return growth_factor(percents[year]);
  }

  const FinancialTerms& terms_;
  bool round_;
  std::vector<Decimal> by_year_;
};

// Expects years to be at least 1, since years - 1 is unsigned.
std::string known_index_count_sentence(std::uint32_t years, std::size_t received) {
  return "Known index schedule requires exactly " + std::to_string(years) + " annual factors (Y0 to Y" +
         std::to_string(years - 1) + "); received " + std::to_string(received) + ".";
}

tolvar::Status check_schedule(const LeaseInput& input, std::uint32_t periods) {
  const FinancialTerms& terms = input.financial;
  if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&terms.payment_schedule)) {
    // Tested before the sign because NaN < 0 is false, so NaN would pass the next check.
    if (!std::isfinite(escalation->annual_percent)) return tolvar::fail(kEscalationNotFinite);
    if (escalation->annual_percent < 0) return tolvar::fail(kEscalationNegative);
  } else if (const auto* index = std::get_if<KnownIndexSchedule>(&terms.payment_schedule)) {
    const std::uint32_t per_year = payments_per_year(terms.payment_interval);
    // Rounds a part year up: 14 periods at 12 per year need 2 factors, Y0 and Y1. The Y0 factor is
    // required and checked although no payment uses it.
    const std::uint32_t years = periods / per_year + (periods % per_year != 0 ? 1 : 0);
    const auto& percents = index->annual_increase_percents;
    if (percents.size() != years) return tolvar::fail(known_index_count_sentence(years, percents.size()));
    for (std::size_t i = 0; i < percents.size(); ++i) {
      const std::string name = "Known index increase for Y" + std::to_string(i);
      if (!std::isfinite(percents[i])) return tolvar::fail(name + " must be a finite number.");
      if (percents[i] < 0) return tolvar::fail(name + " cannot be negative.");
    }
  }
  // Passing this check leaves at least one period to pay, which lease_cash_flows needs for its
  // first_u to last_u range. Custom schedules name their own periods, so the deferral is not
  // tested for them.
  if (!std::holds_alternative<CustomSchedule>(terms.payment_schedule) && deferred_periods(terms) >= periods) {
    return tolvar::fail("Rent-free / deferred period of " + std::to_string(*terms.deferred_period_months) +
                        " months covers the entire lease term; no lease payments would remain. Reduce the deferral "
                        "or extend the term.");
  }
  const std::pair<const std::optional<Decimal>*, const char*> terminal_parts[] = {
      {&terms.balloon_payment, "Balloon payment"},
      {&terms.guaranteed_residual, "Guaranteed residual value"},
      {&terms.unguaranteed_residual, "Unguaranteed residual value"},
  };
  for (const auto& [amount, label] : terminal_parts) {
    // An absent or zero amount passes.
    if (*amount && (*amount)->is_negative()) return tolvar::fail(std::string(label) + " cannot be negative.");
  }
  return {};
}

tolvar::Status add_custom_flows(const LeaseInput& input, std::uint32_t periods, std::vector<CashFlow>& flows) {
  const auto& entries = std::get<CustomSchedule>(input.financial.payment_schedule).entries;
  if (entries.empty()) return tolvar::fail(kCustomScheduleEmpty);
  std::vector<const CustomPaymentEntry*> sorted;
  sorted.reserve(entries.size());
  for (const CustomPaymentEntry& e : entries) sorted.push_back(&e);
  // Sorting pointers gives period order without copying the entries or touching the input. It also
  // means the failure reported is the one at the lowest offending period, whatever the order of
  // entry.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CustomPaymentEntry* a, const CustomPaymentEntry* b) { return a->period < b->period; });
  const bool in_advance = pays_in_advance(input.financial);
  std::set<std::uint32_t> seen;
  for (const CustomPaymentEntry* e : sorted) {
    if (e->period == 0 && !in_advance) return tolvar::fail(kCustomPeriodZeroInArrears);
    if (e->amount.is_negative()) return tolvar::fail(kCustomAmountNegative);
    // The insert's second value is false when the period is already present.
    if (!seen.insert(e->period).second) {
      return tolvar::fail("Duplicate custom cash-flow period " + std::to_string(e->period) + ".");
    }
    // A payment after the last schedule period would sit in the liability with no
    // row to repay it, so the schedule could never close.
    if (e->period > periods) {
      return tolvar::fail("Custom cash-flow period " + std::to_string(e->period) +
                          " falls after the final schedule period (" + std::to_string(periods) + ").");
    }
    // Small amounts are dropped only after the checks, so a zero entry still occupies its period
    // and a second entry there is a duplicate. The test uses the unrounded amount: 0.009 is
    // dropped, not rounded up to 0.01.
    if (e->amount >= kCent) flows.push_back({e->amount.round_cents(), e->period});
  }
  return {};
}

}  // namespace

tolvar::Result<std::vector<Decimal>> scheduled_payments(const LeaseInput& input, std::uint32_t from, std::uint32_t to,
                                                        bool round_each_step) {
  std::vector<Decimal> payments;
  if (to < from) return payments;
  payments.reserve(to - from + 1);
  YearlyPayments yearly(input.financial, round_each_step);
  const std::uint32_t per_year = payments_per_year(input.financial.payment_interval);
  // The exit test sits at the end of the body so that the loop also stops when `to` is the largest
  // 32-bit value, where u <= to would hold forever.
  for (std::uint32_t u = from;; ++u) {
    // Integer division gives the lease year: at 12 payments a year, periods 0 to 11 are year 0 and
    // period 12 starts year 1.
    ASSIGN_OR_RETURN(const Decimal payment, yearly.for_year(u / per_year));
    payments.push_back(payment);
    if (u == to) break;
  }
  return payments;
}

tolvar::Result<Decimal> scheduled_payment(const LeaseInput& input, std::uint32_t period, bool round_each_step) {
  // The cache lasts for this one call, so each call multiplies up from year 0 again; use
  // scheduled_payments for a range.
  YearlyPayments yearly(input.financial, round_each_step);
  return yearly.for_year(period / payments_per_year(input.financial.payment_interval));
}

tolvar::Result<Decimal> terminal_amount(const LeaseInput& input, bool include_unguaranteed) {
  const FinancialTerms& terms = input.financial;
  Decimal total;
  if (terms.balloon_payment) {
    ASSIGN_OR_RETURN(total, total.add(*terms.balloon_payment));
  }
  if (terms.guaranteed_residual) {
    ASSIGN_OR_RETURN(total, total.add(*terms.guaranteed_residual));
  }
  if (include_unguaranteed && terms.unguaranteed_residual) {
    ASSIGN_OR_RETURN(total, total.add(*terms.unguaranteed_residual));
  }
  return total;
}

tolvar::Result<std::uint32_t> lease_schedule_periods(const LeaseInput& input) {
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  ASSIGN_OR_RETURN(const CalendarDate end, parse_iso_date(input.contract.contract_end_date));
  ASSIGN_OR_RETURN(const std::uint32_t months, lease_term_months(start, end));
  return schedule_periods(months, input.financial.payment_interval);
}

tolvar::Result<std::vector<CashFlow>> lease_cash_flows(const LeaseInput& input, bool include_unguaranteed) {
  ASSIGN_OR_RETURN(const std::uint32_t periods, lease_schedule_periods(input));
  return lease_cash_flows(input, periods, include_unguaranteed);
}

tolvar::Result<std::vector<CashFlow>> lease_cash_flows(const LeaseInput& input, std::uint32_t periods,
                                                       bool include_unguaranteed) {
  // Must run first: periods - 1 and the payment range below depend on the deferral being shorter
  // than the term.
  RETURN_IF_ERROR(check_schedule(input, periods));
  std::vector<CashFlow> flows;
  const FinancialTerms& terms = input.financial;
  if (std::holds_alternative<CustomSchedule>(terms.payment_schedule)) {
    RETURN_IF_ERROR(add_custom_flows(input, periods, flows));
  } else {
    const bool in_advance = pays_in_advance(terms);
    // Deferral skips payments without shifting the yearly steps: after 12 deferred months the
    // first payment is already that of year 1.
    const std::uint32_t deferred = deferred_periods(terms);
    // Row i pays the payment of period u: i itself in advance, i - 1 in arrears.
    const std::uint32_t first_u = deferred;
    const std::uint32_t last_u = periods - 1;
    // Asks for rounding at each step, so the flows carry raised payments in whole cents.
    ASSIGN_OR_RETURN(const std::vector<Decimal> payments, scheduled_payments(input, first_u, last_u, true));
    flows.reserve(payments.size() + 1);
    for (std::uint32_t u = first_u; u <= last_u; ++u) {
      const Decimal& payment = payments[u - first_u];
      // With 12 periods and 3 deferred, payments in advance fall in periods 3 to 11 and payments
      // in arrears in periods 4 to 12.
      if (payment >= kCent) flows.push_back({payment, in_advance ? u : u + 1});
    }
  }
  ASSIGN_OR_RETURN(const Decimal terminal, terminal_amount(input, include_unguaranteed));
  // Added for custom schedules too. It may share its period with the last payment in arrears, so a
  // reader must sum the flows of a period rather than expect one.
  if (!terminal.is_zero()) flows.push_back({terminal, periods});
  return flows;
}

}  // namespace leasedesk
