#pragma once
// The checks every saved register passes on the native side: per asset a name, a
// cost not below zero, a useful life above zero, well-formed dates, and dates in a
// possible order relative to each other and to today.

#include "native/json_writer.h"
#include "native/result.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace assetdesk {

// "YYYY-MM-DD" with a year of one to four digits, a month and day of one or two,
// blanks allowed before each number and nothing after the day; none unless it names
// a real calendar day.
std::optional<std::chrono::year_month_day> parse_register_date(std::string_view text);

inline constexpr std::string_view kRegisterNotAnObject = "Register is invalid: the document must be an object.";

// What makes a value a register at all: an object (kRegisterNotAnObject) whose
// "assets", when present, is a list. A save or a backup of anything else would
// replace a register with a value no page can open.
tolvar::Status check_register_shape(const tolvar::Json& document);

// check_register_shape, then the first failure of the first failing asset, as the
// sentence the page shows. `today` is the local calendar date.
tolvar::Status validate_register(const tolvar::Json& document, std::chrono::year_month_day today);

// Today's date in the computer's local time zone, from `now`.
std::chrono::year_month_day local_date(std::chrono::system_clock::time_point now);

}  // namespace assetdesk
