/*
 * Builds CSV lines and file name stems out of plain values. Quoting happens in csv_row, cell by
 * cell, and join_csv_lines only puts line ends between finished lines, so a caller formats and
 * guards a value before it goes into a row; csv_row itself adds no formula guard. Exact amounts
 * are cut to their places, while stored doubles are rounded first.
 */
#include "exports/csv_text.h"

#include "records/text.h"

#include <algorithm>
#include <cstdio>

namespace leasedesk {

namespace {

bool needs_quotes(std::string_view cell) { return cell.find_first_of(",\"\r\n") != std::string_view::npos; }

// The length in bytes of the UTF-8 character at the start of `text`; 1 for a byte
// that starts no well-formed sequence (it counts as a character of its own).
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  // A sequence cut short by the end of the text counts byte by byte, which also keeps the loop
  // below inside the view.
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool is_ascii_alnum_or_dash(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

std::string csv_row(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line.push_back(',');
    const std::string& cell = cells[i];
    if (!needs_quotes(cell)) {
      line += cell;
      continue;
    }
    line.push_back('"');
    for (char c : cell) {
      // A quote inside the cell is written twice: a"b becomes "a""b".
      if (c == '"') line.push_back('"');
      line.push_back(c);
    }
    line.push_back('"');
  }
  return line;
}

std::string join_csv_lines(const CsvLines& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string decimal_cell(const Decimal& value, std::uint32_t places) { return value.to_fixed_cut(places); }

std::string double_cell(double value, std::uint32_t places) {
  // After round_dp the cut drops no digit and only pads: 5.126 gives 5.13, where the cut alone
  // would give 5.12.
  if (auto exact = finite_decimal(value)) return exact->round_dp(places).to_fixed_cut(places);
  // Beyond the decimal type's range (or not finite): the C library rounds the exact
  // binary value the same way.
  char text[512];
  // The largest finite double has 309 digits before the point, so 512 bytes leave room for a sign
  // and a few decimals.
  std::snprintf(text, sizeof text, "%.*f", static_cast<int>(places), value);
  return text;
}

std::string optional_percent_text(const std::optional<double>& value) {
  return value ? double_cell(*value, 2) : std::string();
}

std::string file_name_stem(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return "Unnamed";
  std::string stem;
  for (std::size_t i = 0; i < trimmed.size();) {
    const char c = trimmed[i];
    if (is_ascii_alnum_or_dash(c)) {
      stem.push_back(c);
      ++i;
      continue;
    }
    stem.push_back('_');
    // Steps over the whole character, so "Büro 7" gives "B_ro_7" with one underscore for the two
    // bytes of "ü".
    i += utf8_length(trimmed.substr(i));
  }
  const auto first = stem.find_first_not_of('_');
  // A text of replaced characters only, such as "///", ends here as empty, while a blank text
  // became "Unnamed" above.
  if (first == std::string::npos) return {};
  const auto last = stem.find_last_not_of('_');
  return stem.substr(first, last - first + 1);
}

}  // namespace leasedesk
