/*
 * Exercises append_compact_text, which appends a JSON text to a string without the blank space
 * between its tokens and returns whether its numbers fit a double. Fixed cases pin the layout and
 * number rules one at a time; random values then check that compacting the pretty writer's output
 * gives the same bytes as the compact writer.
 */
#include "native/json_compact_text.h"
#include "native/json_writer.h"
#include "native/testing/random_json.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tolvar {
namespace {

TEST(JsonCompactText, LayoutGoesTextStays) {
  struct Case {
    const char* name;
    std::string json;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"layout of every kind", "{\r\n\t\"a\" : [ 1 ,\n  2 ],\n \"b\":{ } }\n", R"({"a":[1,2],"b":{}})"},
      {"blank space inside strings", R"({"a b": " x  y\t"})", R"({"a b":" x  y\t"})"},
      {"escaped quote before blank space", R"({"k\"": "say \"hi\" " , "n": 0})", R"({"k\"":"say \"hi\" ","n":0})"},
      {"escaped backslash ends the string", R"(["a\\" , "b"])", R"(["a\\","b"])"},
      {"escapes and numbers as written", R"([ "\u00e9\n\/" , 1.50 , -0.0 , 1E+2 ])", R"(["\u00e9\n\/",1.50,-0.0,1E+2])"},
      {"non-ASCII kept byte for byte", "{ \"Caf\xC3\xA9\" : \"\xE2\x82\xAC 5\" }", "{\"Caf\xC3\xA9\":\"\xE2\x82\xAC 5\"}"},
      {"a bare value", "  true \n", "true"},
  };
  for (const auto& c : cases) {
    // Text already in `out` must survive, since the function appends.
    std::string out = "prefix:";
    append_compact_text(out, c.json);
    EXPECT_EQ(out, "prefix:" + c.expected) << c.name;
  }
}

TEST(JsonCompactText, NumbersBeyondADouble) {
  struct Case {
    std::string json;
    bool beyond;
  };
  // 309 nines is just under 1e309, above the largest double of about 1.8e308, while 308 nines is
  // just under 1e308 and fits. Too small a number is no failure.
  const std::vector<Case> cases = {
      {R"({"litres": 1e400})", true},
      {R"([1, -1E+309])", true},
      {"[" + std::string(309, '9') + "]", true},
      {R"([1.7976931348623157e308, -1.7976931348623157E+308])", false},  // the largest double
      {R"([1e-400, 0.0, -0, 12850.00])", false},                         // beyond the smallest: zero
      {"[" + std::string(308, '9') + "]", false},
      {R"({"note": "1e400", "e": "\"9e999"})", false},                  // inside strings
      {R"({"a": true, "b": false, "c": null})", false},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(!append_compact_text(out, c.json), c.beyond) << c.json;
  }
}

// Over ordinary values: the stored pretty text, compacted, is what the compact writer
// prints of the same value.
TEST(JsonCompactText, PrettyTextCompactsToTheCompactWriting) {
  // The fixed seed repeats the same sequence on each run. "{[,:]}" among the texts would expose a
  // compactor that takes characters inside strings for structure.
  std::mt19937 random(20261218);
  const std::vector<std::string> texts = {"a", "", "two words", " lead", "q\"uote", "back\\slash", "tab\there",
                                          "line\nbreak", "z\xc3\xa9", "\xe2\x82\xac 12 850,00", "{[,:]}"};
  for (int run = 0; run < 500; ++run) {
    const OrderedJson value = testing::random_json(random, texts);
    const std::string pretty = write_json_pretty(value);
    std::string out;
    const bool numbers_fit = append_compact_text(out, pretty);
    ASSERT_EQ(out, write_json_compact(value));
    ASSERT_TRUE(numbers_fit) << pretty;
  }
}

}  // namespace
}  // namespace tolvar
