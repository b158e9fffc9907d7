// Calendar helpers.

#include "core/calendar.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

// Pins the calendar arithmetic at month ends, leap days and the limits of the calendar. Dates
// enter as text through dt and leave through str, so the other tests also lean on parsing and
// formatting. dt reports a text that does not parse and returns a default date, which lets the
// test run on. Past the calendar's limits the helpers differ: add_months_clamped gives no value,
// while period_last_day and add_years fall back on the date they were given.
CalendarDate dt(const char* text) {
  auto r = parse_iso_date(text);
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? r.value() : CalendarDate{};
}

std::string str(const CalendarDate& d) { return format_iso_date(d); }

TEST(Calendar, ParseIsoDate) {
  EXPECT_EQ(str(dt("2024-01-01")), "2024-01-01");
  EXPECT_EQ(str(dt("  2024-01-01  ")), "2024-01-01");
  EXPECT_EQ(str(dt("\t2024-02-29\n")), "2024-02-29");
  // The literal is split after \xA0 because a hex escape takes in every hex digit that follows,
  // and the 2024 would become part of it.
  EXPECT_EQ(str(dt("\xC2\xA0" "2024-03-31\xE3\x80\x80")), "2024-03-31");  // U+00A0, U+3000
  EXPECT_EQ(str(dt("0001-01-01")), "0001-01-01");
  EXPECT_EQ(str(dt("9999-12-31")), "9999-12-31");
  const char* refused[] = {"2024-02-30", "2024/01/01", "2024-01-01T00:00", "2024-13-01", "2023-02-29",
                           "",           "   ",        "2024-1-01",        "24-01-01",   "2024-01-1",
                           "20240101",   "2024-00-10", "2024-01-00",       "+2024-01-01", "2024-01-32",
                           "abcd-ef-gh", "2024-01-01x", "2024--1-01"};
  for (const char* t : refused) {
    auto r = parse_iso_date(t);
    ASSERT_FALSE(r.ok()) << t;
    EXPECT_EQ(r.error(), std::string("Invalid date '") + t + "'. Use YYYY-MM-DD.");
  }
  EXPECT_EQ(parse_iso_date("2024-13-01").error(), "Invalid date '2024-13-01'. Use YYYY-MM-DD.");
  // Outer blanks are ignored when reading, yet the refusal quotes the text with them, exactly as
  // it was given.
  EXPECT_EQ(parse_iso_date(" 2024-02-30 ").error(), "Invalid date ' 2024-02-30 '. Use YYYY-MM-DD.");
}

TEST(Calendar, LeaseTermMonths) {
  struct Case {
    const char* start;
    const char* end;
    std::uint32_t months;
  };
  // The end date counts as part of the term: 15 January 2024 to 14 January 2025 is 12 months, and
  // one day less gives 11. A term that ends on the last day of a month can jump: from 31 January
  // 2024, 28 February gives 0 and 29 February gives 2.
  const Case cases[] = {
      {"2024-01-01", "2024-12-31", 12}, {"2024-01-15", "2025-01-14", 12}, {"2024-01-15", "2025-01-13", 11},
      {"2024-01-15", "2024-01-20", 0},  {"2024-01-01", "2024-01-01", 0},  {"2024-01-01", "2024-01-31", 1},
      {"2024-02-01", "2024-02-29", 1},  {"2023-02-01", "2023-02-28", 1},  {"2024-01-31", "2024-02-29", 2},
      {"2024-01-31", "2024-02-28", 0},  {"2024-03-31", "2029-03-30", 60}, {"2020-07-01", "2030-06-30", 120},
  };
  for (const auto& c : cases) {
    auto r = lease_term_months(dt(c.start), dt(c.end));
    ASSERT_TRUE(r.ok()) << c.start << " " << c.end;
    EXPECT_EQ(r.value(), c.months) << c.start << " .. " << c.end;
  }
  EXPECT_EQ(lease_term_months(dt("2024-01-02"), dt("2024-01-01")).error(),
            "Contract end date must be on or after the start date.");
}

TEST(Calendar, YearEndMonth) {
  for (int m = 1; m <= 12; ++m) EXPECT_TRUE(check_year_end_month(m).ok());
  for (int m : {0, 13, -1, 100}) {
    auto s = check_year_end_month(m);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "Financial year-end month must be between 1 and 12.");
  }
}

TEST(Calendar, LastDayOfMonth) {
  EXPECT_EQ(str(*last_day_of_month(2024, 2)), "2024-02-29");
  EXPECT_EQ(str(*last_day_of_month(2023, 2)), "2023-02-28");
  // 1900 is divisible by 100 but not by 400, so it has no leap day; 2000 has one.
  EXPECT_EQ(str(*last_day_of_month(1900, 2)), "1900-02-28");
  EXPECT_EQ(str(*last_day_of_month(2000, 2)), "2000-02-29");
  EXPECT_EQ(str(*last_day_of_month(2024, 12)), "2024-12-31");
  EXPECT_EQ(str(*last_day_of_month(2024, 4)), "2024-04-30");
  EXPECT_FALSE(last_day_of_month(2024, 0).has_value());
  EXPECT_FALSE(last_day_of_month(2024, 13).has_value());
}

