#include "native/base64.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <random>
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

// libsodium's strict decoder (standard alphabet, padding required, no characters
// ignored) as the independent judge: on texts cut from valid ones, with characters
// swapped for others of the alphabet, padding, or foreign bytes, both must accept
// the same texts and give the same bytes.
std::optional<std::string> sodium_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

TEST(Base64, AgreesWithAnIndependentDecoderOnAlteredTexts) {
  ASSERT_GE(sodium_init(), 0);
  std::mt19937 random(31);
  const std::string swaps = "AQgw/+=-_ \n\0\x80";
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 10, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    std::string text = base64_encode(bytes);
    const int changes = static_cast<int>(random() % 3);
    for (int k = 0; k < changes && !text.empty(); ++k) {
      const std::size_t at = random() % text.size();
      if (random() % 4 == 0) text.erase(at, 1);
      else text[at] = swaps[random() % swaps.size()];
    }
    const auto ours = base64_decode_strict(text);
    EXPECT_EQ(ours, sodium_decode(text)) << testing::PrintToString(text);
    if (ours) ++accepted;
  }
  EXPECT_GT(accepted, 5000);  // the altered texts that stay valid are compared too
  EXPECT_LT(accepted, 15000);
}

TEST(Base64, EncodesAsTheIndependentEncoder) {
  std::mt19937 random(7);
  for (std::size_t size = 0; size < 200; ++size) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    std::string expected(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(expected.data(), expected.size(), reinterpret_cast<const unsigned char*>(bytes.data()), size,
                      sodium_base64_VARIANT_ORIGINAL);
    expected.pop_back();
    EXPECT_EQ(base64_encode(bytes), expected);
    std::string around = "\"";
    base64_encode_append(around, bytes);
    EXPECT_EQ(around, "\"" + expected);
  }
}

}  // namespace
}  // namespace tolvar
