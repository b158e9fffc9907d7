#pragma once
// The maturity analysis of a lease: its undiscounted scheduled payments after a
// reporting date, in yearly bands from that date. Six bands under full IFRS ("Within
// one year", "Year 2" to "Year 5", "Beyond five years"), three under IFRS for SMEs
// ("Within one year", "One to five years", "Beyond five years").

#include "core/calendar.h"
#include "core/decimal.h"
#include "records/calculation_result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace leasedesk {

// The band labels in output order.
std::vector<std::string> maturity_bucket_labels(bool three_buckets);

// `count` zero amounts: the band sums before any payment is added.
std::vector<Decimal> zero_amounts(std::size_t count);

// Each row's payment (contingent rent left out) falls on its payment date; a payment
// on or before the reporting date is left out. A payment on or before the date i
// years after the reporting date (the smallest such i up to 100) falls in year i:
// exactly one year later is still within one year, a day more is year 2. Payments
// later than 5 years (or 100) fall beyond five years. Every band is listed, each sum
// rounded to cents, empty bands with 0. Fails only when a sum leaves the range.
Result<std::vector<MaturityBucket>> maturity_analysis(std::span<const AmortizationRow> rows,
                                                      const CalendarDate& start, const CalendarDate& reporting_date,
                                                      std::uint32_t months_per_period, bool three_buckets,
                                                      bool in_advance);

}  // namespace leasedesk