TEST(Calendar, AddMonthsClamped) {
  EXPECT_EQ(str(*add_months_clamped(dt("2024-01-31"), 1)), "2024-02-29");
  EXPECT_EQ(str(*add_months_clamped(dt("2023-01-31"), 1)), "2023-02-28");
  // The day is clamped only in the target month. Going month by month through 29 February would
  // lose the 31st and give 29 March.
  EXPECT_EQ(str(*add_months_clamped(dt("2024-01-31"), 2)), "2024-03-31");
  EXPECT_EQ(str(*add_months_clamped(dt("2024-03-31"), -1)), "2024-02-29");
  EXPECT_EQ(str(*add_months_clamped(dt("2024-11-15"), 2)), "2025-01-15");
  EXPECT_EQ(str(*add_months_clamped(dt("2024-01-15"), -13)), "2022-12-15");
  EXPECT_EQ(str(*add_months_clamped(dt("2024-05-31"), 0)), "2024-05-31");
  // 480,000 months are 40,000 years, beyond the calendar in either direction.
  EXPECT_FALSE(add_months_clamped(dt("2024-01-15"), 12LL * 40000).has_value());
  EXPECT_FALSE(add_months_clamped(dt("2024-01-15"), -12LL * 40000).has_value());
}

// The date is the start plus period times months per period, less one day: 15 January plus 1 month
// is 15 February, less a day the 14th. Period 0 therefore gives the day before the start.
TEST(Calendar, PeriodLastDay) {
  EXPECT_EQ(str(period_last_day(dt("2024-01-15"), 1, 1)), "2024-02-14");
  EXPECT_EQ(str(period_last_day(dt("2024-01-15"), 12, 1)), "2025-01-14");
  EXPECT_EQ(str(period_last_day(dt("2024-01-15"), 0, 1)), "2024-01-14");
  // 31 January: clamped to the end of February before the day is taken off.
  EXPECT_EQ(str(period_last_day(dt("2023-01-31"), 1, 1)), "2023-02-27");
  EXPECT_EQ(str(period_last_day(dt("2024-01-31"), 1, 1)), "2024-02-28");
  // Each period is counted from the start itself, so the second one returns to 31 March before the
  // day is taken off, whatever February did to the first.
  EXPECT_EQ(str(period_last_day(dt("2024-01-31"), 2, 1)), "2024-03-30");
  EXPECT_EQ(str(period_last_day(dt("2024-01-01"), 1, 3)), "2024-03-31");
  EXPECT_EQ(str(period_last_day(dt("2024-01-01"), 2, 12)), "2025-12-31");
  // Out of the calendar: the start itself, less one day.
  EXPECT_EQ(str(period_last_day(dt("2024-01-15"), 4000000000u, 12)), "2024-01-14");
}

TEST(Calendar, AddYears) {
  // The last day of February stays the last day, so the 28th moves to the 29th in a leap year.
  EXPECT_EQ(str(add_years(dt("2023-02-28"), 1)), "2024-02-29");
  EXPECT_EQ(str(add_years(dt("2024-02-29"), 1)), "2025-02-28");
  EXPECT_EQ(str(add_years(dt("2024-02-29"), 4)), "2028-02-29");
  EXPECT_EQ(str(add_years(dt("2024-06-30"), 1)), "2025-06-30");
  EXPECT_EQ(str(add_years(dt("2024-06-15"), 2)), "2026-06-15");
  EXPECT_EQ(str(add_years(dt("2024-06-30"), -1)), "2023-06-30");
  EXPECT_EQ(str(add_years(dt("2024-06-15"), 0)), "2024-06-15");
  // A year that cannot be reached returns the date unchanged, with no error to tell the caller.
  EXPECT_EQ(str(add_years(dt("2024-06-15"), 100000)), "2024-06-15");
  EXPECT_EQ(str(add_years(dt("2024-02-29"), 100000)), "2024-02-29");
}

TEST(Calendar, PeriodEndDate) {
  // In arrears: the last day of the period; in advance: the day after it.
  EXPECT_EQ(str(period_end_date(dt("2024-01-15"), 1, 1, false)), "2024-02-14");
  EXPECT_EQ(str(period_end_date(dt("2024-01-15"), 1, 1, true)), "2024-02-15");
  EXPECT_EQ(str(period_end_date(dt("2024-01-15"), 0, 1, true)), "2024-01-15");
  // In advance, the day after 28 February is the 29th, the same date that clamping 31 January to
  // February gives.
  EXPECT_EQ(str(period_end_date(dt("2024-01-31"), 1, 1, true)), "2024-02-29");
  EXPECT_EQ(str(period_end_date(dt("2024-01-31"), 1, 1, false)), "2024-02-28");
  EXPECT_EQ(str(period_end_date(dt("2024-01-01"), 4, 3, false)), "2024-12-31");
  EXPECT_EQ(str(period_end_date(dt("2024-01-01"), 4, 3, true)), "2025-01-01");
}

TEST(Calendar, AddDays) {
  EXPECT_EQ(str(add_days(dt("2024-02-28"), 1)), "2024-02-29");
  EXPECT_EQ(str(add_days(dt("2024-03-01"), -1)), "2024-02-29");
  EXPECT_EQ(str(add_days(dt("2024-12-31"), 1)), "2025-01-01");
}

}  // namespace
}  // namespace leasedesk
