#pragma once
// The cell and line rules of leasedesk's CSV files: quoting, the guard that keeps a
// cell from becoming a spreadsheet formula, the value formats of amounts, percents
// and counts, and the stem of a proposed file name.

#include "core/decimal.h"
#include "native/csv_guard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// The lines of a CSV text being built; joined with CR LF and no line end after the last.
using CsvLines = std::vector<std::string>;
inline constexpr std::string_view kEmDash = "\xE2\x80\x94";

// One line from cells: an empty cell stays empty; a cell holding a comma, a double
// quote, a CR or an LF is put between double quotes with its quotes doubled; any
// other cell is written as it is. Cells are joined with single commas.
std::string csv_row(const std::vector<std::string>& cells);

// The lines joined with CR LF, nothing after the last.
std::string join_csv_lines(const CsvLines& lines);

// The formula guard and the plain-number rule every CSV writer shares.
using tolvar::guard_csv_text;
using tolvar::is_plain_number;

// Exact decimal with exactly `places` decimals, the digits beyond cut off (12.345 ->
// "12.34", 7 -> "7.00", -0.5 -> "-0.50"); no grouping.
std::string decimal_cell(const Decimal& value, std::uint32_t places = 2);

// A stored double rounded to `places` decimals from its exact binary value (a value
// stored just below a half rounds down; an exact half goes to the even digit).
std::string double_cell(double value, std::uint32_t places);

// The double with two decimals, or the empty text when absent.
std::string optional_percent_text(const std::optional<double>& value);

// A text safe inside a file name: trimmed ("Unnamed" when nothing is left), every
// character other than an ASCII letter, digit or "-" replaced by one "_", and the
// underscores at both ends removed. May be empty.
std::string file_name_stem(std::string_view text);

}  // namespace leasedesk
