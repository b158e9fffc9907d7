// Replies sent by the test host with their characters outside ASCII escaped: the same
// JSON value, byte for byte the text an independent writer gives with ASCII-only output.
#include "shell/testhost/ascii_json.h"

#include "native/json_writer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <random>

namespace tolvar::shell::testhost {
namespace {

std::string escaped(std::string text) {
  escape_non_ascii(text);
  return text;
}

TEST(AsciiJson, EscapesEachCharacterOutsideAscii) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {R"({"ok":true,"value":"plain \"text\" \\ R 1 234,56"})", R"({"ok":true,"value":"plain \"text\" \\ R 1 234,56"})"},
      {"\"é\"", R"("\u00e9")"},
      {"\"Lease — Sandton\"", R"("Lease \u2014 Sandton")"},
      {"\"€1\"", R"("\u20ac1")"},
      {"\"😀\"", R"("\ud83d\ude00")"},
      {"[\"ĉ€𝄞\",\"x\"]", R"(["\u0109\u20ac\ud834\udd1e","x"])"},
      // Not UTF-8 (a stray continuation byte, a sequence cut short): left for the
      // page's decoder.
      {"\"a\x80z\"", "\"a\x80z\""},
      {"\"\xE2\x80\"", "\"\xE2\x80\""},
  };
  for (const Case& c : cases) EXPECT_EQ(escaped(c.in), c.out) << c.in;
}

// Texts as the commands write them: objects and arrays of strings mixing ASCII, two-,
// three- and four-byte characters in runs of any length, and numbers. The escaped
// text is all ASCII, reads back as the same value, and is exactly the ASCII-only
// form of the JSON library's own writer.
TEST(AsciiJson, GivesTheSameValueAsAsciiOnlyText) {
  std::mt19937 random(20261215);
  const std::vector<std::string> pieces = {"a", " ", "R 1 234,56", "\\", "\"", "é", "—", "–", "€", "😀", "𝄞", "ĉ", "\n"};
  for (int round = 0; round < 300; ++round) {
    OrderedJson value = OrderedJson::object();
    const int members = 1 + static_cast<int>(random() % 6);
    for (int m = 0; m < members; ++m) {
      std::string text;
      const int length = static_cast<int>(random() % 40);
      for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
      OrderedJson item = random() % 3 == 0 ? OrderedJson::array({text, static_cast<int>(random() % 1000), text}) : OrderedJson(text);
      value[std::string("k") + pieces[random() % pieces.size()] + std::to_string(m)] = item;
    }
    const std::string text = value.dump();
    const std::string ascii = escaped(text);
    const auto all_ascii = [](const std::string& t) {
      return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    ASSERT_TRUE(all_ascii(ascii));
    EXPECT_EQ(ascii, value.dump(-1, ' ', true));
    EXPECT_EQ(OrderedJson::parse(ascii), value);
    if (all_ascii(text)) {
      EXPECT_EQ(ascii, text);
    }
  }
}

}  // namespace
}  // namespace tolvar::shell::testhost
