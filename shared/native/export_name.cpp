/*
 * Builds a file name from decoded scalars, so that trimming, comparing and cutting never split a
 * character. export_name filters the suggestion into a stem, drops a suffix it already carries,
 * cuts what is left and encodes it as UTF-8 in front of the rule's suffix. The old suffix goes
 * before the cut, so it uses up none of the limit, which covers the stem alone.
 */
#include "native/export_name.h"

#include "native/utf8.h"
#include "native/white_space.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tolvar {
namespace {

// Decodes well-formed UTF-8 (after utf8_lossy, every sequence is).
std::vector<char32_t> scalars_of(std::string_view text) {
  const std::string clean = utf8_lossy(text);
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < clean.size();) {
    const std::size_t n = utf8_sequence_length(clean, i);
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(clean[i + k]); };
    char32_t c = 0;
    if (n == 1) c = byte(0);
    else if (n == 2) c = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    else if (n == 3) c = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    else c = ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    out.push_back(c);
    // Steps at least one byte, so the loop ends even on a length of 0.
    i += n == 0 ? 1 : n;
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // Two bytes carry 5 and 6 bits: U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Controls that reorder how text is shown without being seen themselves.
bool is_bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_refused(char32_t c) {
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
  }
}

void trim(std::vector<char32_t>& text) {
  std::size_t end = text.size();
  while (end > 0 && is_unicode_white_space(text[end - 1])) --end;
  // For a text of nothing but white space `end` is 0 by now, so `begin` stays 0 and the result is
  // empty.
  std::size_t begin = 0;
  while (begin < end && is_unicode_white_space(text[begin])) ++begin;
  text = std::vector<char32_t>(text.begin() + static_cast<std::ptrdiff_t>(begin),
                               text.begin() + static_cast<std::ptrdiff_t>(end));
}

bool ends_with(const std::vector<char32_t>& text, std::u32string_view suffix) {
  // Keeps the subtraction below from reaching before the start of the text.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()));
}

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The stem cut to the rule's limit, in characters or in whole characters' bytes.
void cut_to_limit(std::vector<char32_t>& stem, const ExportNameRule& rule) {
  if (rule.stem_limit == 0) return;
  std::size_t keep = 0;
  if (rule.limit_unit == ExportNameRule::Unit::kCharacters) {
    keep = std::min(stem.size(), rule.stem_limit);
  } else {
    // Stops before the first character that would pass the limit. With a limit of 5 and characters
    // of 1, 2 and 3 bytes, the sum goes 1, 3, then 6 is too many, so two are kept.
    for (std::size_t bytes = 0; keep < stem.size() && bytes + utf8_length(stem[keep]) <= rule.stem_limit; ++keep) {
      bytes += utf8_length(stem[keep]);
    }
  }
  // An uncut stem was already trimmed by export_name. A cut can expose a space: "ab cd" cut to 3
  // is "ab ", trimmed to "ab".
  if (keep == stem.size()) return;
  stem.resize(keep);
  trim(stem);
}

// Takes each byte as one scalar, so `text` must be ASCII. Without `upper` it is copied as it
// stands, not lowered, which is why a rule's suffix has to be in lower case already.
std::u32string ascii_scalars(std::string_view text, bool upper) {
  std::u32string out;
  for (char c : text) {
    const bool lower_letter = c >= 'a' && c <= 'z';
    out.push_back(static_cast<char32_t>(upper && lower_letter ? c - 'a' + 'A' : c));
  }
  return out;
}

}  // namespace

std::string export_name(std::string_view suggested, const ExportNameRule& rule) {
  // Bidirectional controls out; refused characters to spaces, then white space runs
  // to single spaces, ends dropped.
  std::vector<char32_t> stem;
  bool pending_space = false;
  for (char32_t c : scalars_of(suggested)) {
    // Leaves pending_space as it is, so a control between two spaces does not split their run.
    if (is_bidi_control(c)) continue;
    if (is_refused(c) || is_unicode_white_space(c)) {
      // The space is only noted here and written before the next kept character, so none lands at
      // either end and a run yields one: "a / b" becomes "a b".
      pending_space = !stem.empty();
      continue;
    }
    if (pending_space) stem.push_back(U' ');
    pending_space = false;
    stem.push_back(c);
  }
  const std::u32string lower = ascii_scalars(rule.suffix, false);
  const std::u32string upper = ascii_scalars(rule.suffix, true);
  // Both spellings have the same length, so one resize serves either. Only one suffix goes:
  // "a.xlsx.xlsx" keeps "a.xlsx" as its stem.
  if (!lower.empty() && (ends_with(stem, lower) || ends_with(stem, upper))) stem.resize(stem.size() - lower.size());
  // Dropping the suffix can leave a space at the end, as in "a .xlsx".
  trim(stem);
  std::string out;
  if (stem.empty()) {
    // The default stem is taken as the rule gives it, neither cleaned nor cut.
    out = std::string(rule.default_stem);
  } else {
    cut_to_limit(stem, rule);
    for (char32_t c : stem) append_utf8(out, c);
  }
  return out + std::string(rule.suffix);
}

std::string xlsx_export_name(std::string_view suggested, std::string_view default_stem) {
  return export_name(suggested, {".xlsx", default_stem, kExportStemLimit, ExportNameRule::Unit::kCharacters});
}

}  // namespace tolvar
