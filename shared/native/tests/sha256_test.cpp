/*
 * Compares SHA-256 fingerprints with known digests, once with the whole input in a single call and
 * once fed through a stream in pieces, so that both ways must agree on the same 64 lowercase hex
 * digits.
 */
#include "native/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvar {
namespace {

struct DigestCase {
  std::string input;
  const char* digest;
  const char* why;
};

TEST(Sha256FingerprintTest, KnownDigests) {
  const DigestCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "empty input"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "one block"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", "448 bits: padding spills into a second block"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
       "one million bytes"},
      {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138", "an embedded NUL byte counts"},
  };
  for (const DigestCase& c : cases) {
    const std::string digest = sha256_fingerprint(c.input);
    EXPECT_EQ(digest, c.digest) << c.why;
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << c.why;
    // The same bytes in uneven pieces, read between pieces as well.
    Sha256Stream stream;
    // Pieces grow as 1, 4, 13, 40 and so on, so their edges fall at uneven places within the hash
    // blocks; substr cuts the last one short. Empty input skips the loop and tests a stream that
    // was given nothing.
    for (std::size_t at = 0, piece = 1; at < c.input.size(); at += piece, piece = piece * 3 + 1) {
      stream.add(std::string_view(c.input).substr(at, piece));
      if (at == 0) {
        // Reading the fingerprint midway must not disturb the stream, or the final comparison
        // would fail.
        EXPECT_EQ(stream.fingerprint(), sha256_fingerprint(c.input.substr(0, piece))) << c.why;
      }
    }
    EXPECT_EQ(stream.fingerprint(), c.digest) << c.why;
  }
}

}  // namespace
}  // namespace tolvar
