#include "text/unicode_text.h"

#include "native/utf8.h"

#include <glib.h>

#include <memory>

namespace assetdesk {
namespace {

std::string valid(std::string_view text) {
  return tolvar::is_valid_utf8(text) ? std::string(text) : tolvar::utf8_lossy(text);
}

}  // namespace

std::string trim_text(std::string_view raw) {
  const std::string text = valid(raw);
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (last == nullptr || !g_unichar_isspace(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string(begin, end);
}

std::string lower_text(std::string_view raw) {
  const std::string text = valid(raw);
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
    if (g_unichar_isspace(c)) {
      in_word = false;
      continue;
    }
    if (!(g_unichar_isalnum(c) || c == '-' || c == '_')) continue;
    if (!in_word && !joined.empty()) joined += '_';
    in_word = true;
    const char* next = g_utf8_next_char(p);
    joined.append(p, static_cast<std::size_t>(next - p));
  }
  const std::string stem = lower_text(joined);
  return stem.empty() ? "my_register" : stem;
}

}  // namespace assetdesk
