#include "native/json_spans.h"

#include "native/utf8.h"

#include <array>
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

// Just past the closing quote of the string whose opening quote is at `pos`: the
// first quotation mark after it that an even run of reverse solidi leads up to.
std::size_t string_end(std::string_view text, std::size_t pos) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin + pos + 1; p < end;) {
    const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    if (quote == nullptr) return kNone;
    std::size_t escapes = 0;
    for (const char* q = quote - 1; q > begin + pos && *q == '\\'; --q) ++escapes;
    if (escapes % 2 == 0) return static_cast<std::size_t>(quote - begin) + 1;
    p = quote + 1;
  }
  return kNone;
}

// The bytes a container's scan stops at: quotation marks and brackets.
constexpr std::array<bool, 256> kStops = [] {
  std::array<bool, 256> stops{};
  for (const unsigned char c : {'"', '{', '[', '}', ']'}) stops[c] = true;
  return stops;
}();

// Just past the value that starts at `pos`: a string, a container (brackets counted
// outside strings), or anything else up to the next punctuation or blank.
std::size_t value_end(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return kNone;
  const char first = text[pos];
  if (first == '"') return string_end(text, pos);
  if (first == '{' || first == '[') {
    std::size_t depth = 0;
    for (; pos < text.size(); ++pos) {
      while (pos < text.size() && !kStops[static_cast<unsigned char>(text[pos])]) ++pos;
      if (pos >= text.size()) break;
      switch (text[pos]) {
        case '"':
          pos = string_end(text, pos);
          if (pos == kNone) return kNone;
          --pos;
          break;
        case '{':
        case '[':
          ++depth;
          break;
        case '}':
        case ']':
          if (--depth == 0) return pos + 1;
          break;
        default:
          break;
      }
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

// The elements of the array that starts at `pos` (its opening bracket); just past its
// closing bracket, or kNone.
std::size_t array_elements(std::string_view text, std::size_t pos, std::vector<std::string_view>& elements) {
  pos = skip_blank(text, pos + 1);
  if (pos < text.size() && text[pos] == ']') return pos + 1;
  for (;;) {
    const std::size_t end = value_end(text, pos);
    if (end == kNone) return kNone;
    elements.push_back(text.substr(pos, end - pos));
    pos = skip_blank(text, end);
    if (pos >= text.size()) return kNone;
    if (text[pos] == ']') return pos + 1;
    if (text[pos] != ',') return kNone;
    pos = skip_blank(text, pos + 1);
  }
}

// A key without escapes, checked as a strict reader checks a string.
bool plain_key(std::string_view key) {
  for (const char c : key) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return is_valid_utf8(key);
}

}  // namespace

std::optional<std::vector<JsonMemberSpan>> json_object_members(std::string_view text, std::string_view split_key) {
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
      JsonMemberSpan member;
      member.key = text.substr(pos + 1, key_end - pos - 2);
      if (!plain_key(member.key)) return std::nullopt;
      pos = skip_blank(text, key_end);
      if (pos >= text.size() || text[pos] != ':') return std::nullopt;
      pos = skip_blank(text, pos + 1);
      member.split = !split_key.empty() && member.key == split_key && pos < text.size() && text[pos] == '[';
      const std::size_t end = member.split ? array_elements(text, pos, member.elements) : value_end(text, pos);
      if (end == kNone) return std::nullopt;
      member.value = text.substr(pos, end - pos);
      members.push_back(std::move(member));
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

}  // namespace tolvar
