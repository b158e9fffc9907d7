/*
 * Decides whether a cell's text would start a formula by looking past its invisible lead at the
 * first character a spreadsheet would act on. The lead is skipped only for that decision: the
 * answer is built from the whole text, lead included.
 */
#include "native/csv_guard.h"

#include "native/utf8.h"
#include "native/white_space.h"

#include <algorithm>
#include <cstdint>

namespace tolvar {
namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
constexpr std::string_view kZeroWidthNoBreakSpace = "\xEF\xBB\xBF";

// The scalar of the well-formed sequence of `n` bytes at the start of `text`.
char32_t scalar_of(std::string_view text, std::size_t n) {
  // Goes through uint8_t because plain char may be signed, and a byte such as 0xE2 would then
  // widen to a negative value.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  if (n == 1) return byte(0);
  if (n == 2) return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
  if (n == 3) return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
}

// The text after its leading white space and zero-width characters, which a
// spreadsheet skips before it decides whether a cell is a formula.
std::string_view after_invisible_lead(std::string_view text) {
  while (!text.empty()) {
    // Zero-width characters are matched by their bytes, as Unicode does not class them as white
    // space; each pass starts over, so both kinds may alternate.
    if (text.starts_with(kZeroWidthSpace)) {
      text.remove_prefix(kZeroWidthSpace.size());
      continue;
    }
    if (text.starts_with(kZeroWidthNoBreakSpace)) {
      text.remove_prefix(kZeroWidthNoBreakSpace.size());
      continue;
    }
    const std::size_t n = utf8_sequence_length(text, 0);
    // A length of 0 must stop here, since scalar_of would read four bytes for it.
    if (n == 0 || !is_unicode_white_space(scalar_of(text, n))) break;
    text.remove_prefix(n);
  }
  return text;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_plain_number(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  // Without a point, `whole` is the entire text. A second point falls into the fraction and fails
  // there: "1.2.3" gives "1" and "2.3".
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), is_ascii_digit);
  };
  return digits(whole) && (point == std::string_view::npos || digits(fraction));
}

std::string guard_csv_text(std::string_view text) {
  // Comes before the sign test, or "-5" would get an apostrophe.
  if (is_plain_number(text)) return std::string(text);
  const std::string_view rest = after_invisible_lead(text);
  if (!rest.empty() && (rest.front() == '=' || rest.front() == '+' || rest.front() == '-' || rest.front() == '@')) {
    return "'" + std::string(text);
  }
  return std::string(text);
}

}  // namespace tolvar
