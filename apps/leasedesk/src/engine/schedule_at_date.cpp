/*
 * Reads an amortization schedule at a calendar date. The balance rests on finding the last ended
 * row, while the amount due within a year is summed straight from the rows by their period end.
 */
#include "engine/schedule_at_date.h"

#include "engine/checked.h"

namespace leasedesk {

ElapsedPeriods periods_elapsed(std::span<const AmortizationRow> rows, const CalendarDate& start,
                               const CalendarDate& date, std::uint32_t months_per_period) {
  ElapsedPeriods elapsed;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Stopping here relies on the rows being in period order, since a later row is not looked at.
    if (period_last_day(start, rows[i].period, months_per_period) > date) break;
    elapsed.any = true;
    elapsed.last = i;
  }
  return elapsed;
}

Result<Decimal> balance_at_date(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                const CalendarDate& date, std::uint32_t months_per_period, bool in_advance) {
  const ElapsedPeriods elapsed = periods_elapsed(rows, start, date, months_per_period);
  if (!elapsed.any) return rows.empty() ? Decimal() : rows.front().opening_balance;
  const AmortizationRow& row = rows[elapsed.last];
  // With a period ending 31 January and payment due 1 February, only a date of 31 January adds the
  // payment back; from 1 February the closing balance stands.
  if (in_advance && date < period_end_date(start, row.period, months_per_period, true)) {
    ASSIGN_OR_RETURN(const Decimal unpaid, row.closing_balance.add(row.payment));
    return unpaid.round_cents();
  }
  return row.closing_balance;
}

Result<Decimal> principal_due_within_year(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                          const CalendarDate& date, std::uint32_t months_per_period) {
  const CalendarDate year_later = add_years(date, 1);
  Decimal due;
  for (const AmortizationRow& row : rows) {
    const CalendarDate end = period_last_day(start, row.period, months_per_period);
    // From 31 December 2024, a period ending that day is left out and one ending 31 December 2025
    // counts.
    if (end <= date || end > year_later) continue;
    ASSIGN_OR_RETURN(due, due.add(row.capital_repayment));
  }
  return due.round_cents();
}

}  // namespace leasedesk
