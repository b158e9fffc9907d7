/*
 * Converts between Decimal and JSON numbers. Reading branches on the kind of JSON value: integers
 * are taken directly, floats pass through their shortest decimal digits and then Decimal::parse,
 * strings go straight to that parser, and other kinds become an error naming what was found.
 * Writing goes through a double, so digits beyond double precision are lost.
 */
#include "core/decimal_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace leasedesk {

// Rebuilds plain notation from the scientific form by moving the point. x must be finite, because
// the exponent is located by its 'e'; read_amount checks this before calling.
std::string plain_shortest_digits(double x) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  (void)ec;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  std::string out;
  if (!text.empty() && text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t e_pos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a '+' is stepped over; otherwise exponent
  // would stay 0.
  std::from_chars(text.data() + e_pos + 1 + (text[e_pos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  if (digits == "0") {
    out += "0";
    return out;
  }
  const int n = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else if (n > exponent + 1) {
    // 12500.75 arrives as digits 1250075 with exponent 4, so the point goes after five digits.
    out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(exponent + 1), std::string::npos);
  } else {
    out += digits;
    out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
  }
  return out;
}

namespace {

template <class JsonT>
Result<Decimal> read_amount(const JsonT& value) {
  // The unsigned test comes first so that an integer above the i64 range is read as u64 and keeps
  // its value.
  if (value.is_number_unsigned()) return Decimal::from_uint(value.template get<std::uint64_t>());
  if (value.is_number_integer()) return Decimal::from_int(value.template get<std::int64_t>());
  if (value.is_number_float()) {
    const double x = value.template get<double>();
    if (!std::isfinite(x)) return tolvar::fail("the number is not finite");
    auto d = Decimal::parse(plain_shortest_digits(x));
    if (!d.ok()) return tolvar::fail("the number " + tolvar::format_json_double(x) + " is beyond the decimal range");
    return d;
  }
  if (value.is_string()) return Decimal::parse(value.template get_ref<const std::string&>());
  const char* found = value.is_boolean() ? (value.template get<bool>() ? "true" : "false")
                      : value.is_null()  ? "null"
                      : value.is_array()  ? "an array"
                      : value.is_object() ? "an object"
                                          : "a binary value";
  return tolvar::fail(std::string("expected a decimal amount (a number or a string of decimal text), found ") + found);
}

}  // namespace

Result<Decimal> read_decimal_amount(const tolvar::Json& value) { return read_amount(value); }
Result<Decimal> read_decimal_amount(const tolvar::OrderedJson& value) { return read_amount(value); }

double decimal_json_number(const Decimal& value) { return value.to_f64(); }

void write_decimal_amount(std::string& out, const Decimal& value) {
  tolvar::append_json_double(out, value.to_f64());
}

}  // namespace leasedesk
