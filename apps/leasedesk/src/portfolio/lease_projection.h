#pragma once
// One in-scope lease projected to the reporting date from its saved result: nothing
// is recalculated; the figures are read from the saved schedule rows, journals and
// initial measurements with the engine's own date rules, so the combined disclosure
// agrees with each lease's own. Each projection checks itself to the cent; a lease
// whose controls do not all come to zero is marked blocking (the caller excludes it).

#include "core/calendar.h"
#include "native/result.h"
#include "portfolio/reporting_scope.h"
#include "portfolio/reporting_snapshot.h"
#include "records/lease_record.h"

#include <cstddef>
#include <span>
#include <vector>

namespace leasedesk {

inline constexpr const char* kProjectionWithoutResult = "Cannot project reporting snapshot without a persisted result.";
inline constexpr const char* kProjectionNotCapitalised = "Capitalised reporting projection requires a capitalised lease.";
inline constexpr const char* kProjectionTakeOn =
    "Capitalised reporting projection does not accept migration/take-on leases.";
inline constexpr const char* kProjectionEmptySchedule =
    "Capitalised reporting projection requires a non-empty amortisation schedule.";
inline constexpr const char* kCapitalisedProjectionFailed =
    "Saved capitalised projection failed a blocking reporting control.";
inline constexpr const char* kExpenseProjectionFailed = "Saved expense projection failed a blocking reporting control.";

// The band (index into maturity_bucket_labels) of a payment dated after the
// reporting date: the first anniversary of the date on or after it, year 1 to 100.
std::size_t payment_band(const CalendarDate& paid, const CalendarDate& reporting_date, bool three_buckets);

// Zero before the start date; else the carrying amount of the last row whose period
// has ended by the date, or `fallback` (the initial asset) while none has.
Decimal rou_carrying_amount_at(std::span<const AmortizationRow> rows, const CalendarDate& start,
                               const CalendarDate& date, std::uint32_t months_per_period, const Decimal& fallback);

// A capitalised lease's roll-forwards, split, maturity and controls. Errors: the guard
// sentences above, the start date's, and a sum leaving the decimal range.
tolvar::Result<LeaseReportingDetail> project_capitalised_lease(const LeaseRecord& record, const ReportingYear& year);

// An expensed lease's expense and cash of the year and its commitments. Errors: a
// date's sentence, the lease term's, and a sum leaving the decimal range.
tolvar::Result<ExpenseReportingDetail> project_expensed_lease(const LeaseRecord& record, const ReportingYear& year);

// The sum of the bands' amounts (not rounded again).
tolvar::Result<Decimal> bands_total(const std::vector<MaturityBucket>& bands);

}  // namespace leasedesk
