/*
 * Restates a lease whose end date changes, then has the liability remeasured over the new term.
 * The new last period is worked out first, because a list of stepped payments is checked against
 * it. That check works on periods; only afterwards are the amounts moved to the rows that pay
 * them.
 */
#include "engine/modification_structural.h"

#include "core/calendar.h"
#include "engine/checked.h"
#include "engine/lease_periods.h"

#include <algorithm>

namespace leasedesk {

tolvar::Result<std::map<std::uint32_t, Decimal>> stepped_remaining_payments(
    const std::vector<CustomPaymentEntry>& entries, std::uint32_t first, std::uint32_t last,
    const Decimal& new_payment) {
  // Widening to 64 bits keeps the + 1 from wrapping. Periods 5 to 7 expect 3 entries, and the
  // count is never below 1.
  const std::uint64_t expected = last < first ? 1 : std::uint64_t{last} - first + 1;
  if (entries.size() != expected) {
    return tolvar::fail("Stepped remaining payments must supply exactly " + std::to_string(expected) +
                        " amounts (one per remaining period).");
  }
  std::vector<CustomPaymentEntry> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CustomPaymentEntry& a, const CustomPaymentEntry& b) { return a.period < b.period; });
  std::map<std::uint32_t, Decimal> payments;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // Comparing with the position catches gaps and duplicates alike: for 5 to 7, the periods 5, 5,
    // 7 fail at the second entry, where 6 is due.
    if (sorted[i].period != std::uint64_t{first} + i) {
      return tolvar::fail("Stepped remaining payment periods must be consecutive from " + std::to_string(first) +
                          " to " + std::to_string(last) + ".");
    }
    if (sorted[i].amount <= Decimal()) return tolvar::fail(kSteppedPaymentNotPositive);
    payments.emplace(sorted[i].period, sorted[i].amount);
  }
  // The map has a first entry here, since at least one payment was required and each has passed
  // the loop.
  if (payments.begin()->second != new_payment) return tolvar::fail(kFirstSteppedPaymentDiffers);
  return payments;
}

std::map<std::uint32_t, Decimal> stepped_row_payments(const std::map<std::uint32_t, Decimal>& by_period,
                                                      bool in_advance) {
  if (!in_advance) return by_period;
  std::map<std::uint32_t, Decimal> rows;
  for (const auto& [period, amount] : by_period) {
    // Periods 5, 6, 7 paying 100, 110, 120 become row 5 paying 110 and row 6 paying 120; row 7
    // gets no entry. A single stepped payment therefore leaves the map empty.
    if (period == by_period.begin()->first) continue;
    rows.emplace(period - 1, amount);
  }
  return rows;
}

tolvar::Result<std::uint32_t> structural_last_period(const LeaseInput& input, const LeaseModification& modification,
                                                     std::uint32_t p) {
  ASSIGN_OR_RETURN(const std::string end_text, require_new_contract_end_date(modification.new_contract_end_date));
  ASSIGN_OR_RETURN(const CalendarDate new_end, parse_iso_date(end_text));
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  const std::uint32_t m = months_per_period(input.financial.payment_interval);
  const CalendarDate remaining_start = add_months_clamped(start, std::int64_t{p - 1} * m).value_or(start);
  if (!(remaining_start < new_end)) return tolvar::fail(kNewEndNotAfterRemainingStart);
  ASSIGN_OR_RETURN(const std::uint32_t months, lease_term_months(remaining_start, new_end));
  // A part period counts as a whole one. With m = 3, p = 5 and 7 months remaining, 7 / 3 gives 2,
  // the remainder adds 1, and the last period is 4 + 3 = 7. With 0 months the result is p itself.
  // p must be at least 1, as p - 1 is unsigned.
  return (p - 1) + std::max<std::uint32_t>(1, months / m + (months % m != 0 ? 1 : 0));
}

tolvar::Result<ModificationEvent> apply_structural_modification(const ModificationContext& context,
                                                                const LeaseModification& modification,
                                                                ScheduleState& state) {
  const FinancialTerms& financial = context.input.financial;
  const std::uint32_t p = context.period;
  ASSIGN_OR_RETURN(const double rate_percent, require_structural_rate(modification.new_borrowing_rate_percent));
  if (rate_percent < 0) return tolvar::fail(kNegativeBorrowingRate);
  // Set before the steps below, which count the stepped payments against it and pass it to
  // remeasure within the state.
  ASSIGN_OR_RETURN(state.last_period, structural_last_period(context.input, modification, p));

  RemeasuredTerms terms;
  terms.rate_percent = rate_percent;
  terms.periodic_rate = periodic_rate_from_percent(rate_percent, payments_per_year(financial.payment_interval));
  terms.level_payment = modification.new_payment_amount;
  // An empty list is treated like an absent one, leaving the level payment to apply.
  if (modification.remaining_payments && !modification.remaining_payments->empty()) {
    ASSIGN_OR_RETURN(const auto by_period, stepped_remaining_payments(*modification.remaining_payments, p,
                                                                      state.last_period,
                                                                      modification.new_payment_amount));
    terms.stepped_rows = stepped_row_payments(by_period, pays_in_advance(financial));
  }
  ASSIGN_OR_RETURN(const Decimal adjustment, remeasure(context, terms, state));

  return remeasurement_event(modification, rate_percent, adjustment);
}

}  // namespace leasedesk
