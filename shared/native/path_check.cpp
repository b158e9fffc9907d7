/*
 * Refuses path text that holds a control character, working on bytes, with one check behind both
 * forms.
 */
#include "native/path_check.h"

#include <string>

namespace tolvar {

bool holds_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F are "\xC2\x80".."\xC2\x9F" in UTF-8.
    if (c == 0xC2 && i + 1 < text.size()) {
      // So "\xC2\x85" (U+0085) is caught, while "\xC2\xA9" passes because 0xA9 lies above the
      // range.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

Status check_path_text(std::string_view text) {
  if (holds_control_character(text)) return fail(std::string(kControlCharacterInPath));
  return {};
}

Status check_path_text(const std::filesystem::path& path) { return check_path_text(std::string_view(path.native())); }

}  // namespace tolvar
