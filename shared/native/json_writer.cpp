/*
 * Turns JSON values into text in three layouts: pretty, pretty with sorted keys, and compact. Each
 * layout walks the containers recursively, appending to one string, and leaves other values to
 * append_scalar, so numbers and strings read the same in all three. The sorted walk repeats the
 * line breaks and indentation of append_pretty instead of sharing them, so a change to one must be
 * made in the other.
 */
#include "json_writer.h"
#include "json_sorted_writer.h"

#include "native/byte_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tolvar {

// Writes the shortest digits that read back as the same double, always with a point or an exponent
// so that the number stays a float when parsed again. JSON has no infinity or NaN, so these become
// null. Negative zero keeps its sign.
void append_json_double(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  if (x == 0.0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
    return;
  }

  // Scientific form without a precision gives the shortest digits that read back
  // exactly (nearest to the true value on ties), e.g. "-1.2345e+03".
  char buf[64];
  // The shortest form of a double has at most 17 significant digits and fits the buffer with room
  // to spare, so the error code needs no test.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  (void)ec;
  const char* p = buf;
  char text[48];
  std::size_t len = 0;
  if (*p == '-') {
    text[len++] = '-';
    ++p;
  }
  // The digits without the point, and the exponent after 'e'.
  char digits[24];
  int n = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  int exponent = 0;
  const char* e = p + 1;
  const bool negative_exponent = *e == '-';
  // from_chars accepts no plus sign, so the sign is stepped over here and applied afterwards.
  if (*e == '+' || *e == '-') ++e;
  std::from_chars(e, end, exponent);
  if (negative_exponent) exponent = -exponent;

  const auto put = [&](const char* from, int count) {
    for (int i = 0; i < count; ++i) text[len++] = from[i];
  };
  const auto zeros = [&](int count) {
    for (int i = 0; i < count; ++i) text[len++] = '0';
  };
  // Exponents from -5 to 15 are written without an exponent: 1e15 gives 1000000000000000.0, while
  // 1e16 stays 1e+16.
  if (exponent >= -5 && exponent <= 15) {
    if (exponent < 0) {
      put("0.", 2);
      // For 0.00012 the digits are 12 and the exponent is -4, so three zeros follow the point.
      zeros(-exponent - 1);
      put(digits, n);
    } else if (n > exponent + 1) {
      // The point falls inside the digits: 1234.5 has digits 12345 and exponent 3, so four go
      // before it and one after.
      put(digits, exponent + 1);
      text[len++] = '.';
      put(digits + exponent + 1, n - exponent - 1);
    } else {
      put(digits, n);
      // Whole numbers are filled up with zeros to their size and get ".0": 1200 has digits 12 and
      // exponent 3, giving 1200.0.
      zeros(exponent + 1 - n);
      put(".0", 2);
    }
  } else {
    text[len++] = digits[0];
    if (n > 1) {
      text[len++] = '.';
      put(digits + 1, n - 1);
    }
    text[len++] = 'e';
    text[len++] = exponent < 0 ? '-' : '+';
    // The exponent is printed afresh without padding, so the 1.5e-07 of to_chars becomes 1.5e-7.
    auto [exp_end, exp_ec] = std::to_chars(text + len, text + sizeof text, exponent < 0 ? -exponent : exponent);
    (void)exp_ec;
    len = static_cast<std::size_t>(exp_end - text);
  }
  out.append(text, len);
}

std::string format_json_double(double x) {
  std::string out;
  append_json_double(out, x);
  return out;
}

