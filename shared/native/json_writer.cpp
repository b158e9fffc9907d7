#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tolvar {

std::string format_json_double(double x) {
  if (!std::isfinite(x)) return "null";
  if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";

  // Scientific form without a precision gives the shortest digits that read back
  // exactly (nearest to the true value on ties), e.g. "-1.2345e+03".
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  (void)ec;
  std::string_view text(buf, static_cast<size_t>(end - buf));

  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t e_pos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  const int exponent = std::atoi(std::string(text.substr(e_pos + 1)).c_str());

  std::string out;
  if (negative) out.push_back('-');
  const int n = static_cast<int>(digits.size());
  if (exponent >= -5 && exponent <= 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (n > exponent + 1) {
      out.append(digits, 0, static_cast<size_t>(exponent + 1));
      out.push_back('.');
      out.append(digits, static_cast<size_t>(exponent + 1), std::string::npos);
    } else {
      out += digits;
      out.append(static_cast<size_t>(exponent + 1 - n), '0');
      out += ".0";
    }
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
  out.push_back('"');
  std::size_t from = 0;
  while (from < text.size()) {
    // Bytes that need no escape are copied as one run.
    std::size_t to = from;
    while (to < text.size() && plain(static_cast<unsigned char>(text[to]))) ++to;
    out.append(text.data() + from, to - from);
    if (to == text.size()) break;
    const auto c = static_cast<unsigned char>(text[to]);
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
    from = to + 1;
  }
  out.push_back('"');
}

namespace {

template <class J>
void append_scalar(std::string& out, const J& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: out += "null"; break;
    case nlohmann::json::value_t::boolean: out += value.template get<bool>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer: out += std::to_string(value.template get<std::int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: out += std::to_string(value.template get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: out += format_json_double(value.template get<double>()); break;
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

template <class J>
void append_pretty(std::string& out, const J& value, int depth) {
  auto newline = [&](int level) {
    out.push_back('\n');
    out.append(static_cast<size_t>(level) * 2, ' ');
  };
  if (value.is_object()) {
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

void append_json_pretty(std::string& out, const Json& value, int depth) { append_pretty(out, value, depth); }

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
