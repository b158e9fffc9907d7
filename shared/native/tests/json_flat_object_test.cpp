#include "native/json_flat_object.h"

#include "native/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvar {
namespace {

// Texts of the flat shape: read in the one pass, to the strict reader's tree.
TEST(FlatJsonObject, ReadsTheFlatShapeAsTheStrictReaderDoes) {
  const std::string long_plain(100000, 'A');
  const std::string texts[] = {
      "{}",
      " \t\r\n{ } \n",
      R"({"path":"/tmp/a b/c.json","overwrite":true,"other":false,"none":null})",
      R"({"n":0,"big":18446744073709551615,"s":""})",
      R"({"escapes":"q\" b\\ s\/ \b\f\n\r\t","u":"\u00e9\u20ac\ud83d\ude00\u0000"})",
      "{\"utf8\":\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\",\"k\xC3\xA9y\":\"v\"}",
      "{\"long\":\"" + long_plain + "\",\"escaped\":\"" + long_plain + "\\n" + long_plain + "\"}",
      "{\n  \"a\" : \"1\" ,\n  \"b\":2\n}\n",
  };
  for (const std::string& text : texts) {
    const auto flat = read_flat_json_object(text);
    ASSERT_TRUE(flat.has_value()) << text.substr(0, 80);
    EXPECT_TRUE(is_flat_json_object(text)) << text.substr(0, 80);
    EXPECT_TRUE(is_strict_json(text)) << text.substr(0, 80);
    const auto strict = parse_json_strict_ordered(text);
    ASSERT_TRUE(strict.ok()) << text.substr(0, 80);
    EXPECT_EQ(*flat, *strict) << text.substr(0, 80);
    EXPECT_EQ(write_json_compact(*flat), write_json_compact(*strict)) << text.substr(0, 80);
    EXPECT_EQ(flat->dump(), strict->dump()) << text.substr(0, 80);  // number kinds and key order too
  }
}

// Everything else is left to the strict reader: refused texts and other shapes alike.
TEST(FlatJsonObject, LeavesEveryOtherTextToTheStrictReader) {
  const struct {
    std::string text;
    bool strict_accepts;
  } cases[] = {
      {R"({"n":-1})", true},
      {R"({"n":1.5})", true},
      {R"({"n":1e3})", true},
      {R"({"n":18446744073709551616})", true},  // past 64 bits: a floating number there
      {R"({"o":{}})", true},
      {R"({"a":[1]})", true},
      {R"([])", true},
      {R"("text")", true},
      {R"({"a":"1","a":"2"})", false},  // a key twice
      {"{\"a\":\"\x01\"}", false},       // a control character
      {"{\"a\":\"\xC3\"}", false},       // cut UTF-8
      {"{\"a\":\"\xED\xA0\x80\"}", false},  // an encoded surrogate
      {R"({"a":"\ud800"})", false},        // a lone surrogate escape
      {R"({"a":"\x"})", false},
      {R"({"a":01})", false},
      {R"({"a":1,})", false},
      {R"({"a":tru})", false},
      {R"({"a":"1"} x)", false},
      {R"({"a":"1")", false},
      {"\xEF\xBB\xBF{}", false},  // a byte-order mark
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(read_flat_json_object(c.text).has_value()) << c.text;
    EXPECT_FALSE(is_flat_json_object(c.text)) << c.text;
    EXPECT_EQ(is_strict_json(c.text), c.strict_accepts) << c.text;
    EXPECT_EQ(parse_json_strict_ordered(c.text).ok(), c.strict_accepts) << c.text;
    const auto either = parse_json_object_strict(c.text);
    EXPECT_EQ(either.ok(), c.strict_accepts) << c.text;
    if (either.ok()) {
      EXPECT_EQ(either->dump(), parse_json_strict_ordered(c.text)->dump()) << c.text;
    }
  }
}

}  // namespace
}  // namespace tolvar
