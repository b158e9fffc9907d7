#pragma once
// Text helpers of the lease records: blankness by Unicode white space and
// character-wise cutting of UTF-8 text. A byte that does not start a well-formed
// UTF-8 sequence counts as one character that is not white space.

#include <cstddef>
#include <string_view>

namespace leasedesk {

// True for the characters of Unicode's White_Space property (tab to carriage
// return, space, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000).
bool is_unicode_white_space(char32_t c);

// `text` without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

// True when `text` is empty once Unicode white space is removed from both ends.
// Ids and names are checked with it but kept and compared untrimmed.
bool is_blank(std::string_view text);

// The number of characters (Unicode scalar values) of UTF-8 text.
std::size_t char_count(std::string_view text);

// The first `max_chars` characters of UTF-8 text (characters, not bytes); the
// whole text when it is no longer.
std::string_view truncate_chars(std::string_view text, std::size_t max_chars);

}  // namespace leasedesk
