/*
 * Turns sheet cells into text and the text of a row into amounts and rates. Work happens in two
 * stages: cell_text flattens a cell of whatever kind to a string, and the readers then parse that
 * string strictly, so a typed number and the same number entered as text take one path. Failures
 * carry the row's lead and the column name or the rate's own message. An empty string stands for
 * no value throughout, and the readers report it as missing.
 */
#include "import/import_values.h"

#include "import/import_dates.h"
#include "records/text.h"

#include <charconv>
#include <cmath>

namespace leasedesk {

namespace {

using tolvar::xlsx::Cell;
using tolvar::xlsx::CellKind;

std::string without(std::string_view text, char removed) {
  std::string out;
  for (char c : text) {
    if (c != removed) out += c;
  }
  return out;
}

// Moves at past a run of digits and tells whether there was at least one; at stays put when there
// was none.
bool digits_from(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at > start;
}

// An optional sign, digits with at most one decimal point, and an optional exponent.
bool is_decimal_text(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool digits = digits_from(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    // digits_from must be called first: with the operands swapped, digits before the point would
    // skip the call and leave the decimals unread. Digits on one side are enough, so "5." and ".5"
    // pass and "." does not.
    digits = digits_from(text, at) || digits;
  }
  if (!digits) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits_from(text, at)) return false;
  }
  // Anything left over refuses the text, such as the second point in "1.2.3".
  return at == text.size();
}

// to_chars without a precision gives the fewest digits that read back to the same double, well
// within 64 characters.
std::string shortest(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string cell_text(const Cell& cell, bool in_date_column, tolvar::xlsx::DateSystem system) {
  switch (cell.kind) {
    case CellKind::kText:
      return std::string(trim_white_space(cell.text));
    case CellKind::kNumber:
      if (in_date_column) {
        // A number that is no date serial falls through and is treated as a plain number.
        if (auto date = serial_date_text(tolvar::xlsx::serial_in_1900_system(cell.number, system))) return *date;
      }
      if (!std::isfinite(cell.number)) return {};
      // For example 1234.567 becomes "1234.57".
      return decimal_or_zero(cell.number).round_dp(2).normalized().to_string();
    case CellKind::kDateNumber:
      // Applies in every column: an amount cell formatted as a date gives a text like
      // "2026-06-30", which read_import_amount refuses as invalid.
      if (auto date = serial_date_text(tolvar::xlsx::serial_in_1900_system(cell.number, system))) return *date;
      return shortest(cell.number);
    case CellKind::kBoolean:
      return cell.boolean ? "true" : "false";
    case CellKind::kError:
      return {};
  }
  return {};
}

std::vector<std::string> normalize_header_names(const std::vector<const Cell*>& header, tolvar::xlsx::DateSystem system) {
  std::vector<std::string> names;
  names.reserve(header.size());
  for (const Cell* cell : header) {
    // A gap in the header keeps its place as an empty name, so that names stay aligned with the
    // sheet's columns.
    std::string name = cell == nullptr ? std::string() : std::string(trim_white_space(cell_text(*cell, false, system)));
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c == ' ' || c == '-') c = '_';
    }
    names.push_back(std::move(name));
  }
  return names;
}

tolvar::Result<std::string> required_cell_text(const ImportRow& row, std::uint32_t number, std::string_view column) {
  const auto found = row.find(column);
  // An absent column and a blank text end in the same message.
  if (found != row.end()) {
    const std::string_view trimmed = trim_white_space(found->second);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return tolvar::fail(row_lead(number) + "Missing " + std::string(column));
}

tolvar::Result<Decimal> read_import_amount(std::uint32_t row, std::string_view column, std::string_view text) {
  // "R 1,234.50" becomes "R 1234.50" here, loses the R in the loop and the space in the second
  // trim, and parses as 1234.50.
  const std::string cleaned = without(trim_white_space(text), ',');
  std::string_view rest = cleaned;
  // Takes off several marks in a row, as in "R$5". A sign ahead of the mark stops the loop, so
  // "-R5" is invalid.
  for (;;) {
    if (!rest.empty() && (rest.front() == 'R' || rest.front() == 'r' || rest.front() == '$')) {
      rest.remove_prefix(1);
    } else if (rest.starts_with("\xC2\xA3")) {  // £
      // The mark is two bytes long in UTF-8, and the euro sign below three.
      rest.remove_prefix(2);
    } else if (rest.starts_with("\xE2\x82\xAC")) {  // €
      rest.remove_prefix(3);
    } else {
      break;
    }
  }
  rest = trim_white_space(rest);
  if (rest.empty()) return tolvar::fail(row_lead(row) + "Missing " + std::string(column));
  if (!is_decimal_text(rest)) return tolvar::fail(row_lead(row) + "Invalid " + std::string(column));
  auto amount = Decimal::parse(rest);
  if (!amount) return tolvar::fail(row_lead(row) + "Invalid " + std::string(column));
  return amount;
}

tolvar::Result<double> read_import_rate(std::uint32_t row, std::string_view text) {
  const std::string cleaned = without(without(trim_white_space(text), ','), '%');
  if (cleaned.empty()) return tolvar::fail(row_lead(row) + "Missing interest_rate");
  std::string_view number = cleaned;
  // from_chars does not accept a leading plus, so one is removed. With a second sign behind it the
  // plus stays and the parse fails.
  if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
  double rate = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), rate);
  // The whole text must be used up, so "8.5x" fails. from_chars also reads "inf" and "nan", and a
  // NaN would pass the test for below zero, hence the separate check for finite values.
  if (ec != std::errc() || end != number.data() + number.size() || !finite_decimal(rate) || rate < 0) {
    return tolvar::fail(row_lead(row) + "Invalid interest rate");
  }
  return rate;
}

}  // namespace leasedesk
