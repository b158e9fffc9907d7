/*
 * Sorts the scheduled payments that fall after a reporting date into yearly bands and totals them.
 * Each row's date is turned into a year number by searching the anniversaries of the reporting
 * date, and that number picks the band. Labels, sums and band indexes share one order, so a change
 * to the bands must be made in both maturity_bucket_labels and bucket_of_year.
 */
#include "engine/maturity.h"

#include "engine/checked.h"

#include <algorithm>
#include <array>

namespace leasedesk {

namespace {

// How many years after the reporting date the search for a payment's year goes.
constexpr std::int64_t kYearSearchLimit = 100;

// Expects years from 1. Year 3 gives index 2 with six bands and index 1 with three; year 6 gives
// the last band in both.
std::size_t bucket_of_year(std::int64_t year, bool three_buckets) {
  if (year == 1) return 0;
  if (three_buckets) return year <= 5 ? 1 : 2;
  return year <= 5 ? static_cast<std::size_t>(year - 1) : 5;
}

}  // namespace

std::vector<std::string> maturity_bucket_labels(bool three_buckets) {
  if (three_buckets) return {"Within one year", "One to five years", "Beyond five years"};
  return {"Within one year", "Year 2", "Year 3", "Year 4", "Year 5", "Beyond five years"};
}

std::vector<Decimal> zero_amounts(std::size_t count) { return std::vector<Decimal>(count); }

Result<std::vector<MaturityBucket>> maturity_analysis(std::span<const AmortizationRow> rows,
                                                      const CalendarDate& start, const CalendarDate& reporting_date,
                                                      std::uint32_t months_per_period, bool three_buckets,
                                                      bool in_advance) {
  const std::vector<std::string> labels = maturity_bucket_labels(three_buckets);
  std::vector<Decimal> sums = zero_amounts(labels.size());
  // The anniversaries of the reporting date, years 1 to 100 (never decreasing).
  std::array<CalendarDate, kYearSearchLimit> anniversaries;
  for (std::int64_t i = 0; i < kYearSearchLimit; ++i) anniversaries[i] = add_years(reporting_date, i + 1);

  for (const AmortizationRow& row : rows) {
    const CalendarDate paid = period_end_date(start, row.period, months_per_period, in_advance);
    if (paid <= reporting_date) continue;
    // The binary search relies on the anniversaries being in ascending order. For a reporting date
    // of 31 December 2024, a payment on 31 December 2025 finds index 0, year 1, and one on 1
    // January 2026 finds index 1, year 2.
    const auto found = std::lower_bound(anniversaries.begin(), anniversaries.end(), paid);
    const std::int64_t year = found == anniversaries.end() ? kYearSearchLimit + 1 : (found - anniversaries.begin()) + 1;
    Decimal& sum = sums[bucket_of_year(year, three_buckets)];
    // The reference makes this write into the band's own total.
    ASSIGN_OR_RETURN(sum, sum.add(row.payment));
  }

  std::vector<MaturityBucket> buckets;
  buckets.reserve(labels.size());
  // Rounding waits until the totals are complete, so fractions of a cent do not build up row by
  // row.
  for (std::size_t i = 0; i < labels.size(); ++i) buckets.push_back(MaturityBucket{labels[i], sums[i].round_cents()});
  return buckets;
}

}  // namespace leasedesk
