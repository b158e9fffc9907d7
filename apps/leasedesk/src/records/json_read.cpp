/*
 * Reads JSON values into plain types and words the message when a value does not fit. The tree
 * readers return a value or a refusal; the TextReader functions decode common tokens straight from
 * the text and leave the unusual ones to the tree readers. After a refusal, locate_refusal walks
 * the text and the parsed tree side by side to add a line and column. It finds the node through
 * the shared pointer refused_value, so the tree must still be alive and in place when it runs.
 */
#include "records/json_read.h"

#include "core/decimal_json.h"

#include <limits>
#include <optional>

namespace leasedesk {
namespace {

std::string json_quoted(std::string_view text) {
  std::string out;
  tolvar::append_json_string(out, text);
  return out;
}

std::string backticked(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('`');
  out.append(text);
  out.push_back('`');
  return out;
}

// The value of an integer member if `value` is a JSON integer, as a signed or an
// unsigned 64-bit number; a float is not an integer however it reads.
struct Integer {
  // Sign and size are kept apart so that the whole range of both 64-bit types fits, from the
  // lowest signed value to the highest unsigned one.
  bool negative;
  std::uint64_t magnitude;
};

bool as_integer(const Json& value, Integer& out) {
  // This test must come first: is_number_integer is also true for unsigned numbers, and reading
  // one above the signed maximum as int64_t would change its value.
  if (value.is_number_unsigned()) {
    out = {false, value.get<std::uint64_t>()};
    return true;
  }
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    // Negating the lowest int64_t directly would overflow, so one is added before the negation and
    // again after it: -5 becomes -4, then 4, then 5.
    out = {v < 0, v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v)};
    return true;
  }
  return false;
}

Result<std::uint64_t> read_bounded(const Json& value, std::uint64_t max, std::string_view expected) {
  Integer integer{};
  // A wrong JSON type and a number out of range get different messages: for a u8, a string is an
  // "invalid type", while 300 or -1 is an "invalid value".
  if (!as_integer(value, integer)) return refuse(value, invalid_type_message(value, expected));
  if (integer.negative || integer.magnitude > max) {
    return refuse(value, "invalid value: " + describe_json_value(value) + ", expected " + std::string(expected));
  }
  return integer.magnitude;
}

}  // namespace

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned:
      return "integer " + backticked(std::to_string(value.get<std::uint64_t>()));
    case Json::value_t::number_integer:
      return "integer " + backticked(std::to_string(value.get<std::int64_t>()));
    case Json::value_t::number_float:
      return "floating point " + backticked(tolvar::format_json_double(value.get<double>()));
    case Json::value_t::string:
      // Quoted as JSON, so quotes and control characters inside the text appear escaped in the
      // message.
      return "string " + json_quoted(value.get_ref<const std::string&>());
    case Json::value_t::object:
      return "map";
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::binary:
      return "byte array";
    case Json::value_t::discarded:
      break;
  }
  return "no value";
}

