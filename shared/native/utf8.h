#pragma once
// Well-formed UTF-8 as the Unicode standard defines it (no overlong forms, no
// surrogates, nothing past U+10FFFF).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvar {

// Length of the well-formed UTF-8 sequence at `text[i]` (1 for ASCII), or 0 when the
// bytes there are not one.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

// True when `bytes` is well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// A path as text for a reply to the page: bytes that are not UTF-8 are replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace tolvar
