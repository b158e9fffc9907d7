// Reading records straight from a file's text must give exactly what the value-tree
// readers give, and must never accept what they refuse.

#include "records/calculation_result.h"
#include "records/lease_record.h"
#include "records_test_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace leasedesk {
namespace {

using records_test::parse;
using records_test::read_fixture;

// The record as read from the text alone, or none when that reading declines.
template <class T>
std::optional<T> scanned(std::string_view text) {
  tolvar::JsonCursor cursor(text);
  T record{};
  if (!TextReader<T>::read(cursor, record) || !cursor.finish()) return std::nullopt;
  return record;
}

// The register fixture with the full result fixture as its first lease's result, in
// the stored (pretty) form.
std::string register_text() {
  LeasePortfolio portfolio = records_test::read_ok<&read_lease_portfolio>(parse(read_fixture("lease_register.json")));
  portfolio.leases.at(0).result =
      records_test::read_ok<&read_calculation_result>(parse(read_fixture("calculation_result.json")));
  return register_to_pretty_json(portfolio);
}

// `from` with the first occurrence of `what` replaced by `with`.
std::string replaced(std::string from, std::string_view what, std::string_view with) {
  const auto at = from.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) from.replace(at, what.size(), with);
  return from;
}

TEST(TextReading, RegisterReadsAsTheTreeReadersReadIt) {
  const std::string fixture = read_fixture("lease_register.json");
  const std::string pretty = register_text();
  const LeasePortfolio tree = records_test::read_ok<&read_lease_portfolio>(parse(pretty));
  // The stored pretty form, the compact form and forms the text reading hands to the
  // tree readers value by value (an enumeration as a map, a record as an array, an
  // amount as a string, unknown members, escapes) all read alike.
  const std::string variants[] = {
      fixture,
      pretty,
      write_portfolio_json(tree),
      replaced(pretty, R"("treatment": "capitalize")", R"("treatment": {"capitalize": null})"),
      replaced(pretty, R"("initialRouAsset": )", R"("unknown": {"a": [1, {"b": null}], "c": "\u00e9"}, "initialRouAsset": )"),
      replaced(pretty, R"("registerName": "Lease Register")", R"("registerName": "Lease \"Register\" \ud83d\ude00")"),
      replaced(pretty, R"("payment": 10000.0)", R"("payment": "10000.00")"),
      replaced(pretty, R"("payment": 10000.0)", R"("payment": 1.0e4)"),
      replaced(pretty, R"("payment": 10000.0)", R"("payment": 10000.000000000000000001)"),
  };
  for (const std::string& text : variants) {
    auto expected = read_lease_portfolio(parse(text));
    ASSERT_TRUE(expected.ok()) << expected.error() << "\n" << text.substr(0, 400);
    const auto fast = scanned<LeasePortfolio>(text);
    ASSERT_TRUE(fast.has_value()) << text.substr(0, 400);
    EXPECT_EQ(*fast, *expected);
    // Byte for byte too: equal decimals may differ in scale or in the sign of a zero.
    EXPECT_EQ(write_portfolio_json(*fast), write_portfolio_json(*expected));
    auto through_text = read_lease_portfolio_text(text);
    ASSERT_TRUE(through_text.ok()) << through_text.error();
    EXPECT_EQ(*through_text, *expected);
  }
}

