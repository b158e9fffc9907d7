/*
 * Converts between months, schedule periods and calendar dates. The period length from
 * months_per_period underlies all the other results, so counts for term, deferral and date search
 * stay on one scale. Rows are numbered from 1, and 0 stands for commencement.
 */
#include "engine/lease_periods.h"

namespace leasedesk {

std::uint32_t months_per_period(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly: return 1;
    case PaymentInterval::kQuarterly: return 3;
    case PaymentInterval::kAnnually: return 12;
  }
  return 1;
}

std::uint32_t payments_per_year(PaymentInterval interval) { return 12 / months_per_period(interval); }

std::uint32_t schedule_periods(std::uint32_t term_months, PaymentInterval interval) {
  const std::uint32_t m = months_per_period(interval);
  // Quotient plus one for a remainder: 13 months paid quarterly give 4 + 1 = 5 periods.
  const std::uint32_t periods = term_months / m + (term_months % m != 0 ? 1 : 0);
  return periods < 1 ? 1 : periods;
}

std::uint32_t deferred_periods(const FinancialTerms& terms) {
  if (!terms.deferred_period_months || *terms.deferred_period_months == 0) return 0;
  return *terms.deferred_period_months / months_per_period(terms.payment_interval);
}

bool is_deferred_period(const FinancialTerms& terms, std::uint32_t period) {
  const std::uint32_t deferred = deferred_periods(terms);
  if (deferred == 0) return false;
  // With 3 deferred periods, rows 1 and 2 are free here, against rows 1 to 3 in arrears.
  if (pays_in_advance(terms)) return period > 0 && period < deferred;
  return period >= 1 && period - 1 < deferred;
}

tolvar::Result<std::uint32_t> period_for_date(const CalendarDate& start, const CalendarDate& date,
                                              PaymentInterval interval, std::uint32_t limit) {
  if (date < start) return tolvar::fail(kDateBeforeStart);
  const std::uint32_t m = months_per_period(interval);
  for (std::uint32_t i = 1; i <= limit; ++i) {
    const CalendarDate last_day = period_last_day(start, i, m);
    if (date < last_day) return i;
    // A match on the last day of period limit returns limit + 1, so the result can exceed the
    // limit by one.
    if (date == last_day) return i + 1;
  }
  return tolvar::fail(kDateBeyondTerm);
}

}  // namespace leasedesk
