/*
 * Trims, lowers and reduces names to file stems, using GLib for the character classes. Every
 * function first passes its input through one repair step, because GLib's UTF-8 calls expect valid
 * text.
 */
#include "text/unicode_text.h"

#include "native/utf8.h"
#include "native/white_space.h"

#include <glib.h>

#include <memory>

namespace assetdesk {
namespace {

std::string valid(std::string_view text) {
  return tolvar::is_valid_utf8(text) ? std::string(text) : tolvar::utf8_lossy(text);
}

}  // namespace

// White space is the suite's one rule (Unicode's White_Space, U+0085 included), so a
// name trimmed here matches the same name trimmed by any other program.
std::string trim_text(std::string_view raw) { return tolvar::trim_unicode_white_space(valid(raw)); }

std::string lower_text(std::string_view raw) {
  const std::string text = valid(raw);
  // GLib allocates the result, so it must be released with g_free.
  std::unique_ptr<gchar, decltype(&g_free)> lowered(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())),
                                                    &g_free);
  return std::string(lowered.get());
}

std::string register_file_stem(std::string_view raw) {
  const std::string text = valid(raw);
  std::string joined;
  bool in_word = false;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (tolvar::is_unicode_white_space(static_cast<char32_t>(c))) {
      in_word = false;
      continue;
    }
    if (!(g_unichar_isalnum(c) || c == '-' || c == '_')) continue;
    // The underscore waits for the next kept character, so "A & B" gives "a_b" with no doubled or
    // trailing one. Dropped punctuation does not end a word: "A.B" gives "ab".
    if (!in_word && !joined.empty()) joined += '_';
    in_word = true;
    const char* next = g_utf8_next_char(p);
    joined.append(p, static_cast<std::size_t>(next - p));
  }
  const std::string stem = lower_text(joined);
  return stem.empty() ? "my_register" : stem;
}

}  // namespace assetdesk
