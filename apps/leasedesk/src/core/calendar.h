#pragma once
// Calendar helpers of the lease engine: date texts, lease terms in months,
// month and year arithmetic with month-end rules, and the dates of schedule periods.
// Dates are Howard Hinnant's date::year_month_day (proleptic Gregorian); the
// calendar's range is that of date::year, -32767 to 32767.

#include "native/result.h"

#include <date/date.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

using CalendarDate = date::year_month_day;

// White space around the text is removed (ASCII and Unicode white space), then the
// text must be exactly YYYY-MM-DD (four-digit year, two-digit month and day) naming a
// real date. Otherwise: "Invalid date '<text as given>'. Use YYYY-MM-DD."
tolvar::Result<CalendarDate> parse_iso_date(std::string_view text);

// "YYYY-MM-DD" (years outside 0-9999 print with their sign and digits as they are).
std::string format_iso_date(const CalendarDate& date);

// Whole months from start to end: 12 x years + months, plus one when the end is the last
// day of its month, less one when the end day + 1 falls before the start day.
// 2024-01-01..2024-12-31 = 12, 2024-01-15..2025-01-14 = 12, ..2025-01-13 = 11,
// 2024-01-15..2024-01-20 = 0. An end before the start:
// "Contract end date must be on or after the start date."
tolvar::Result<std::uint32_t> lease_term_months(const CalendarDate& start, const CalendarDate& end);

// Months 1-12 pass; otherwise "Financial year-end month must be between 1 and 12."
tolvar::Status check_year_end_month(std::int64_t month);

// The last day of the month, or nothing when the month is not 1 to 12 (or the year is
// outside the calendar).
std::optional<CalendarDate> last_day_of_month(std::int64_t year, std::int64_t month);

bool is_last_day_of_month(const CalendarDate& date);

// The date `months` calendar months later (earlier when negative), the day kept but
// clamped to the length of the target month (2024-01-31 + 1 = 2024-02-29); nothing
// when the target lies outside the calendar.
std::optional<CalendarDate> add_months_clamped(const CalendarDate& date, std::int64_t months);

// The date n days later (n may be negative).
CalendarDate add_days(const CalendarDate& date, std::int64_t days);

// The last day of period p with m months per period: the start advanced by p x m months
// (clamped; the start itself when out of range), less one day.
// 2024-01-15 monthly: period 1 ends 2024-02-14, period 12 ends 2025-01-14.
CalendarDate period_last_day(const CalendarDate& start, std::uint32_t period, std::uint32_t months_per_period);

// n years later (12 x n months, clamped, the date itself when out of range); a date on
// the last day of its month moves to the last day of the result's month.
// 2023-02-28 + 1 = 2024-02-29; 2024-02-29 + 1 = 2025-02-28; 2024-06-30 + 1 = 2025-06-30.
CalendarDate add_years(const CalendarDate& date, std::int64_t years);

// The payment date of schedule period p: in arrears the last day of period p; in
// advance the day after it (the first day of period p + 1).
CalendarDate period_end_date(const CalendarDate& start, std::uint32_t period, std::uint32_t months_per_period,
                             bool in_advance);

}  // namespace leasedesk
