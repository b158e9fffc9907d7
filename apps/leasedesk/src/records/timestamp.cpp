/*
 * Turns a clock time into UTC text by splitting it into a day and the time within that day. Both
 * public forms share the date and time part and differ in the fraction and suffix they add.
 */
#include "records/timestamp.h"

#include <cstdio>

namespace leasedesk {
namespace {

using std::chrono::system_clock;

// "YYYY-MM-DDTHH:MM:SS" of the whole second that holds `time`.
std::string date_time(system_clock::time_point time) {
  // Rounds down, not toward zero, so the remainder is never negative: one second before the 1970
  // epoch gives 1969-12-31 and 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(time - day)};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

}  // namespace

std::string format_rfc3339(system_clock::time_point time) {
  std::string text = date_time(time);
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  // Floored to the same whole second as the text already built, so the fraction is between 0 and
  // 999999999 and adds to that second, before 1970 too.
  const long long nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(time - whole).count();
  if (nanos != 0) {
    char buf[32];
    // Picks the shortest group of three digits that loses nothing: 120000000 ns gives ".120",
    // while 1500000 ns is not a whole number of milliseconds and gives ".001500". The zero padding
    // keeps the leading zeros that give the digits their place.
    if (nanos % 1000000 == 0) {
      std::snprintf(buf, sizeof buf, ".%03lld", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      std::snprintf(buf, sizeof buf, ".%06lld", nanos / 1000);
    } else {
      std::snprintf(buf, sizeof buf, ".%09lld", nanos);
    }
    text += buf;
  }
  text += "+00:00";
  return text;
}

std::string format_rfc3339_seconds(system_clock::time_point time) { return date_time(time) + "Z"; }

std::string now_rfc3339(const tolvar::Clock& clock) { return format_rfc3339(clock.now()); }

}  // namespace leasedesk