TEST(TextReading, DeclinesWhateverTheTreeReadersRefuseAndKeepsTheirMessage) {
  const std::string pretty = register_text();
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"missing required member", replaced(pretty, R"("closingBalance": )", R"("closingBalanceX": )")},
      {"member twice, unknown", replaced(pretty, R"("payment": )", R"("x": 1, "x": 2, "payment": )")},
      {"member twice, known", replaced(pretty, R"("payment": 10000.0)", R"("payment": 10000.0, "payment": 10000.0)")},
      {"key twice inside a skipped member", replaced(pretty, R"("payment": )", R"("x": {"k": 1, "k": 1}, "payment": )")},
      {"wrong type", replaced(pretty, R"("period": 1)", R"("period": "1")")},
      {"fraction for a whole number", replaced(pretty, R"("period": 1)", R"("period": 1.0)")},
      {"whole number too large", replaced(pretty, R"("period": 1)", R"("period": 4294967296)")},
      {"unknown spelling", replaced(pretty, R"("treatment": "capitalize")", R"("treatment": "Capitalize")")},
      {"null for a required record", replaced(pretty, R"("classification": {)", R"("classification": null, "x": {)")},
      {"short array form", replaced(pretty, R"("rouMovement": {)", R"("rouMovement": [1], "x": {)")},
      {"trailing text", pretty + " {}"},
      {"byte-order mark", "\xEF\xBB\xBF" + pretty},
      {"trailing comma", replaced(pretty, R"("period": 1,)", R"("period": 1,,)")},
      {"control character in a text", replaced(pretty, R"("registerName": "Lease)", "\"registerName\": \"Lea\tse")},
      {"ill-formed UTF-8 in a text", replaced(pretty, R"("registerName": "Lease)", "\"registerName\": \"Lea\xC3se")},
      {"lone surrogate", replaced(pretty, R"("registerName": "Lease)", R"("registerName": "\udc00Lease)")},
      {"truncated", pretty.substr(0, pretty.size() / 2)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(scanned<LeasePortfolio>(c.text).has_value()) << c.name;
    auto read = read_lease_portfolio_text(c.text);
    ASSERT_FALSE(read.ok()) << c.name;
    auto tree = tolvar::parse_json_strict(c.text);
    const std::string expected = tree ? records_test::refusal<&read_lease_portfolio>(c.text) : tree.error();
    EXPECT_NE(read.error().find(expected), std::string::npos) << c.name << ": " << read.error() << " / " << expected;
  }
}

TEST(TextReading, AmountsReadAsTheirNearestFloatsShortestDigits) {
  // Number texts of every shape the register may hold: as written (shortest digits),
  // with trailing zeros, long fractions, negative zeros, whole numbers and exponents.
  std::vector<std::string> tokens = {"0",     "-0",    "0.0",      "-0.0",        "1500.0",   "1500.00",
                                     "0.1",   "-0.01", "12500.75", "1e-7",        "2E+3",     "123456789012345",
                                     "1234567890123456", "0.30000000000000004", "9007199254740993.5",
                                     "0.000000000000000000000000000123", "79228162514264337593543950336",
                                     "18446744073709551616", "-9223372036854775808", "100000000000000000000.5"};
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int digits = std::uniform_int_distribution<int>(1, 18)(rng);
    std::string text = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? "-" : "";
    std::string body;
    for (int d = 0; d < digits; ++d) body.push_back(static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng)));
    while (body.size() > 1 && body.front() == '0') body.erase(0, 1);
    const int point = std::uniform_int_distribution<int>(0, static_cast<int>(body.size()))(rng);
    if (point > 0 && point < static_cast<int>(body.size())) body.insert(static_cast<std::size_t>(point), ".");
    if (point == static_cast<int>(body.size())) body += ".0";
    tokens.push_back(text + body);
  }
  for (const std::string& token : tokens) {
    auto expected = read_amount(parse(token));
    tolvar::JsonCursor cursor(token);
    Decimal fast;
    const bool read = TextReader<Decimal>::read(cursor, fast) && cursor.finish();
    ASSERT_EQ(read, expected.ok()) << token;
    if (!read) continue;
    EXPECT_EQ(fast.sign_bit(), expected->sign_bit()) << token;
    EXPECT_EQ(fast.scale(), expected->scale()) << token;
    EXPECT_TRUE(fast.coefficient() == expected->coefficient()) << token;
  }
}

}  // namespace
}  // namespace leasedesk
