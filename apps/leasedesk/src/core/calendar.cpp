/*
 * Parses, prints and shifts calendar dates, keeping no state between calls. Month arithmetic rests
 * on add_months_clamped, which period_last_day and add_years call and period_end_date reaches
 * through period_last_day. A target outside the calendar gives an empty optional there, while
 * those callers carry on from the date they were given.
 */
#include "core/calendar.h"

#include <cstdio>

namespace leasedesk {

namespace {

constexpr std::int64_t kMinYear = -32767;
constexpr std::int64_t kMaxYear = 32767;

// Length in bytes of a Unicode white space character (the Unicode White_Space property)
// at the start of s, or 0.
std::size_t leading_space(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && s.size() >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
  if (c == 0xE1 && s.size() >= 3 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && s.size() >= 3) {
    if (b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF)) return 3;
    if (b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
  }
  if (c == 0xE3 && s.size() >= 3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Length of a white space character that ends s, or 0.
std::size_t trailing_space(std::string_view s) {
  // A match must fill the whole tail: for a space followed by two other bytes, the three-byte tail
  // gives 1, not 3.
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    const std::string_view tail = s.substr(s.size() - n);
    if (leading_space(tail) == n) return n;
  }
  return 0;
}

std::string_view trim(std::string_view s) {
  while (std::size_t n = leading_space(s)) s.remove_prefix(n);
  while (std::size_t n = trailing_space(s)) s.remove_suffix(n);
  return s;
}

// Callers pass at most four characters, so out cannot overflow. Signs are refused; an empty s
// would pass as 0.
bool digits(std::string_view s, int& out) {
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

tolvar::Result<CalendarDate> parse_iso_date(std::string_view text) {
  const std::string_view t = trim(text);
  int y, m, d;
  if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digits(t.substr(0, 4), y) && digits(t.substr(5, 2), m) &&
      digits(t.substr(8, 2), d)) {
    const CalendarDate date{date::year{y}, date::month{static_cast<unsigned>(m)}, date::day{static_cast<unsigned>(d)}};
    // Digits alone do not make a date: 2023-02-29 gets this far and is refused by ok().
    if (date.ok()) return date;
  }
  return tolvar::fail("Invalid date '" + std::string(text) + "'. Use YYYY-MM-DD.");
}

std::string format_iso_date(const CalendarDate& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return buf;
}

bool is_last_day_of_month(const CalendarDate& date) {
  const date::year_month_day_last last{date.year(), date::month_day_last{date.month()}};
  return date.day() == last.day();
}

tolvar::Result<std::uint32_t> lease_term_months(const CalendarDate& start, const CalendarDate& end) {
  if (date::sys_days{end} < date::sys_days{start}) {
    return tolvar::fail("Contract end date must be on or after the start date.");
  }
  const std::int64_t months = 12 * (static_cast<std::int64_t>(static_cast<int>(end.year())) - static_cast<int>(start.year())) +
                              (static_cast<std::int64_t>(static_cast<unsigned>(end.month())) -
                               static_cast<unsigned>(start.month()));
  std::int64_t term = months;
  // The month-end rule goes first, whatever the start day. 2024-01-01 to 2024-12-31 is 11 months
  // plus 1, so 12; for 2024-01-15 to 2025-01-13 the count is 12, but 13 + 1 is below 15, so 11.
  if (is_last_day_of_month(end)) {
    term = months + 1;
  } else if (static_cast<unsigned>(end.day()) + 1 < static_cast<unsigned>(start.day())) {
    term = months - 1;
  }
  return static_cast<std::uint32_t>(term < 0 ? 0 : term);
}

tolvar::Status check_year_end_month(std::int64_t month) {
  if (month >= 1 && month <= 12) return {};
  return tolvar::fail("Financial year-end month must be between 1 and 12.");
}

std::optional<CalendarDate> last_day_of_month(std::int64_t year, std::int64_t month) {
  // The range tests precede the casts because date::month and date::year store narrow types: month
  // 260 would be cut to 4.
  if (month < 1 || month > 12 || year < kMinYear || year > kMaxYear) return std::nullopt;
  const date::year_month_day_last last{date::year{static_cast<int>(year)},
                                       date::month_day_last{date::month{static_cast<unsigned>(month)}}};
  return CalendarDate{last};
}

std::optional<CalendarDate> add_months_clamped(const CalendarDate& d, std::int64_t months) {
  // Months counted from year 0, January; guard against overflow of absurd inputs.
  constexpr std::int64_t kLimit = (kMaxYear - kMinYear + 1) * 12;
  if (months > kLimit || months < -kLimit) return std::nullopt;
  const std::int64_t index = static_cast<std::int64_t>(static_cast<int>(d.year())) * 12 +
                             (static_cast<unsigned>(d.month()) - 1) + months;
  // Rounds down rather than toward zero, so month stays 1 to 12 before year 0: index -1 gives year
  // -1, month 12.
  std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
  const std::int64_t month = index - year * 12 + 1;
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  const auto last = last_day_of_month(year, month);
  if (!last) return std::nullopt;
  // For 2024-01-31 plus 1 month, index 24289 is year 2024, month 2, and min(31, 29) gives day 29.
  const unsigned day = std::min(static_cast<unsigned>(d.day()), static_cast<unsigned>(last->day()));
  return CalendarDate{date::year{static_cast<int>(year)}, date::month{static_cast<unsigned>(month)}, date::day{day}};
}

// A serial day count carries over month and year ends: 2024-03-01 less 1 is 2024-02-29. The caller
// must keep the result within the calendar.
CalendarDate add_days(const CalendarDate& d, std::int64_t days) {
  return CalendarDate{date::sys_days{d} + date::days{days}};
}

CalendarDate period_last_day(const CalendarDate& start, std::uint32_t period, std::uint32_t months_per_period) {
  const std::int64_t months = static_cast<std::int64_t>(period) * months_per_period;
  // Counted from start each time, so a short month does not shorten later periods: from 2024-01-31
  // monthly, period 1 ends 2024-02-28 and period 2 ends 2024-03-30.
  const CalendarDate advanced = add_months_clamped(start, months).value_or(start);
  return add_days(advanced, -1);
}

CalendarDate add_years(const CalendarDate& d, std::int64_t years) {
  constexpr std::int64_t kLimit = (kMaxYear - kMinYear + 1);
  const std::optional<CalendarDate> moved =
      (years > kLimit || years < -kLimit) ? std::nullopt : add_months_clamped(d, years * 12);
  const CalendarDate result = moved.value_or(d);
  // Tests the original date, not the result: 2023-02-28 plus 1 first gives 2024-02-28, no month
  // end, and is then moved to 2024-02-29.
  if (is_last_day_of_month(d)) {
    return CalendarDate{date::year_month_day_last{result.year(), date::month_day_last{result.month()}}};
  }
  return result;
}

CalendarDate period_end_date(const CalendarDate& start, std::uint32_t period, std::uint32_t months_per_period,
                             bool in_advance) {
  const CalendarDate last = period_last_day(start, period, months_per_period);
  // For 2024-01-15 monthly, period 1 gives 2024-02-14 in arrears and 2024-02-15 in advance.
  return in_advance ? add_days(last, 1) : last;
}

}  // namespace leasedesk
