#include "native/json_spans.h"

#include "native/utf8.h"

#include <cstddef>
#include <cstring>

namespace tolvar {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::size_t skip_blank(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

// Just past the closing quote of the string whose opening quote is at `pos`.
std::size_t string_end(std::string_view text, std::size_t pos) {
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') return pos + 1;
    if (c == '\\') ++pos;
  }
  return kNone;
}

// Just past the value that starts at `pos`: a string, a container (brackets counted
// outside strings), or anything else up to the next punctuation or blank.
std::size_t value_end(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return kNone;
  const char first = text[pos];
  if (first == '"') return string_end(text, pos);
  if (first == '{' || first == '[') {
    std::size_t depth = 0;
    while (pos < text.size()) {
      const char c = text[pos];
      if (c == '"') {
        pos = string_end(text, pos);
        if (pos == kNone) return kNone;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') {
        if (--depth == 0) return pos + 1;
      }
      ++pos;
    }
    return kNone;
  }
  if (first == ',' || first == '}' || first == ']' || first == ':') return kNone;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ',' || c == '}' || c == ']' || is_blank(c)) break;
    ++pos;
  }
  return pos;
}

// A key without escapes, checked as a strict reader checks a string.
bool plain_key(std::string_view key) {
  for (const char c : key) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return is_valid_utf8(key);
}

}  // namespace

std::optional<std::vector<JsonMemberSpan>> json_object_members(std::string_view text) {
  std::size_t pos = skip_blank(text, 0);
  if (pos >= text.size() || text[pos] != '{') return std::nullopt;
  std::vector<JsonMemberSpan> members;
  pos = skip_blank(text, pos + 1);
  if (pos < text.size() && text[pos] == '}') {
    pos = skip_blank(text, pos + 1);
  } else {
    for (;;) {
      if (pos >= text.size() || text[pos] != '"') return std::nullopt;
      const std::size_t key_end = string_end(text, pos);
      if (key_end == kNone) return std::nullopt;
      const std::string_view key = text.substr(pos + 1, key_end - pos - 2);
      if (!plain_key(key)) return std::nullopt;
      pos = skip_blank(text, key_end);
      if (pos >= text.size() || text[pos] != ':') return std::nullopt;
      pos = skip_blank(text, pos + 1);
      const std::size_t end = value_end(text, pos);
      if (end == kNone) return std::nullopt;
      members.push_back({key, text.substr(pos, end - pos)});
      pos = skip_blank(text, end);
      if (pos >= text.size()) return std::nullopt;
      if (text[pos] == '}') {
        pos = skip_blank(text, pos + 1);
        break;
      }
      if (text[pos] != ',') return std::nullopt;
      pos = skip_blank(text, pos + 1);
    }
  }
  if (pos != text.size()) return std::nullopt;
  return members;
}

std::optional<std::vector<std::string_view>> json_array_elements(std::string_view value) {
  if (value.size() < 2 || value.front() != '[' || value.back() != ']') return std::nullopt;
  std::vector<std::string_view> elements;
  const std::size_t last = value.size() - 1;  // the closing bracket
  std::size_t pos = skip_blank(value, 1);
  if (pos == last) return elements;
  for (;;) {
    const std::size_t end = value_end(value, pos);
    if (end == kNone || end > last) return std::nullopt;
    elements.push_back(value.substr(pos, end - pos));
    pos = skip_blank(value, end);
    if (pos == last) return elements;
    if (pos > last || value[pos] != ',') return std::nullopt;
    pos = skip_blank(value, pos + 1);
    if (pos >= last) return std::nullopt;
  }
}

}  // namespace tolvar
