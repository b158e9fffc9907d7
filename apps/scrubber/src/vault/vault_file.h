#pragma once
// The vault file: the sealed text of the mapping vault or a run report, as JSON with
// exactly nine keys. Written in one fixed form; read with keys in any order and
// foreign keys ignored.

#include "native/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrubber {

struct VaultFile {
  std::string format;
  std::uint32_t version = 0;
  std::string kdf;
  std::uint32_t m_cost_kib = 0;
  std::uint32_t t_cost = 0;
  std::uint32_t p_cost = 0;
  std::string salt_b64;
  std::string nonce_b64;
  std::string ciphertext_b64;
};

// Two-space indentation, one key per line in the order above, no final newline.
std::string write_vault_file(const VaultFile& file);
// The same text with the ciphertext given as bytes and encoded straight into it
// (`file.ciphertext_b64` is not read): the sealer's form, without a separate copy.
std::string write_vault_file(const VaultFile& file, std::string_view ciphertext);

// None unless the text is one JSON object holding all nine keys with their types
// (texts, and numbers that are unsigned 32-bit integers).
std::optional<VaultFile> read_vault_file(std::string_view text);

}  // namespace scrubber
