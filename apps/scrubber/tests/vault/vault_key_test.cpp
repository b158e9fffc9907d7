// The key comes from one of two implementations of Argon2id (libsodium's for the
// program's own salt length and single lane, libargon2 for the rest): both must give
// the bytes libargon2 gives for the same costs, at the edges of the memory rounding
// and the pass counts too.
#include "vault/vault_key.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace scrubber {
namespace {

struct KeyCase {
  std::uint32_t memory_kib;
  std::uint32_t passes;
  std::uint32_t lanes;
  std::size_t salt_bytes;
};

class VaultKeyAgrees : public testing::TestWithParam<KeyCase> {};

TEST_P(VaultKeyAgrees, WithLibargon2) {
  const KeyCase c = GetParam();
  const std::string passphrase = "correct horse \xC3\xA9 battery";
  std::string salt(c.salt_bytes, '\0');
  for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<char>(i * 37 + 11);
  VaultKey key;
  ASSERT_TRUE(derive_vault_key(passphrase, salt, c.memory_kib, c.passes, c.lanes, key).ok());
  std::array<unsigned char, 32> expected{};
  ASSERT_EQ(argon2id_hash_raw(c.passes, c.memory_kib, c.lanes, passphrase.data(), passphrase.size(), salt.data(),
                              salt.size(), expected.data(), expected.size()),
            ARGON2_OK);
  EXPECT_EQ(key.bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Costs, VaultKeyAgrees,
    testing::Values(KeyCase{8, 1, 1, 16},          // the least memory, one pass
                    KeyCase{9, 1, 1, 16},          // memory rounded down to whole segments
                    KeyCase{1031, 2, 1, 16},       // an odd count of KiB
                    KeyCase{32768, 3, 1, 16},      // a common cost
                    KeyCase{65536, 3, 1, 16},      // the program's own
                    KeyCase{4096, 10, 1, 16},      // the most passes
                    KeyCase{32768, 2, 2, 8},       // two lanes and an 8-byte salt: libargon2 alone
                    KeyCase{4096, 1, 1, 8},        // one lane, short salt
                    KeyCase{4096, 1, 1, 32}));     // one lane, long salt

TEST(VaultKey, AnEmptyPassphraseStillDerivesTheSameKeyBothWays) {
  const std::string salt(16, 's');
  VaultKey key;
  ASSERT_TRUE(derive_vault_key("", salt, 64, 1, 1, key).ok());
  std::array<unsigned char, 32> expected{};
  ASSERT_EQ(argon2id_hash_raw(1, 64, 1, "", 0, salt.data(), salt.size(), expected.data(), expected.size()), ARGON2_OK);
  EXPECT_EQ(key.bytes, expected);
}

}  // namespace
}  // namespace scrubber
