/*
 * Turns the date text of an import cell into YYYY-MM-DD or a sentence naming the row and column,
 * and checks that a lease's three dates are in order. read_import_date trims the cell and tries
 * the written forms in turn; a form can give a date, refuse with a reason, or leave the text to
 * the next one. A plain run of digits is tried last, as a date serial. Written dates are built
 * through make_date, while serials are counted from a fixed day. Nothing is kept between calls.
 */
#include "import/import_dates.h"

#include "core/calendar.h"
#include "records/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace leasedesk {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

// An unsigned whole number, digits only.
std::optional<std::uint32_t> read_unsigned(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "12a", which from_chars would read as 12, and ec catches a value above
  // 4294967295.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number with an optional sign.
std::optional<std::int64_t> read_signed(std::string_view text) {
  // from_chars takes a leading minus but not a plus, so one plus is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<CalendarDate> make_date(std::int64_t year, std::uint32_t month, std::uint32_t day) {
  // The ranges are checked before the conversions because date::month and date::day keep only a
  // byte: 257 could otherwise pass as 1. ok() then refuses days the month lacks, such as
  // 2023-02-29.
  if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const CalendarDate date{date::year(static_cast<int>(year)), date::month(month), date::day(day)};
  if (!date.ok()) return std::nullopt;
  return date;
}

// Empty pieces are kept, so "2024//15" gives three parts and callers can count parts and still
// notice a missing number. The pieces are views into text and must not outlive it.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find_first_of(separators, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The length of the UTF-8 sequence at `at` when it is Unicode white space, else 0.
std::size_t white_space_at(std::string_view text, std::size_t at) {
  // Unicode white space takes at most three bytes in UTF-8, so trying pieces of one to three bytes
  // is enough.
  for (std::size_t length = 1; length <= 3 && at + length <= text.size(); ++length) {
    const std::string_view piece = text.substr(at, length);
    if (trim_white_space(piece).empty()) return length;
  }
  return 0;
}

// Words between runs of Unicode white space.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0, at = 0;
  while (at < text.size()) {
    if (const std::size_t space = white_space_at(text, at); space > 0) {
      if (at > start) words.push_back(text.substr(start, at - start));
      at += space;
      start = at;
    } else {
      ++at;
    }
  }
  if (at > start) words.push_back(text.substr(start, at - start));
  return words;
}

// 2024-01-15, 2024-1-5: a four-digit year, then a month and a day of one or two digits.
std::optional<CalendarDate> iso_like(std::string_view t) {
  const auto parts = split_at(t, "-");
  if (parts.size() != 3 || parts[0].size() != 4 || !all_digits(parts[0])) return std::nullopt;
  for (std::size_t i = 1; i < 3; ++i) {
    if (parts[i].empty() || parts[i].size() > 2 || !all_digits(parts[i])) return std::nullopt;
  }
  // The digit and length checks above guarantee that all three reads succeed, so only make_date
  // can refuse here. 2024-02-30 then goes on to day_or_month_first, where 2024 fits neither a day
  // nor a month, and ends as an invalid date.
  return make_date(*read_signed(parts[0]), *read_unsigned(parts[1]), *read_unsigned(parts[2]));
}

struct Reading {
  std::optional<CalendarDate> date;
  std::string reason;  // empty: this form does not apply
};

Reading invalid(std::string_view t) { return {std::nullopt, "Invalid date '" + std::string(t) + "'"}; }
Reading unrecognised(std::string_view t) { return {std::nullopt, "Unrecognised date '" + std::string(t) + "'"}; }

// 2024/01/15.
Reading year_first_slashes(std::string_view t) {
  const auto parts = split_at(t, "/");
  // Anything but three parts led by four characters is left to the other forms; past this point a
  // failure is final.
  if (parts.size() != 3 || parts[0].size() != 4) return {};
  const auto year = read_signed(parts[0]);
  const auto month = read_unsigned(parts[1]);
  const auto day = read_unsigned(parts[2]);
  if (!year || !month || !day) return invalid(t);
  if (auto date = make_date(*year, *month, *day)) return {date, {}};
  return invalid(t);
}

// 15/01/2024, 01-15-2024, 7/7/24.
Reading day_or_month_first(std::string_view t) {
  // Reads the first character, so t must not be empty; read_import_date comes here only after
  // finding a slash or hyphen.
  if (!is_digit(t.front())) return unrecognised(t);
  const auto parts = split_at(t, "/-");
  if (parts.size() != 3) return unrecognised(t);
  const auto a = read_unsigned(trim_white_space(parts[0]));
  const auto b = read_unsigned(trim_white_space(parts[1]));
  const std::string_view year_text = trim_white_space(parts[2]);
  std::optional<std::int64_t> year;
  if (year_text.size() == 2) {
    // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950. A year of another length
    // is used as written.
    if (const auto two = read_unsigned(year_text)) year = *two < 50 ? 2000 + *two : 1900 + *two;
  } else {
    year = read_signed(year_text);
  }
  if (!a || !b || !year) return unrecognised(t);
  const auto day_first = make_date(*year, *b, *a);
  const auto month_first = make_date(*year, *a, *b);
  if (*a == *b || *a > 12 || *b > 12) return day_first ? Reading{day_first, {}} : invalid(t);
  // Here the numbers differ and neither is above 12: 03/04/2024 is 3 April or 4 March, so it is
  // refused, not guessed.
  if (day_first && month_first) {
    return {std::nullopt, "Ambiguous date '" + std::string(t) + "' \xE2\x80\x94 could be DD/MM or MM/DD; use YYYY-MM-DD"};
  }
  if (day_first) return {day_first, {}};
  if (month_first) return {month_first, {}};
  return invalid(t);
}

