/*
 * Builds the disclosure figures of a capitalised lease from its finished amortisation rows. The
 * reporting date is settled first, then the rows that count are selected, and the liability split,
 * the asset movement and the maturity analysis are all read from those same rows at that same
 * date. Payments in advance and in arrears take different routes to the current part of the
 * liability. The rows must be in ascending period order.
 */
#include "engine/disclosure.h"

#include "engine/checked.h"
#include "engine/lease_periods.h"
#include "engine/maturity.h"
#include "engine/schedule_at_date.h"

#include <algorithm>

namespace leasedesk {

// Tries the year-end in the start's own year and moves on a year only when that day has passed.
// With a March year-end, a start on 1 April 2024 misses 31 March 2024 and reports on 31 March
// 2025.
Result<CalendarDate> first_reporting_date(const CalendarDate& start, std::uint32_t year_end_month) {
  RETURN_IF_ERROR(check_year_end_month(year_end_month));
  const std::int64_t year = static_cast<int>(start.year());
  const std::optional<CalendarDate> same_year = last_day_of_month(year, year_end_month);
  if (same_year && *same_year >= start) return *same_year;
  const std::optional<CalendarDate> next_year = last_day_of_month(year + 1, year_end_month);
  // Only a start in the calendar's very last year has no following year-end.
  if (!next_year) return same_year.value_or(start);
  return *next_year;
}

// Returns a view into the caller's rows, not a copy, so it is valid only as long as they are. If
// no row reaches the take-on period the view is empty, which the detail treats as an empty
// schedule.
std::span<const AmortizationRow> disclosed_rows(std::span<const AmortizationRow> rows,
                                                std::optional<std::uint32_t> take_on_period) {
  if (!take_on_period) return rows;
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [&](const AmortizationRow& row) { return row.period >= *take_on_period; });
  return rows.subspan(static_cast<std::size_t>(first - rows.begin()));
}

Result<LeaseDisclosureDetail> build_disclosure_detail(const LeaseInput& input, std::span<const AmortizationRow> all_rows,
                                                      bool three_buckets, std::uint32_t year_end_month,
                                                      const Decimal& initial_rou,
                                                      std::optional<std::uint32_t> take_on_period) {
  if (all_rows.empty()) return tolvar::fail(kEmptyScheduleDisclosure);
  RETURN_IF_ERROR(check_year_end_month(year_end_month));
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  // An import date moves only the search for the reporting date. Periods are still counted from
  // the contract start, because that is what the row numbers refer to.
  CalendarDate first_day = start;
  if (take_on_period && input.migration) {
    ASSIGN_OR_RETURN(first_day, parse_iso_date(input.migration->import_date));
  }
  const std::span<const AmortizationRow> rows = disclosed_rows(all_rows, take_on_period);
  if (rows.empty()) return tolvar::fail(kEmptyScheduleDisclosure);
  ASSIGN_OR_RETURN(const CalendarDate reporting, first_reporting_date(first_day, year_end_month));
  const std::uint32_t m = months_per_period(input.financial.payment_interval);
  const bool in_advance = pays_in_advance(input.financial);

  ASSIGN_OR_RETURN(const Decimal total, balance_at_date(rows, start, reporting, m, in_advance));
  Decimal current;
  // In advance, the current part is the fall in the balance over the following year: 10,000.00 now
  // and 7,000.00 a year later gives 3,000.00. In arrears, it is the principal due within that
  // year.
  if (in_advance) {
    ASSIGN_OR_RETURN(const Decimal year_later, balance_at_date(rows, start, add_years(reporting, 1), m, true));
    ASSIGN_OR_RETURN(const Decimal repaid, total.sub(year_later));
    current = std::max(Decimal(), repaid).round_cents();
  } else {
    ASSIGN_OR_RETURN(current, principal_due_within_year(rows, start, reporting, m));
  }
  // A rent-free year ahead accrues more interest than it repays: nothing of the
  // balance is then settled within the year, and the current part is 0, not negative.
  current = std::max(Decimal(), std::min(current, total));
  // As the current part already lies between 0 and the total, the two parts add up to the total:
  // 10,000.00 less 3,000.00 leaves 7,000.00 non-current.
  ASSIGN_OR_RETURN(const Decimal rest, total.sub(current));
  const Decimal non_current = std::max(Decimal(), rest).round_cents();

  Decimal depreciation;
  Decimal asset_at_reporting = initial_rou;
  const ElapsedPeriods elapsed = periods_elapsed(rows, start, reporting, m);
  // The last elapsed period is an index into the selected rows and is itself included, hence the
  // <= in the loop. When no period has ended, depreciation stays 0 and the asset stays at its
  // opening amount.
  if (elapsed.any) {
    for (std::size_t i = 0; i <= elapsed.last; ++i) {
      ASSIGN_OR_RETURN(depreciation, depreciation.add(rows[i].rou_depreciation));
    }
    depreciation = depreciation.round_cents();
    asset_at_reporting = rows[elapsed.last].rou_carrying_amount;
  }

  LeaseDisclosureDetail detail;
  detail.reporting_date = format_iso_date(reporting);
  detail.rou_movement = RouMovement{Decimal(), initial_rou, depreciation, asset_at_reporting};
  detail.liability_split = LiabilitySplit{total, current, non_current};
  ASSIGN_OR_RETURN(detail.maturity_analysis,
                   maturity_analysis(rows, start, reporting, m, three_buckets, in_advance));
  return detail;
}

std::vector<MaturityBucket> result_maturity_analysis(const LeaseDisclosureDetail& detail) {
  return detail.maturity_analysis;
}

}  // namespace leasedesk
