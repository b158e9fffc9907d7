#include "native/json_compact_text.h"
#include "native/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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
    std::string out = "prefix:";
    append_compact_text(out, c.json);
    EXPECT_EQ(out, "prefix:" + c.expected) << c.name;
  }
}

// Over ordinary values: the stored pretty text, compacted, is what the compact writer
// prints of the same value.
TEST(JsonCompactText, PrettyTextCompactsToTheCompactWriting) {
  std::mt19937 random(20261218);
  const std::vector<std::string> texts = {"a", "", "two words", " lead", "q\"uote", "back\\slash", "tab\there",
                                          "line\nbreak", "z\xc3\xa9", "\xe2\x82\xac 12 850,00", "{[,:]}"};
  std::function<OrderedJson(int)> make = [&](int depth) -> OrderedJson {
    switch (depth > 3 ? random() % 4 : random() % 6) {
      case 0: return OrderedJson(static_cast<std::int64_t>(random() % 2000) - 1000);
      case 1: return OrderedJson(static_cast<double>(random() % 1000000) / 100.0);
      case 2: return OrderedJson(texts[random() % texts.size()]);
      case 3: return random() % 2 ? OrderedJson(nullptr) : OrderedJson(random() % 2 == 0);
      case 4: {
        OrderedJson array = OrderedJson::array();
        for (unsigned n = random() % 4; n > 0; --n) array.push_back(make(depth + 1));
        return array;
      }
      default: {
        OrderedJson object = OrderedJson::object();
        for (unsigned n = random() % 6; n > 0; --n) object[texts[random() % texts.size()]] = make(depth + 1);
        return object;
      }
    }
  };
  for (int run = 0; run < 500; ++run) {
    const OrderedJson value = make(0);
    std::string out;
    append_compact_text(out, write_json_pretty(value));
    ASSERT_EQ(out, write_json_compact(value));
  }
}

}  // namespace
}  // namespace tolvar
