/*
 * Exercises the strict JSON parser and JsonCursor, which walks a text without building a tree. The
 * parser is tested first for what it accepts, refuses and reports, including line and column,
 * nesting depth and repeated keys. The cursor is then held to the parser's verdicts and values, so
 * a change to the grammar of one has to be made in the other as well.
 */
#include "native/json_reader.h"

#include <gtest/gtest.h>

#include <random>

namespace tolvar {
namespace {

TEST(JsonReader, AcceptsWellFormedDocuments) {
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer can hold.
  auto doc = parse_json_strict("  {\"b\": [1, -2, 3.5, 18446744073709551616, \"x\"], \"a\": {\"a\": null}}\n\t ");
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_TRUE((*doc)["b"][0].is_number_unsigned());
  EXPECT_TRUE((*doc)["b"][1].is_number_integer());
  EXPECT_TRUE((*doc)["b"][2].is_number_float());
  EXPECT_TRUE((*doc)["b"][3].is_number_float());  // beyond 64 bits: nearest float
  EXPECT_TRUE((*doc)["a"]["a"].is_null());
  // The same key may appear in different objects.
  EXPECT_TRUE(parse_json_strict(R"({"a":{"a":1},"b":{"a":2}})").ok());
}

TEST(JsonReader, OrderedFormKeepsFileOrder) {
  auto doc = parse_json_strict_ordered(R"({"z":1,"a":2})");
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(write_json_compact(*doc), R"({"z":1,"a":2})");
}

TEST(JsonReader, ARepeatedKeyKeepsItsLastValueWhereTheFormatSaysSo) {
  struct Case {
    const char* text;
    const char* read;
  };
  // The last value replaces the earlier one whole, with no merging: {"x":1} leaves no trace in the
  // second case. The rule also reaches objects inside arrays. In the fourth case "a" stands in two
  // different objects, which is no repetition.
  const Case cases[] = {
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"a":{"x":1},"a":{"x":2,"x":3}})", R"({"a":{"x":3}})"},
      {R"({"a":[1],"a":[{"k":1,"k":2},3],"c":4})", R"({"a":[{"k":2},3],"c":4})"},
      {R"({"a":1,"b":{"a":2},"c":3})", R"({"a":1,"b":{"a":2},"c":3})"},
  };
  for (const auto& c : cases) {
    auto doc = parse_json_strict(c.text, JsonReadOptions{.repeated_keys_keep_last = true});
    ASSERT_TRUE(doc.ok()) << c.text << ": " << doc.error();
    EXPECT_EQ(write_json_compact(*doc), c.read) << c.text;
    // Without the option a text with a repeated key must be refused. The first three texts differ
    // from their result, so they may not parse; the fourth equals its result and may.
    EXPECT_FALSE(parse_json_strict(c.text).ok() && std::string(c.text) != c.read) << c.text;
  }
}

TEST(JsonReader, RefusalsNameLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected_fragment;
  };
  // A duplicate key is reported at its closing quote: in the first case two spaces, a quote and
  // the letter put it in column 5. A truncated text is reported one past its end, so 11 characters
  // give column 12.
  const Case cases[] = {
      {"duplicate key, equal values", "{\n  \"a\": 1,\n  \"a\": 1\n}", "duplicate key \"a\" at line 3, column 5"},
      {"duplicate key, nested", "[{\"x\": {\"k\": 1, \"k\": 2}}]", "duplicate key \"k\" at line 1, column 19"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "byte-order mark before the document at line 1, column 1"},
      {"trailing text", "{\"a\": 1}\n x", "line 2, column 2"},
      {"trailing second document", "{} {}", "line 1, column 4"},
      {"truncated", "{\"a\": [1, 2", "line 1, column 12"},
      {"empty", "", "line 1, column 1"},
      {"bad literal", "{\"a\": tru}", "line 1, column 10"},
  };
  for (const auto& c : cases) {
    auto doc = parse_json_strict(c.text);
    ASSERT_FALSE(doc.ok()) << c.name;
    EXPECT_NE(doc.error().find(c.expected_fragment), std::string::npos) << c.name << ": " << doc.error();
    // The JSON library's own message prefix must not reach the reader of the error.
    EXPECT_EQ(doc.error().find("[json.exception"), std::string::npos) << c.name;
  }
}

TEST(JsonReader, RefusesExcessiveNesting) {
  // Both texts are balanced, so depth alone decides: kMaxJsonDepth levels are accepted and one
  // more is refused.
  std::string deep(kMaxJsonDepth + 1, '[');
  deep += std::string(kMaxJsonDepth + 1, ']');
  auto doc = parse_json_strict(deep);
  ASSERT_FALSE(doc.ok());
  EXPECT_NE(doc.error().find("nesting deeper than"), std::string::npos);
  std::string ok(kMaxJsonDepth, '[');
  ok += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parse_json_strict(ok).ok());
}

