#pragma once
// A lease schedule read at a calendar date: which periods have ended, the liability
// at the date, and the capital repaid in the year after it. The disclosure detail uses
// them at the first reporting date; reporting uses them at a company's year-end.
// Periods end on `period_last_day` of the lease start date, the row's period and the
// months per period; payments fall on `period_end_date` (in advance, the day after).

#include "core/calendar.h"
#include "core/decimal.h"
#include "records/calculation_result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace leasedesk {

struct ElapsedPeriods {
  // Whether at least one row's period has ended on or before the date.
  bool any = false;
  // Then the position (from 0) of the last such row.
  std::size_t last = 0;
};

// Walks the rows until the first whose period ends after the date.
ElapsedPeriods periods_elapsed(std::span<const AmortizationRow> rows, const CalendarDate& start,
                               const CalendarDate& date, std::uint32_t months_per_period);

// The first row's opening balance while no period has ended (0 without rows);
// otherwise the closing balance of the last ended row, plus that row's payment in
// advance timing when the date is the period's last day (the payment falls due the
// next day). Fails only when the sum leaves the decimal range.
Result<Decimal> balance_at_date(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                const CalendarDate& date, std::uint32_t months_per_period, bool in_advance);

// The capital repayments of the rows whose period ends after the date and no later
// than one year after it, rounded to cents. Fails only when the sum leaves the range.
Result<Decimal> principal_due_within_year(std::span<const AmortizationRow> rows, const CalendarDate& start,
                                          const CalendarDate& date, std::uint32_t months_per_period);

}  // namespace leasedesk
