#include "shell/testhost/ascii_json.h"

#include "native/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvar::shell::testhost {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool is_ascii(unsigned char c) { return c < 0x80; }

// Whether the eight bytes at `p` are all ASCII: long ASCII stretches are passed over a
// word at a time.
bool ascii_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

// The bytes a sequence starting with `lead` takes, and the bytes its escape takes.
std::size_t sequence_length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }
std::size_t escape_length(unsigned char lead) { return lead >= 0xF0 ? 12 : 6; }

// Writes \uXXXX for `unit` ending just before `end`; returns its start.
char* put_escape_before(char* end, unsigned unit) {
  end -= 6;
  end[0] = '\\';
  end[1] = 'u';
  for (int i = 0; i < 4; ++i) end[2 + i] = kHex[(unit >> (12 - 4 * i)) & 0xF];
  return end;
}

}  // namespace

void escape_non_ascii(std::string& json) {
  const auto first = std::find_if(json.begin(), json.end(), [](char c) { return !is_ascii(static_cast<unsigned char>(c)); });
  if (first == json.end() || !is_valid_utf8(json)) return;
  std::size_t grown = json.size();
  for (std::size_t i = static_cast<std::size_t>(first - json.begin()); i < json.size();) {
    if (i + 8 <= json.size() && ascii_word(json.data() + i)) {
      i += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(json[i]);
    if (is_ascii(c)) {
      ++i;
      continue;
    }
    grown += escape_length(c) - sequence_length(c);
    i += sequence_length(c);
  }
  std::size_t read = json.size();
  json.resize(grown);
  // From the end backwards, so each byte moves once and nothing is overwritten before
  // it is read; the text before the first character outside ASCII stays where it is.
  char* const base = json.data();
  char* write = base + grown;
  while (read < static_cast<std::size_t>(write - base)) {
    std::size_t start = read;
    while (start >= 8 && ascii_word(base + start - 8)) start -= 8;
    while (start > 0 && is_ascii(static_cast<unsigned char>(base[start - 1]))) --start;
    const std::size_t run = read - start;
    write -= run;
    std::memmove(write, base + start, run);
    read = start;
    if (read == 0) break;
    // The character ending at `read`: back over its continuation bytes to its lead.
    std::size_t lead = read - 1;
    while ((static_cast<unsigned char>(base[lead]) & 0xC0) == 0x80) --lead;
    const auto* bytes = reinterpret_cast<const unsigned char*>(base + lead);
    const std::size_t length = read - lead;
    unsigned point = bytes[0] & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (bytes[k] & 0x3F);
    if (point >= 0x10000) {
      point -= 0x10000;
      write = put_escape_before(write, 0xDC00 + (point & 0x3FF));
      write = put_escape_before(write, 0xD800 + (point >> 10));
    } else {
      write = put_escape_before(write, point);
    }
    read = lead;
  }
}

}  // namespace tolvar::shell::testhost