TEST(JsonReader, RoundTripIsStable) {
  // The keys are already in sorted order, because the tree is written sorted and the output is
  // compared with this text byte for byte.
  const std::string text = R"({"amount":1234.5,"b":[true,false,null],"s":"Zoë\n\"q\"","tiny":1e-7,"whole":1500.0})";
  auto first = parse_json_strict(text);
  ASSERT_TRUE(first.ok());
  const std::string written = write_json_compact(*first);
  EXPECT_EQ(written, text);
  auto second = parse_json_strict(write_json_pretty(*first));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(write_json_pretty(*second), write_json_pretty(*first));
}

TEST(JsonReader, RandomAndTruncatedInputNeverCrashes) {
  const std::string seed = R"({"leases":[{"id":"lease-1","amount":12500.75,"tags":["a","b"],"n":null}],"v":1})";
  // The outermost brace closes at the last character, so every shorter cut, the empty one
  // included, is incomplete and must be refused.
  for (size_t cut = 0; cut <= seed.size(); ++cut) {
    auto doc = parse_json_strict(seed.substr(0, cut));
    EXPECT_EQ(doc.ok(), cut == seed.size()) << cut;
  }
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; ++round) {
    std::string mutated = seed;
    // One to four bytes are overwritten with any value from 0 to 255, which can also break the
    // UTF-8. The verdict is left open; an accepted text must be written as something that parses
    // again, and a refused one must carry a message.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) mutated[rng() % mutated.size()] = static_cast<char>(rng() % 256);
    auto doc = parse_json_strict(mutated);
    if (doc.ok()) EXPECT_TRUE(parse_json_strict(write_json_compact(*doc)).ok());
    else EXPECT_FALSE(doc.error().empty());
  }
}

// Whether a cursor that skips the one value of `text` accepts it.
bool cursor_accepts(std::string_view text) {
  JsonCursor cursor(text);
  std::string_view skipped;
  // skip_value stops after one value, so finish() is what refuses trailing text such as the second
  // "{}" in "{} {}".
  return cursor.skip_value(skipped) && cursor.finish();
}

TEST(JsonCursor, AcceptsExactlyWhatTheStrictParserAccepts) {
  const std::string deep_ok = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  const std::string too_deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  // No verdicts are listed, because the strict parser supplies the expected one for each text.
  const std::string cases[] = {
      R"({"b": [1, -2, 3.5, 18446744073709551616, "x"], "a": {"a": null}})", "  0 ", "-0.0e+1", "\"\\u00e9\"",
      R"("\ud83d\ude00 \" \\ \/ \b \f \n \r \t")", "\"Zo\xC3\xAB\"", "[]", "{}", "true", deep_ok,
      // refused
      too_deep, "", " ", "\xEF\xBB\xBF{}", "{} {}", "{\"a\": 1}\n x", R"({"a": 1, "a": 1})",
      R"([{"x": {"k": 1, "k": 2}}])", R"({"a": 1,})", "[1,]", "[1 2]", R"({"a" 1})", R"({a: 1})", "01", "1.",
      "-", ".5", "1e", "+1", "tru", "nul", "\"a\tb\"", "\"\\x\"", R"("\ud800")", R"("\udc00")",
      R"("\ud800\u0041")", "\"\xC3\"", "\"\xED\xA0\x80\"", "[\"unterminated]", "{\"a\": [1, 2"};
  for (const std::string& text : cases) {
    EXPECT_EQ(cursor_accepts(text), parse_json_strict(text).ok()) << text.substr(0, 60);
  }
}

TEST(JsonCursor, ReadsMembersAndTextsAsTheParserDoes) {
  const std::string text = R"( {"t\u0065xt": "Zo\u00eb \ud83d\ude00\n\"q\"", "n": -12.50e1, "list": [1, {"x": []}], "z": null} )";
  const auto tree = parse_json_strict(text);
  ASSERT_TRUE(tree.ok());
  JsonCursor cursor(text);
  ASSERT_EQ(cursor.peek(), JsonCursor::Kind::kObject);
  ASSERT_TRUE(cursor.begin_object());
  std::string_view key;
  // From here each key's value is read or skipped before the next call to next_key.
  ASSERT_TRUE(cursor.next_key(key));
  EXPECT_EQ(key, "text");
  std::string value;
  ASSERT_TRUE(cursor.read_string(value));
  EXPECT_EQ(value, (*tree)["text"].get<std::string>());
  ASSERT_TRUE(cursor.next_key(key));
  std::string_view number;
  ASSERT_TRUE(cursor.read_number(number));
  // The number comes back as it was written, not as -125.
  EXPECT_EQ(number, "-12.50e1");
  ASSERT_TRUE(cursor.next_key(key));
  EXPECT_EQ(key, "list");
  std::string_view skipped;
  ASSERT_TRUE(cursor.skip_value(skipped));
  // A skipped value is the exact slice of the input, inner spaces included.
  EXPECT_EQ(skipped, R"([1, {"x": []}])");
  ASSERT_TRUE(cursor.next_key(key));
  // Peeking does not consume the null, so it still has to be skipped.
  EXPECT_TRUE(cursor.peek_null());
  ASSERT_TRUE(cursor.skip_value(skipped));
  // False marks the end of the object here; ok() then shows that no error caused it.
  EXPECT_FALSE(cursor.next_key(key));
  EXPECT_TRUE(cursor.ok());
  EXPECT_TRUE(cursor.finish());
}

}  // namespace
}  // namespace tolvar
