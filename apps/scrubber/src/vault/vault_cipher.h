#pragma once
// Sealing text under a passphrase into a vault file, and opening it again: a fresh
// salt and nonce per seal, the key from Argon2id, XChaCha20-Poly1305 with no
// associated data. Nothing is kept between calls; the key is zeroed after each.

#include "native/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrubber {

// The vault file's text for `plaintext`, sealed with 64 MiB, 3 passes and 1 lane.
tolvar::Result<std::string> vault_seal(std::string_view passphrase, std::string_view plaintext);

// The key derivation's costs a vault file names.
struct VaultCosts {
  std::uint32_t memory_kib = 0;
  std::uint32_t passes = 0;
  std::uint32_t lanes = 0;
};

// vault_seal with other costs and salt length, for reading tests of files other
// writers make; the program itself seals only through vault_seal.
tolvar::Result<std::string> vault_seal_with(std::string_view passphrase, std::string_view plaintext,
                                            const VaultCosts& costs, std::size_t salt_bytes);

// The plaintext of a vault file; every failure is one of the vault's sentences, and a
// wrong passphrase reads the same as damage to the sealed part.
tolvar::Result<std::string> vault_open(std::string_view passphrase, std::string_view vault_json);

}  // namespace scrubber