std::string invalid_type_message(const Json& value, std::string_view expected) {
  return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

std::string missing_field_message(std::string_view key) { return "missing field " + backticked(key); }

std::string duplicate_field_message(std::string_view key) { return "duplicate field " + backticked(key); }

Result<std::uint32_t> read_u32(const Json& value) {
  auto v = read_bounded(value, std::numeric_limits<std::uint32_t>::max(), "u32");
  if (!v) return tolvar::fail(std::move(v).error());
  // The cast loses nothing, because read_bounded has already refused anything above the maximum of
  // the type.
  return static_cast<std::uint32_t>(*v);
}

Result<std::uint8_t> read_u8(const Json& value) {
  auto v = read_bounded(value, std::numeric_limits<std::uint8_t>::max(), "u8");
  if (!v) return tolvar::fail(std::move(v).error());
  return static_cast<std::uint8_t>(*v);
}

Result<double> read_f64(const Json& value) {
  // Integers are accepted too, so 8 reads as 8.0. Beyond 2^53 the conversion rounds:
  // 9007199254740993 becomes 9007199254740992.
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  if (value.is_number_float()) return value.get<double>();
  return refuse(value, invalid_type_message(value, "f64"));
}

Result<bool> read_bool(const Json& value) {
  if (!value.is_boolean()) return refuse(value, invalid_type_message(value, "a boolean"));
  return value.get<bool>();
}

Result<std::string> read_text(const Json& value) {
  if (!value.is_string()) return refuse(value, invalid_type_message(value, "a string"));
  return value.get_ref<const std::string&>();
}

Result<Decimal> read_amount(const Json& value) {
  auto amount = read_decimal_amount(value);
  // Passes the message on through refuse so that the refusal is tied to this value and can be
  // located.
  if (!amount) return refuse(value, std::move(amount).error());
  return amount;
}

Result<std::vector<std::uint8_t>> read_byte_array(const Json& value) { return read_list<&read_u8>(value); }

namespace {

using Kind = tolvar::JsonCursor::Kind;

// A whole number token of at most 18 digits, as read_u32 and read_amount see it;
// anything longer, signed, fractional or with an exponent goes through a value tree.
bool small_whole_number(std::string_view token, std::uint64_t& out) {
  // Eighteen digits stay below 10^18, so the multiplication below cannot overflow. False means
  // only that the token needs another route; `out` may then hold a partial number.
  if (token.empty() || token.size() > 18) return false;
  out = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// The decimal a number token reads as, worked out from its digits when it has no
// exponent and at most 15 significant digits: such a number survives the trip
// through the nearest float unchanged, so its shortest digits (what read_amount
// reads) are its own digits without trailing fractional zeros.
bool short_amount(std::string_view token, Decimal& out) {
  const bool negative = !token.empty() && token.front() == '-';
  if (negative) token.remove_prefix(1);
  std::uint64_t whole = 0;
  if (token.find('.') == std::string_view::npos) {
    // The limit of 15 counts characters here, tighter than the 18 that small_whole_number allows,
    // so the value fits int64_t with either sign.
    if (token.size() > 15 || !small_whole_number(token, whole)) return false;
    // As an integer token it reads exactly, and -0 reads as 0.
    out = Decimal::from_int(negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole));
    return true;
  }
  // Collects the digits as one whole number and counts those after the point: -12.50 gives 1250
  // with scale 2, which the loop below shortens to 125 with scale 1, or -12.5.
  std::uint64_t coefficient = 0;
  std::uint32_t scale = 0;
  int significant = 0;
  bool fraction = false;
  for (const char c : token) {
    if (c == '.') {
      fraction = true;
      continue;
    }
    // An exponent ends the attempt here, since e, E and + are not digits.
    if (c < '0' || c > '9') return false;
    if (fraction) ++scale;
    // Leading zeros use up no significant digits, but the scale must be counted before this skip:
    // 0.05 ends as coefficient 5 with scale 2.
    if (coefficient == 0 && c == '0') continue;
    if (++significant > 15) return false;
    coefficient = coefficient * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Stops at scale 0, so only fractional zeros go: 100.0 becomes 1000 with scale 1 and then 100,
  // not 1.
  while (scale > 0 && coefficient % 10 == 0) {
    coefficient /= 10;
    --scale;
  }
  if (coefficient == 0) scale = 0;
  auto value = Decimal::from_parts(negative, coefficient, scale);
  // Not a refusal of the amount; the caller then tries the token through the tree reader.
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace

bool TextReader<std::uint32_t>::read(tolvar::JsonCursor& cursor, std::uint32_t& out) {
  // Anything but a number is left to the tree reader, which decides on it. The cursor has not
  // consumed the value yet, so it can still be handed over.
  if (cursor.peek() != Kind::kNumber) return records_detail::read_through_tree<kTreeReader>(cursor, out);
  std::string_view token;
  if (!cursor.read_number(token)) return false;
  std::uint64_t whole = 0;
  // The cursor is already past the number, so the fallback has to work from the token and not from
  // the cursor.
  if (!small_whole_number(token, whole)) return records_detail::read_tree_text<kTreeReader>(token, out);
  // A whole number can pass the digit test and still be too large: 5000000000 has ten digits but
  // exceeds 4294967295, which read_u32 refuses as well.
  if (whole > std::numeric_limits<std::uint32_t>::max()) return false;
  out = static_cast<std::uint32_t>(whole);
  return true;
}

bool TextReader<std::string>::read(tolvar::JsonCursor& cursor, std::string& out) {
  if (cursor.peek() != Kind::kString) return records_detail::read_through_tree<kTreeReader>(cursor, out);
  return cursor.read_string(out);
}

bool TextReader<Decimal>::read(tolvar::JsonCursor& cursor, Decimal& out) {
  if (cursor.peek() != Kind::kNumber) return records_detail::read_through_tree<kTreeReader>(cursor, out);
  std::string_view token;
  if (!cursor.read_number(token)) return false;
  // The order matters: the digits are tried first, and only a token that short_amount declines
  // costs a value tree.
  return short_amount(token, out) || records_detail::read_tree_text<kTreeReader>(token, out);
}

// Words the choice by its size: two spellings give `advance` or `arrears`, three or more give a
// list opened by "one of", in the order of the span.
std::string expected_spellings(std::span<const std::string_view> spellings) {
  if (spellings.size() == 1) return backticked(spellings[0]);
  if (spellings.size() == 2) return backticked(spellings[0]) + " or " + backticked(spellings[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    if (i > 0) out += ", ";
    out += backticked(spellings[i]);
  }
  return out;
}

// Returns the position in `spellings`, which for the enumerations of enums.h is the underlying
// value: "quarterly" gives 1. The match is exact, including case. A map with one key and a null
// value, such as {"quarterly": null}, is read as the same spelling.
Result<std::size_t> read_spelling(const Json& value, std::span<const std::string_view> spellings) {
  auto find = [&](const std::string& text) -> Result<std::size_t> {
    for (std::size_t i = 0; i < spellings.size(); ++i) {
      if (spellings[i] == text) return i;
    }
    return refuse(value, "unknown variant " + backticked(text) + ", expected " + expected_spellings(spellings));
  };
  if (value.is_string()) return find(value.get_ref<const std::string&>());
  if (value.is_object()) {
    if (value.size() != 1) return refuse(value, "invalid value: map, expected map with a single key");
    auto only = value.begin();
    auto index = find(only.key());
    // The key is checked before its value, so an unknown spelling is reported even when the value
    // is wrong too.
    if (!index) return index;
    if (!only->is_null()) return refuse(*only, invalid_type_message(*only, "unit variant"));
    return index;
  }
  return refuse(value, invalid_type_message(value, "string or map"));
}

namespace records_detail {
namespace {

// Walks JSON text that parsed into `tree` alongside the tree, to find where the
// text of one node ends. The text is known to be valid, but every step is still
// bounds-checked and gives up quietly on a surprise.
class NodeLocator {
 public:
  // The target is recognised by address, not by equality, so two equal numbers in the tree are
  // told apart. It must point into the very tree given to find, not into a copy.
  NodeLocator(std::string_view text, const Json* target) : text_(text), target_(target) {}

  // The offset of the last character of the target's text, if the target lies in `root`.
  std::optional<std::size_t> find(const Json& root) {
    // The result of scan is ignored because true can mean either a find or a mismatch; only found_
    // tells them apart.
    scan(root);
    return found_;
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  // The null character at the end matches no bracket, quote or colon, so the loops below run into
  // their own exits instead of reading past the text.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  void skip_space() {
    while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  // A backslash skips two characters, so an escaped quote does not end the string. That can carry
  // pos_ beyond the end of broken text, which is why at_end compares with >=.
  void skip_string() {
    ++pos_;  // opening quote
    while (!at_end() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    ++pos_;  // closing quote
  }

  // Scans the value at pos_, which `node` was parsed from. True to stop: the target
  // was found, or the text does not match the tree.
  bool scan(const Json& node) {
    skip_space();
    if (at_end()) return true;
    const char c = peek();
    if (c == '{') {
      ++pos_;
      skip_space();
      while (peek() != '}') {
        skip_space();
        const std::size_t key_start = pos_;
        if (peek() != '"') return true;
        skip_string();
        if (at_end() || !node.is_object()) return true;
        const Json key = Json::parse(text_.substr(key_start, pos_ - key_start), nullptr, false);
        if (!key.is_string()) return true;
        const auto child = node.find(key.get_ref<const std::string&>());
        if (child == node.end()) return true;
        skip_space();
        if (peek() != ':') return true;
        ++pos_;
        if (scan(*child)) return true;
        skip_space();
        if (peek() == ',') ++pos_;
        if (at_end()) return true;
      }
      ++pos_;
    } else if (c == '[') {
      ++pos_;
      skip_space();
      std::size_t index = 0;
      while (peek() != ']') {
        if (!node.is_array() || index >= node.size()) return true;
        if (scan(node[index++])) return true;
        skip_space();
        if (peek() == ',') ++pos_;
        if (at_end()) return true;
      }
      ++pos_;
    } else if (c == '"') {
      skip_string();
    } else {
      while (!at_end() && std::string_view(",]} \t\r\n").find(text_[pos_]) == std::string_view::npos) ++pos_;
    }
    // Tested after the value has been consumed, when pos_ is one past its last character. For the
    // 12 in {"a": 12} pos_ is 8 and the offset 7; an object or array is placed at its closing
    // bracket.
    if (&node == target_ && pos_ > 0 && pos_ <= text_.size()) {
      found_ = pos_ - 1;
      return true;
    }
    return false;
  }

  std::string_view text_;
  const Json* target_;
  std::size_t pos_ = 0;
  std::optional<std::size_t> found_;
};

}  // namespace

std::string locate_refusal(std::string message, std::string_view text, const Json& tree) {
  const Json* target = refused_value;
  // Cleared at once, so a later message cannot pick up the address of a node that may be gone by
  // then.
  refused_value = nullptr;
  if (target == nullptr) return message;
  const auto offset = NodeLocator(text, target).find(tree);
  // Without a position the message is still returned, just with no line or column.
  if (!offset) return message;
  std::size_t line = 1;
  std::size_t line_start = 0;
  // Counts the newlines before the offset. With a newline at index 1 and the offset at 10, the
  // line is 2, line_start is 2 and the column 9. Columns count bytes, so a character of two bytes
  // in UTF-8 takes two.
  for (std::size_t i = 0; i < *offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(*offset - line_start + 1);
}

std::string array_length_message(std::size_t got, std::string_view name, std::size_t min, std::size_t max) {
  auto elements = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " element" : " elements"); };
  std::string expected = "struct " + std::string(name) + " with ";
  // A fixed length is named as it is; otherwise only the bound that was broken is given. For
  // CustomPaymentEntry, with 2 to 3 elements, a length of 1 reports "at least 2 elements" and a
  // length of 4 "at most 3 elements".
  if (min == max) {
    expected += elements(max);
  } else if (got < min) {
    expected += "at least " + elements(min);
  } else {
    expected += "at most " + elements(max);
  }
  return "invalid length " + std::to_string(got) + ", expected " + expected;
}

}  // namespace records_detail
}  // namespace leasedesk
