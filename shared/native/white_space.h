#pragma once
// Unicode white space (the White_Space property), and UTF-8 text with it removed from
// both ends.

#include <string>
#include <string_view>

namespace tolvar {

bool is_unicode_white_space(char32_t c);

// `text` without the white space at either end. Bytes that are not UTF-8 are never
// white space and stay as they are.
std::string trim_unicode_white_space(std::string_view text);

}  // namespace tolvar