// The caller must have checked that year is all digits, because its reading is used without a
// test; with_month_name lets only four digits through.
Reading from_words(std::string_view t, std::string_view day, std::string_view month, std::string_view year) {
  const auto d = read_unsigned(day);
  const auto m = month_from_name(month);
  if (!d || !m) return invalid(t);
  if (auto date = make_date(*read_signed(year), *m, *d)) return {date, {}};
  return invalid(t);
}

// 15 January 2024; January 15, 2024; Jan 15 2024.
Reading with_month_name(std::string_view t) {
  const auto words = words_of(t);
  if (words.size() == 3 && all_digits(words[0]) && all_digits(words[2]) && words[2].size() == 4) {
    return from_words(t, words[0], words[1], words[2]);
  }
  // Commas become spaces, so "January 15, 2024" and "Jan 15,2024" both split into month, day and
  // year.
  std::string spaced(t);
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  const auto again = words_of(spaced);
  if (again.size() == 3 && all_digits(again[1]) && all_digits(again[2]) && again[2].size() == 4) {
    return from_words(t, again[1], again[0], again[2]);
  }
  return {};
}

}  // namespace

std::optional<std::string> serial_date_text(double serial) {
  // NaN would slip through both range comparisons below, and converting it to an integer is
  // undefined.
  if (!std::isfinite(serial)) return std::nullopt;
  // Drops the time of day: 45306.75 becomes 45306, which is 2024-01-15.
  const double whole = std::floor(serial);
  if (whole < 10000 || whole > 99999) return std::nullopt;
  constexpr CalendarDate kEpoch{date::year(1899), date::month(12), date::day(30)};
  return format_iso_date(add_days(kEpoch, static_cast<std::int64_t>(whole)));
}

std::optional<std::uint32_t> month_from_name(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string_view trimmed = trim_white_space(word);
  if (trimmed.size() < 3) return std::nullopt;
  std::string start(trimmed.substr(0, 3));
  for (char& c : start) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::uint32_t i = 0; i < 12; ++i) {
    if (start == kMonths[i]) return i + 1;
  }
  return std::nullopt;
}

tolvar::Result<std::string> read_import_date(std::uint32_t row, std::string_view column, std::string_view text) {
  const std::string_view t = trim_white_space(text);
  Reading reading;
  if (auto iso = iso_like(t)) {
    reading.date = iso;
  } else if (reading = year_first_slashes(t); !reading.date && reading.reason.empty()) {
    if (t.find_first_of("/-") != std::string_view::npos) {
      reading = day_or_month_first(t);
    } else {
      reading = with_month_name(t);
    }
  }
  if (!reading.date && reading.reason.empty()) {
    // No written form applied. "45306" is read as a serial, while "20240115" is above the serial
    // range and gets the message below.
    if (all_digits(t)) {
      double serial = 0;
      std::from_chars(t.data(), t.data() + t.size(), serial);
      if (auto date = serial_date_text(serial)) return *date;
    }
    reading.reason = "Invalid date '" + std::string(t) + "'. Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.";
  }
  if (!reading.date) return tolvar::fail(row_lead(row) + std::string(column) + " (" + reading.reason + ")");
  return format_iso_date(*reading.date);
}

tolvar::Status check_import_dates(std::uint32_t row, std::string_view start, std::string_view import_date,
                                  std::string_view end) {
  const auto start_date = parse_iso_date(start);
  if (!start_date) return tolvar::fail(row_lead(row) + "Invalid start_date");
  const auto taken_on = parse_iso_date(import_date);
  if (!taken_on) return tolvar::fail(row_lead(row) + "Invalid import_date");
  const auto end_date = parse_iso_date(end);
  if (!end_date) return tolvar::fail(row_lead(row) + "Invalid end_date");
  // Checked before the import date, since no date can lie inside a reversed term. Equal dates
  // pass, so a one-day lease is allowed.
  if (date::sys_days(*start_date) > date::sys_days(*end_date)) {
    return tolvar::fail(row_lead(row) + "start_date must be on or before end_date");
  }
  if (date::sys_days(*taken_on) < date::sys_days(*start_date) || date::sys_days(*taken_on) > date::sys_days(*end_date)) {
    return tolvar::fail(row_lead(row) + "Import date falls outside lease term");
  }
  return {};
}

std::string row_lead(std::uint32_t row) { return "Row " + std::to_string(row) + ": "; }

}  // namespace leasedesk
