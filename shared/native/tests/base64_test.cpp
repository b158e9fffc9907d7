#include "native/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvar {
namespace {

TEST(Base64, EncodesWithTheStandardAlphabetAndPadding) {
  const struct { std::string bytes, text; } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},  // the two characters that differ between alphabets
      {std::string("\0\0\0", 3), "AAAA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(c.bytes), c.text);
    EXPECT_EQ(base64_decode_strict(c.text), c.bytes) << c.text;
  }
}

TEST(Base64, RefusesEveryNonCanonicalText) {
  const char* refused[] = {
      "Zm9",       // three characters, no padding
      "Zg",        // padding missing
      "Zg=",       // padding short
      "Zg===",     // padding long
      "Zh==",      // stray bits in the last character
      "Zm9=",      // stray bits before one "="
      "Zm 9v",     // white space
      "Zm9v\n",    // line break
      "-_-_",      // the URL-safe alphabet
      "Zg==Zg==",  // padding in the middle
      "=Zg=",
      "Zm9v!",
  };
  for (const char* text : refused) EXPECT_EQ(base64_decode_strict(text), std::nullopt) << text;
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256 * 3 + 1; ++i) bytes.push_back(static_cast<char>(i % 256));
  EXPECT_EQ(base64_decode_strict(base64_encode(bytes)), bytes);
}

}  // namespace
}  // namespace tolvar
