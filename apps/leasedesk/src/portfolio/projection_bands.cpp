/*
 * Supplies the date and sum helpers behind the projections: it places a future payment in a
 * maturity band, reads an asset's carrying amount at a date and adds up bands.
 */
#include "engine/checked.h"
#include "engine/schedule_at_date.h"
#include "portfolio/lease_projection.h"

namespace leasedesk {

namespace {
constexpr std::int64_t kYearSearchLimit = 100;
}

std::size_t payment_band(const CalendarDate& paid, const CalendarDate& reporting_date, bool three_buckets) {
  // For a reporting date of 31 December 2024, a payment on 31 December 2025 stays in year 1, band
  // 0; one day later it is year 2, band 1. The search stops at 101, which falls in the last band.
  std::int64_t year = 1;
  while (year <= kYearSearchLimit && paid > add_years(reporting_date, year)) ++year;
  if (year == 1) return 0;
  if (three_buckets) return year <= 5 ? 1 : 2;
  return year <= 5 ? static_cast<std::size_t>(year - 1) : 5;
}

Decimal rou_carrying_amount_at(std::span<const AmortizationRow> rows, const CalendarDate& start,
                               const CalendarDate& date, std::uint32_t months_per_period, const Decimal& fallback) {
  if (date < start) return Decimal();
  const ElapsedPeriods elapsed = periods_elapsed(rows, start, date, months_per_period);
  return elapsed.any ? rows[elapsed.last].rou_carrying_amount : fallback;
}

tolvar::Result<Decimal> bands_total(const std::vector<MaturityBucket>& bands) {
  Decimal total;
  for (const MaturityBucket& band : bands) {
    ASSIGN_OR_RETURN(total, total.add(band.lease_liability));
  }
  return total;
}

}  // namespace leasedesk
