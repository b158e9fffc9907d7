#pragma once
// The disclosure detail of a capitalised lease at its first reporting date after
// commencement: the right-of-use movement to that date, the liability with its
// current and non-current parts, and the maturity analysis.

#include "core/calendar.h"
#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace leasedesk {

inline constexpr const char* kEmptyScheduleDisclosure = "Cannot generate disclosure for an empty amortisation schedule.";

// The last day of the financial year-end month in the start date's year, or in the
// following year when that is before the start; a start on that very day is its own
// reporting date. Fails with check_year_end_month's sentence.
Result<CalendarDate> first_reporting_date(const CalendarDate& start, std::uint32_t year_end_month);

// The detail at the first reporting date. `initial_rou` is the asset at commencement
// (the asset at import for imported balances), reported as the period's addition.
// Errors, in this order: the empty-schedule sentence, the year-end month's, the start
// date's.
// With imported balances (`take_on_period`, the row that opens at them), the rows
// before the take-on are history from before the import: the reporting date is the
// first year-end on or after the import date, and the figures come from the rows
// from the take-on on (until one of them ends, the imported balances).
Result<LeaseDisclosureDetail> build_disclosure_detail(const LeaseInput& input, std::span<const AmortizationRow> rows,
                                                      bool three_buckets, std::uint32_t year_end_month,
                                                      const Decimal& initial_rou,
                                                      std::optional<std::uint32_t> take_on_period = std::nullopt);

// The rows a disclosure reads: all of them, or those from the take-on period on.
std::span<const AmortizationRow> disclosed_rows(std::span<const AmortizationRow> rows,
                                                std::optional<std::uint32_t> take_on_period);

// The result's own maturity analysis: a copy of the detail's.
std::vector<MaturityBucket> result_maturity_analysis(const LeaseDisclosureDetail& detail);

}  // namespace leasedesk
