/*
 * Turns bytes into Base64 text and back, three bytes to four characters, by way of a 24-bit
 * number. Both directions size their result first and then write through a pointer, so the size
 * sums must match what the loops write.
 */
#include "native/base64.h"

#include <array>
#include <cstdint>

namespace tolvar {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values end at 63, so the top bit is set only in this marker.
constexpr std::uint8_t kNotBase64 = 0xFF;

// Each character's six bits, or kNotBase64 ("=" too: padding is read apart).
constexpr std::array<std::uint8_t, 256> kValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotBase64);
  for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}();

std::uint8_t value_of(char c) { return kValues[static_cast<unsigned char>(c)]; }

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string text;
  base64_encode_append(text, bytes);
  return text;
}

void base64_encode_append(std::string& text, std::string_view bytes) {
  // Text already there is kept. `bytes` must not point into `text`, since resizing may move its
  // storage.
  const std::size_t start = text.size();
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.resize(start + (bytes.size() + 2) / 3 * 4);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* out = text.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = kAlphabet[(v >> 6) & 63];
    *out++ = kAlphabet[v & 63];
  }
  if (const std::size_t left = bytes.size() - i; left > 0) {
    // One or two bytes are left; the missing ones count as zero bits and show as "=".
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (left == 2 ? std::uint32_t{in[i + 1]} << 8 : 0);
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *out++ = '=';
  }
}

std::optional<std::string> base64_decode_strict(std::string_view text) {
  // Whole groups of four only; "=" only as the last one or two characters, and the
  // bits the padding leaves over must be zero, so each byte sequence has one text.
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  std::size_t pad = 0;
  // The text has at least four characters here, so looking at the last but one is within range.
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::string bytes(text.size() / 4 * 3 - pad, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t body = text.size() - 4;  // every group but the last
  std::size_t i = 0;
  for (; i < body; i += 4) {
    const std::uint32_t a = value_of(text[i]), b = value_of(text[i + 1]), c = value_of(text[i + 2]),
                        d = value_of(text[i + 3]);
    // One test covers all four characters. An "=" in these groups is refused too, as it has no
    // value.
    if (((a | b | c | d) & 0x80) != 0) return std::nullopt;
    const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
    *out++ = static_cast<unsigned char>(v >> 16);
    *out++ = static_cast<unsigned char>(v >> 8);
    *out++ = static_cast<unsigned char>(v);
  }
  // Only the places counted in `pad` are read as zero, so an "=" anywhere else in the last group
  // is refused.
  const std::uint32_t a = value_of(text[i]), b = value_of(text[i + 1]);
  const std::uint32_t c = pad == 2 ? 0 : value_of(text[i + 2]);
  const std::uint32_t d = pad >= 1 ? 0 : value_of(text[i + 3]);
  if (((a | b | c | d) & 0x80) != 0) return std::nullopt;
  const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
  // "TQ==" gives 0x4D0000 and is accepted as "M". "TR==" gives 0x4D1000, whose leftover bits are
  // not zero, so it is refused.
  if (pad == 2 && (v & 0xFFFF) != 0) return std::nullopt;
  if (pad == 1 && (v & 0xFF) != 0) return std::nullopt;
  *out++ = static_cast<unsigned char>(v >> 16);
  if (pad < 2) *out++ = static_cast<unsigned char>(v >> 8);
  if (pad < 1) *out = static_cast<unsigned char>(v);
  return bytes;
}

}  // namespace tolvar
