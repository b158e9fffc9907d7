/*
 * Walks UTF-8 text one character at a time on top of a single strict decoder. Trimming, counting
 * and cutting all advance by the length the decoder reports, which is at least 1 even for
 * malformed bytes, so every loop ends. The views returned point into the caller's text and live
 * only as long as it does.
 */
#include "records/text.h"

#include <cstdint>

namespace leasedesk {
namespace {

// Lies above the last code point 0x10FFFF, so no decoded character can equal it, and the white
// space test is false for it.
constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// Decodes the character at the start of `text`; gives its length in bytes. A
// malformed sequence gives kNotACharacter with length 1.
char32_t decode(std::string_view text, std::size_t& length) {
  // Reads the first byte unchecked, so callers must pass text that is not empty.
  const auto b0 = static_cast<unsigned char>(text[0]);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t need = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    need = 1;
    c = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2;
    c = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3;
    c = b0 & 0x07;
    min = 0x10000;
  } else {
    return kNotACharacter;
  }
  // A sequence cut off by the end of the text leaves `length` at 1, so the bytes E2 82 alone count
  // as two characters.
  if (text.size() < need + 1) return kNotACharacter;
  for (std::size_t i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return kNotACharacter;
    // Each continuation byte adds six bits: E2 80 83 gives 0x2, then 0x80, then 0x2003, which is a
    // white space character.
    c = (c << 6) | (b & 0x3F);
  }
  // `min` refuses overlong forms, such as C0 80 for zero; the other tests refuse values past
  // Unicode's end and surrogates.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNotACharacter;
  length = need + 1;
  return c;
}

// Length in bytes of the white space character that ends `text`, or 0.
std::size_t trailing_white_space(std::string_view text) {
  // A character is at most four bytes; try each possible start.
  for (std::size_t len = 1; len <= 4 && len <= text.size(); ++len) {
    std::size_t decoded = 0;
    const char32_t c = decode(text.substr(text.size() - len), decoded);
    // The decoded length must reach the end of the text. For a space followed by a stray byte 80,
    // the try at two bytes decodes the space with length 1; without this test both bytes would be
    // trimmed.
    if (c != kNotACharacter && decoded == len) return is_unicode_white_space(c) ? len : 0;
  }
  return 0;
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = 0;
    const char32_t c = decode(text, length);
    if (!is_unicode_white_space(c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    const std::size_t length = trailing_white_space(text);
    if (length == 0) break;
    text.remove_suffix(length);
  }
  return text;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    std::size_t length = 0;
    decode(text, length);
    text.remove_prefix(length);
    ++count;
  }
  return count;
}

// Cuts only between characters: of "é!" with a limit of 1, the two bytes of "é" are kept.
std::string_view truncate_chars(std::string_view text, std::size_t max_chars) {
  std::size_t offset = 0;
  for (std::size_t n = 0; n < max_chars && offset < text.size(); ++n) {
    std::size_t length = 0;
    decode(text.substr(offset), length);
    offset += length;
  }
  return text.substr(0, offset);
}

}  // namespace leasedesk
