#include "native/json_flat_object.h"

#include "native/json_reader.h"

#include <charconv>
#include <string>
#include <vector>

namespace tolvar {
namespace {

using Members = std::vector<std::pair<std::string, OrderedJson>>;

// One pass over a flat object; with `Build`, each member is gathered into `read`, else
// the text is only checked (strings are passed over, not copied).
template <bool Build>
bool walk_flat_object(std::string_view text, Members* read) {
  JsonCursor cursor(text);
  if (!cursor.begin_object()) return false;
  JsonKeySet keys;
  std::string_view key;
  while (cursor.next_key(key)) {
    if (!keys.insert(key)) return false;
    [[maybe_unused]] std::string name;
    if constexpr (Build) name = key;
    OrderedJson value;
    switch (cursor.peek()) {
      case JsonCursor::Kind::kString: {
        if constexpr (Build) {
          std::string string;
          if (!cursor.read_string(string)) return false;
          value = std::move(string);
        } else {
          std::string_view string;
          if (!cursor.read_string(string)) return false;
        }
        break;
      }
      case JsonCursor::Kind::kLiteral: {
        std::string_view word;
        if (!cursor.skip_value(word)) return false;
        if (word == "true") value = true;
        else if (word == "false") value = false;
        // skip_value took it as a literal, so it is null.
        break;
      }
      case JsonCursor::Kind::kNumber: {
        // Digits alone, within 64 bits: the strict reader's unsigned integer. A sign,
        // a fraction, an exponent or a larger number is left to it.
        std::string_view token;
        if (!cursor.read_number(token)) return false;
        std::uint64_t number = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
        if (ec != std::errc() || end != token.data() + token.size()) return false;
        value = number;
        break;
      }
      default:
        return false;
    }
    if constexpr (Build) read->emplace_back(std::move(name), std::move(value));
  }
  return cursor.ok() && cursor.finish();
}

}  // namespace

std::optional<OrderedJson> read_flat_json_object(std::string_view text) {
  // The members are gathered first and put in the object at once: the object's own
  // list holds constant keys, so each time it grew it would copy every member (a
  // long string too) instead of moving it.
  Members read;
  if (!walk_flat_object<true>(text, &read)) return std::nullopt;
  OrderedJson object = OrderedJson::object();
  // Keys are known to be new (checked while reading), so members are added without the
  // ordered map's one-by-one search, as the strict reader does.
  auto& members =
      static_cast<std::vector<OrderedJson::object_t::value_type>&>(object.get_ref<OrderedJson::object_t&>());
  members.reserve(read.size());
  for (auto& [name, value] : read) members.emplace_back(std::move(name), std::move(value));
  return object;
}

bool is_flat_json_object(std::string_view text) { return walk_flat_object<false>(text, nullptr); }

Result<OrderedJson> parse_json_object_strict(std::string_view text) {
  if (auto flat = read_flat_json_object(text)) return std::move(*flat);
  return parse_json_strict_ordered(text);
}

bool is_strict_json(std::string_view text) { return is_flat_json_object(text) || parse_json_strict_ordered(text).ok(); }

}  // namespace tolvar
