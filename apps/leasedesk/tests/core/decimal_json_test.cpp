// The JSON form of decimal amounts: reading numbers and strings,
// writing by the number text rule.

#include "core/decimal_json.h"
#include "decimal_print.h"
#include "native/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leasedesk {
namespace {

using tolvar::Json;

// Checks both directions between JSON and Decimal. read_text sends a text through the strict
// parser before the amount reader, so a fraction written as a number arrives as a double, while a
// string keeps its own digits. Writing goes the other way through the nearest double and appends
// its short text to the output. The round-trip test joins the two and holds for decimals of few
// digits, since a double carries about 17.
Result<Decimal> read_text(std::string_view json_text) {
  auto parsed = tolvar::parse_json_strict(json_text);
  EXPECT_TRUE(parsed.ok()) << json_text;
  return read_decimal_amount(parsed.value());
}

TEST(DecimalJson, ReadsNumbersAndStrings) {
  struct Case {
    const char* json;
    const char* exact;
  };
  // Whole numbers stay exact up to the limits of 64-bit integers; 18446744073709551616 is one past
  // them and comes back as the double's shortest digits, 18446744073709552000. The same happens to
  // long fractions, cut to 17 digits. A number loses its trailing zeros, a string keeps them, and
  // -1e-30 rounds to a zero of 28 places without its sign.
  const Case cases[] = {
      {"12", "12"},
      {"-250", "-250"},
      {"0", "0"},
      {"-0", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"18446744073709551615", "18446744073709551615"},
      {"0.1", "0.1"},
      {"12500.75", "12500.75"},
      {"12.0", "12"},
      {"1500.00", "1500"},
      {"1e1", "10"},
      {"1.5e3", "1500"},
      {"2E-2", "0.02"},
      {"1e-7", "0.0000001"},
      {"0.30000000000000004", "0.30000000000000004"},
      {"0.1234567890123456789", "0.12345678901234568"},
      {"1.5e25", "15000000000000000000000000"},
      {"18446744073709551616", "18446744073709552000"},
      {"-1e-30", "0.0000000000000000000000000000"},
      {"\"0.10\"", "0.10"},
      {"\"1_000\"", "1000"},
      {"\"1_000.50\"", "1000.50"},
      {"\".5\"", "0.5"},
      {"\"1.5e3\"", "1500"},
      {"\"2E-2\"", "0.02"},
      {"\"-12.345\"", "-12.345"},
      {"\"79228162514264337593543950335\"", "79228162514264337593543950335"},
  };
  for (const auto& c : cases) {
    auto r = read_text(c.json);
    ASSERT_TRUE(r.ok()) << c.json << ": " << r.error();
    EXPECT_EQ(r->to_string(), c.exact) << c.json;
  }
  EXPECT_EQ(read_text("\"0.10\"")->scale(), 2u);
}

TEST(DecimalJson, Refusals) {
  // 79228162514264337593543950336 is 2^96, one more than the largest coefficient, and is refused
  // both as a number and as a string. A blank before the digits of a string is refused too.
  const char* refused[] = {"\"12,5\"", "\"abc\"", "\"\"",   "true",  "false", "null", "[]",
                           "[1]",      "{}",      "{\"a\":1}", "1e300", "-1e29", "\"1e29\"",
                           "79228162514264337593543950336", "\" 1\"", "\"79228162514264337593543950336\""};
  for (const char* json : refused) {
    auto r = read_text(json);
    EXPECT_FALSE(r.ok()) << json << " read as " << (r.ok() ? r->to_string() : "");
  }
  EXPECT_EQ(read_text("true").error(), "expected a decimal amount (a number or a string of decimal text), found true");
  EXPECT_EQ(read_text("null").error(), "expected a decimal amount (a number or a string of decimal text), found null");
  EXPECT_EQ(read_text("[]").error(), "expected a decimal amount (a number or a string of decimal text), found an array");
  EXPECT_EQ(read_text("{}").error(), "expected a decimal amount (a number or a string of decimal text), found an object");
  // The sentence shows 1e+300, not the spelling 1e300 of the input, because the reader sees only
  // the parsed double.
  EXPECT_EQ(read_text("1e300").error(), "the number 1e+300 is beyond the decimal range");
  EXPECT_EQ(read_text("\"12,5\"").error(), "Invalid decimal text '12,5'.");
}

TEST(DecimalJson, OrderedJsonReadsTheSame) {
  tolvar::OrderedJson v = 0.1;
  EXPECT_EQ(read_decimal_amount(v)->to_string(), "0.1");
  v = "0.10";
  EXPECT_EQ(read_decimal_amount(v)->to_string(), "0.10");
  v = true;
  EXPECT_FALSE(read_decimal_amount(v).ok());
}

TEST(DecimalJson, WritesByTheNumberTextRule) {
  // Whole values get .0, and the exponent form starts below 0.00001 and from 10^16 upward. Digits
  // beyond a double's precision vanish: 7.0999999999999996447286321175 has the same nearest double
  // as 7.1. A negative zero with places keeps its sign.
  const std::pair<const char*, const char*> cases[] = {
      {"1500.00", "1500.0"}, {"1500", "1500.0"},   {"0", "0.0"},          {"0.00", "0.0"},
      {"-0.00", "-0.0"},     {"1234.50", "1234.5"}, {"0.05", "0.05"},     {"0.00001", "0.00001"},
      {"0.000001", "1e-6"},  {"10000000000000000", "1e+16"}, {"25000000000000000", "2.5e+16"},
      {"-250.00", "-250.0"}, {"7.0999999999999996447286321175", "7.1"},
      {"0.1000000000000000055511151231", "0.1"},
      {"12345678901234567890.12", "1.2345678901234567e+19"},
  };
  for (const auto& [text, json] : cases) {
    // Starting from a bracket shows that the writer appends and leaves the earlier text in place.
    std::string out = "[";
    write_decimal_amount(out, Decimal::parse(text).value());
    EXPECT_EQ(out, std::string("[") + json) << text;
  }
  // A negative zero without places converts as the whole number 0.
  std::string out;
  write_decimal_amount(out, Decimal::from_parts(true, 0, 0).value());
  EXPECT_EQ(out, "0.0");
  EXPECT_EQ(decimal_json_number(Decimal::parse("1234.50").value()), 1234.5);
}

TEST(DecimalJson, WrittenNumbersReadBackAsTheFloat) {
  // A decimal of a few significant digits survives a write and a read unchanged in value.
  const char* texts[] = {"1234.50", "0.1", "-99.99", "450000", "0.0070833", "12500.75", "1e-5", "123456789012.34"};
  for (const char* t : texts) {
    const Decimal d = Decimal::parse(t).value();
    std::string out;
    write_decimal_amount(out, d);
    auto back = read_text(out);
    ASSERT_TRUE(back.ok()) << out;
    // Equality is by value and not by scale, so 1234.50 matches the 1234.5 that was written.
    EXPECT_EQ(back.value(), d) << t << " -> " << out;
    // And the float of the value tree is the same number.
    Json tree = decimal_json_number(d);
    EXPECT_EQ(read_decimal_amount(tree).value(), d);
  }
}

// This form has no exponent at any size, and it keeps the sign of a negative zero.
TEST(DecimalJson, PlainShortestDigits) {
  EXPECT_EQ(plain_shortest_digits(1500.0), "1500");
  EXPECT_EQ(plain_shortest_digits(0.1), "0.1");
  EXPECT_EQ(plain_shortest_digits(-0.0), "-0");
  EXPECT_EQ(plain_shortest_digits(1e-7), "0.0000001");
  EXPECT_EQ(plain_shortest_digits(1.5e25), "15000000000000000000000000");
  EXPECT_EQ(plain_shortest_digits(123.456), "123.456");
  // The smallest positive double has its single digit at the 324th place, after 323 zeros.
  EXPECT_EQ(plain_shortest_digits(5e-324), "0." + std::string(323, '0') + "5");
}

}  // namespace
}  // namespace leasedesk
