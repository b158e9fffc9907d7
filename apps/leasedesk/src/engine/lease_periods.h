#pragma once
// Schedule periods of a lease: the length of a payment period, how many periods a
// lease term has, which of them fall in a rent-free (deferred) stretch, and in which
// period a calendar date lies.

#include "core/calendar.h"
#include "native/result.h"
#include "records/enums.h"
#include "records/financial_terms.h"

#include <cstdint>

namespace leasedesk {

inline constexpr const char* kDateBeforeStart = "Effective date must be on or after the lease start date.";
inline constexpr const char* kDateBeyondTerm = "Effective date falls beyond the lease term.";
// How far the date-to-period search looks.
inline constexpr std::uint32_t kPeriodSearchLimit = 600;

// 1, 3 or 12 months.
std::uint32_t months_per_period(PaymentInterval interval);
// 12, 4 or 1.
std::uint32_t payments_per_year(PaymentInterval interval);
inline bool pays_in_advance(const FinancialTerms& terms) { return terms.payment_frequency == PaymentTiming::kAdvance; }

// The term in months divided by the months per period, rounded up, and at least 1.
std::uint32_t schedule_periods(std::uint32_t term_months, PaymentInterval interval);

// The rent-free periods at the start: `deferredPeriodMonths` divided by the months per
// period, rounded down (0 without a deferral).
std::uint32_t deferred_periods(const FinancialTerms& terms);

// Whether schedule row p pays nothing because of the deferral: in arrears rows 1..D,
// in advance rows 1..D-1 (row p pays the payment due at the start of period p + 1,
// and the one at commencement is deferred too).
bool is_deferred_period(const FinancialTerms& terms, std::uint32_t period);

// The schedule period in which `date` lies, counting from `start`: the first i
// (1..limit, 600 unless a longer schedule needs more) whose last day is after the
// date; a date on the last day of period i belongs to period i + 1. Errors:
// kDateBeforeStart, kDateBeyondTerm.
tolvar::Result<std::uint32_t> period_for_date(const CalendarDate& start, const CalendarDate& date,
                                              PaymentInterval interval, std::uint32_t limit = kPeriodSearchLimit);

}  // namespace leasedesk