// Escapes quotes, backslashes and control characters below 0x20; other bytes, including those of
// UTF-8 sequences, are copied unchanged.
void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // A long text (a file's bytes as Base64, a document) gets its room at once, not by
  // doubling the buffer and copying it as it fills.
  if (text.size() >= 4096) out.reserve(out.size() + text.size() + 2);
  out.push_back('"');
  // Runs of bytes that need no escape are appended whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size() && byte_scan::plain_string_word(byte_scan::word_at(text.data() + i), false)) i += 8;
    if (i >= text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the run before the escaped byte and starts the next one after it. For a"b this
    // appends a, then the escaped quote, and the final append adds b.
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

namespace {

template <class J>
void append_scalar(std::string& out, const J& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: out += "null"; break;
    case nlohmann::json::value_t::boolean: out += value.template get<bool>() ? "true" : "false"; break;
    // Signed and unsigned integers are read through their own types, so values above the signed
    // 64-bit maximum print correctly.
    case nlohmann::json::value_t::number_integer: out += std::to_string(value.template get<std::int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: out += std::to_string(value.template get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: append_json_double(out, value.template get<double>()); break;
    case nlohmann::json::value_t::string: append_json_string(out, value.template get_ref<const std::string&>()); break;
    case nlohmann::json::value_t::binary: {
      // Binary values never come from our records; write them as byte arrays.
      out.push_back('[');
      bool first = true;
      for (auto byte : value.get_binary()) {
        if (!first) out.push_back(',');
        first = false;
        out += std::to_string(byte);
      }
      out.push_back(']');
      break;
    }
    default: out += "null"; break;
  }
}

// `depth` is the level of the line on which the value starts. The opening bracket goes where the
// output stands, members go one level deeper, and the closing bracket returns to `depth`.
template <class J>
void append_pretty(std::string& out, const J& value, int depth) {
  auto newline = [&](int level) {
    out.push_back('\n');
    out.append(static_cast<size_t>(level) * 2, ' ');
  };
  if (value.is_object()) {
    // Without this case an empty object would have a line break between its braces.
    if (value.empty()) {
      out += "{}";
      return;
    }
    out.push_back('{');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out.push_back(',');
      first = false;
      newline(depth + 1);
      append_json_string(out, it.key());
      out += ": ";
      append_pretty(out, it.value(), depth + 1);
    }
    newline(depth);
    out.push_back('}');
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
      if (!first) out.push_back(',');
      first = false;
      newline(depth + 1);
      append_pretty(out, element, depth + 1);
    }
    newline(depth);
    out.push_back(']');
  } else {
    append_scalar(out, value);
  }
}

// Adds no blank space at all; empty containers need no case of their own, since the loop simply
// adds nothing between the brackets.
template <class J>
void append_compact(std::string& out, const J& value) {
  if (value.is_object()) {
    out.push_back('{');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out.push_back(',');
      first = false;
      append_json_string(out, it.key());
      out.push_back(':');
      append_compact(out, it.value());
    }
    out.push_back('}');
  } else if (value.is_array()) {
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
      if (!first) out.push_back(',');
      first = false;
      append_compact(out, element);
    }
    out.push_back(']');
  } else {
    append_scalar(out, value);
  }
}

}  // namespace

std::string write_json_pretty(const Json& value) {
  std::string out;
  out.reserve(128);
  append_pretty(out, value, 0);
  return out;
}

std::string write_json_pretty(const OrderedJson& value) {
  std::string out;
  out.reserve(128);
  append_pretty(out, value, 0);
  return out;
}

// Lets a caller place a value inside text it is already writing: the first line gets no
// indentation, and later lines are indented from `depth`.
void append_json_pretty(std::string& out, const Json& value, int depth) { append_pretty(out, value, depth); }

namespace {

void append_pretty_sorted(std::string& out, const OrderedJson& value, int depth) {
  if (!value.is_object() || value.empty()) {
    // Scalars and empty containers have nothing to sort. A filled array is walked here, because
    // objects inside it still need their keys sorted.
    if (!value.is_array() || value.empty()) return append_pretty(out, value, depth);
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
      if (!first) out.push_back(',');
      first = false;
      out.push_back('\n');
      out.append(static_cast<size_t>(depth + 1) * 2, ' ');
      append_pretty_sorted(out, element, depth + 1);
    }
    out.push_back('\n');
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out.push_back(']');
    return;
  }
  const auto& members = value.get_ref<const OrderedJson::object_t&>();
  // Sorts pointers, so neither keys nor subtrees are copied and the given value keeps its order.
  std::vector<const OrderedJson::object_t::value_type*> sorted;
  sorted.reserve(members.size());
  for (const auto& member : members) sorted.push_back(&member);
  // std::string compares bytes as unsigned, so non-ASCII keys come after ASCII ones, the same
  // order in which Json's map holds its members.
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  out.push_back('{');
  bool first = true;
  for (const auto* member : sorted) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('\n');
    out.append(static_cast<size_t>(depth + 1) * 2, ' ');
    append_json_string(out, member->first);
    out += ": ";
    append_pretty_sorted(out, member->second, depth + 1);
  }
  out.push_back('\n');
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out.push_back('}');
}

}  // namespace

std::string write_json_pretty_sorted(const OrderedJson& value) {
  std::string out;
  append_pretty_sorted(out, value, 0);
  return out;
}

std::string write_json_compact(const Json& value) {
  std::string out;
  append_compact(out, value);
  return out;
}

std::string write_json_compact(const OrderedJson& value) {
  std::string out;
  append_compact(out, value);
  return out;
}

}  // namespace tolvar
