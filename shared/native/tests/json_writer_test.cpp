#include "native/json_sorted_writer.h"
#include "native/json_writer.h"
#include "native/testing/random_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tolvar {
namespace {

TEST(JsonWriter, NumberTextRule) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {1500.0, "1500.0"},                // whole values keep a ".0"
      {1234.5, "1234.5"},
      {0.05, "0.05"},
      {0.1, "0.1"},                      // shortest digits, not the binary expansion
      {0.00001, "0.00001"},              // lowest power written plainly
      {1e-6, "1e-6"},                    // below it: exponent form
      {0.000123, "0.000123"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},      // highest power written plainly
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e+16"},
      {2.5e16, "2.5e+16"},
      {123456789.125, "123456789.125"},
      {-1234.5, "-1234.5"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_json_double(c.value), c.expected) << "value " << c.value;
  }
}

TEST(JsonWriter, NumbersReadBackExactly) {
  // Shortest text must parse back to the identical float for awkward values too.
  const double values[] = {0.1 + 0.2, 1.0 / 3.0, 123456.789e-10, 4.35, 2.675, 1e21, 9007199254740993.0};
  for (double v : values) {
    EXPECT_EQ(std::stod(format_json_double(v)), v) << format_json_double(v);
  }
}

TEST(JsonWriter, IntegersStayIntegers) {
  Json doc = {{"a", 1500}, {"b", -3}, {"c", 18446744073709551615ull}, {"d", 1500.0}};
  EXPECT_EQ(write_json_compact(doc), R"({"a":1500,"b":-3,"c":18446744073709551615,"d":1500.0})");
}

TEST(JsonWriter, StringEscapes) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"\"\\\n", R"("\"\\\n")"},  // escapes first, last and side by side
      {"quote \" and \\ slash /", R"("quote \" and \\ slash /")"},
      {"line\nfeed\ttab\rret\bback\fform", R"("line\nfeed\ttab\rret\bback\fform")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},               // DEL is not a control below U+0020
      {"Zoë — R 1 000 ≥", "\"Zoë — R 1 000 ≥\""},    // non-ASCII kept as UTF-8 bytes
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(JsonWriter, PrettyLayoutSortsKeysAtEveryDepth) {
  Json doc = Json::object();
  doc["schemaVersion"] = 1;
  doc["registerName"] = "Lease Register";
  doc["leases"] = Json::array({Json{{"z", nullptr}, {"a", true}, {"B", Json::array()}}});
  doc["empty"] = Json::object();
  const std::string expected =
      "{\n"
      "  \"empty\": {},\n"
      "  \"leases\": [\n"
      "    {\n"
      "      \"B\": [],\n"
      "      \"a\": true,\n"
      "      \"z\": null\n"
      "    }\n"
      "  ],\n"
      "  \"registerName\": \"Lease Register\",\n"
      "  \"schemaVersion\": 1\n"
      "}";
  EXPECT_EQ(write_json_pretty(doc), expected);

  // A value appended at its depth prints as it does inside the whole document.
  std::string lease;
  append_json_pretty(lease, doc["leases"][0], 2);
  EXPECT_EQ(lease, expected.substr(expected.find("    {") + 4, expected.find("    }") + 5 - (expected.find("    {") + 4)));
}

TEST(JsonWriter, TopLevelEmptyAndScalarDocuments) {
  EXPECT_EQ(write_json_pretty(Json::object()), "{}");
  EXPECT_EQ(write_json_pretty(Json::array()), "[]");
  EXPECT_EQ(write_json_pretty(Json(0.5)), "0.5");
  EXPECT_EQ(write_json_pretty(Json::array({Json::array(), Json::object()})), "[\n  [],\n  {}\n]");
}

TEST(JsonWriter, CompactKeepsDeclarationOrder) {
  OrderedJson reply = OrderedJson::object();
  reply["schemaVersion"] = 1;
  reply["leases"] = OrderedJson::array();
  reply["amount"] = 0.00001;
  EXPECT_EQ(write_json_compact(reply), R"({"schemaVersion":1,"leases":[],"amount":0.00001})");
}

// Random documents in random member order, with keys that differ in case, length,
// non-ASCII bytes and escapes: the sorted print of the ordered value is the print of
// the same value held as a Json, byte for byte.
TEST(JsonWriter, SortedPrettyOfAnOrderedValueIsThePrettyOfItsJson) {
  std::mt19937 random(20260716);
  const std::vector<std::string> keys = {"a", "B", "b", "aa", "", "z\xc3\xa9", "\xe2\x82\xac", "k\"q", "10", "9", "id", "Id"};
  for (int run = 0; run < 500; ++run) {
    const OrderedJson value = testing::random_json(random, keys);
    ASSERT_EQ(write_json_pretty_sorted(value), write_json_pretty(Json(value))) << write_json_compact(value);
  }
}

}  // namespace
}  // namespace tolvar
