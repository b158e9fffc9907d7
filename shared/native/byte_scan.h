#pragma once
// Eight bytes at a time: whether a word of text holds a byte a reader or writer must
// look at one by one. The JSON reader and writers use these to pass over plain runs.

#include <cstdint>
#include <cstring>

namespace tolvar::byte_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The eight bytes at `p` as one word.
inline std::uint64_t word_at(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether some byte of `w` is zero.
inline bool has_zero(std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; }
// Whether some byte of `w` equals `b`.
inline bool has_byte(std::uint64_t w, unsigned char b) { return has_zero(w ^ (kOnes * b)); }
// Whether some byte of `w` is below `n` (n at most 128; bytes of 128 and above never count).
inline bool has_below(std::uint64_t w, unsigned char n) { return ((w - kOnes * n) & ~w & kHighs) != 0; }
// Whether some byte of `w` is 128 or above.
inline bool has_high(std::uint64_t w) { return (w & kHighs) != 0; }

// Whether the word is plain text inside a JSON string: no control character, no
// quotation mark, no reverse solidus. With `ascii`, also no byte of 128 or above.
inline bool plain_string_word(std::uint64_t w, bool ascii) {
  return !has_below(w, 0x20) && !has_byte(w, '"') && !has_byte(w, '\\') && !(ascii && has_high(w));
}

}  // namespace tolvar::byte_scan
