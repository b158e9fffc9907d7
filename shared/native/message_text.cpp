/*
 * Fills a sentence pattern in one pass from left to right, copying each character that does not
 * open a placeholder with a given name.
 */
#include "native/message_text.h"

namespace tolvar {

std::string fill_text(std::string_view pattern, std::initializer_list<TextValue> values) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = pattern.substr(i + 1, close - i - 1);
        bool replaced = false;
        for (const auto& [key, value] : values) {
          if (key == name) {
            out += value;
            replaced = true;
            break;
          }
        }
        if (replaced) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown name or an unclosed brace gives up only its "{" here, so the scan goes on right
    // after it: with b given, "{a{b}" keeps "{a" and fills "{b}".
    out += pattern[i++];
  }
  return out;
}

}  // namespace tolvar
