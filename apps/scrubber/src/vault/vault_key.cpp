#include "vault/vault_key.h"

#include <argon2.h>
#include <string>
#include <sodium.h>

namespace scrubber {
using tolvar::fail;

VaultKey::~VaultKey() { sodium_memzero(bytes.data(), bytes.size()); }

namespace {

// What is wrong with the costs, in the derivation's words; empty when they are usable.
std::string cost_fault(std::uint32_t memory_kib, std::uint32_t passes, std::uint32_t lanes) {
  if (lanes < ARGON2_MIN_LANES) return argon2_error_message(ARGON2_LANES_TOO_FEW);
  if (lanes > ARGON2_MAX_LANES) return argon2_error_message(ARGON2_LANES_TOO_MANY);
  if (passes < ARGON2_MIN_TIME) return argon2_error_message(ARGON2_TIME_TOO_SMALL);
  if (memory_kib < ARGON2_MIN_MEMORY || memory_kib / 8 < lanes) return argon2_error_message(ARGON2_MEMORY_TOO_LITTLE);
  if (memory_kib > kMaxMemoryKib) {
    return std::string(argon2_error_message(ARGON2_MEMORY_TOO_MUCH)) + " (" + std::to_string(memory_kib) +
           " KiB; at most " + std::to_string(kMaxMemoryKib) + " KiB)";
  }
  if (passes > kMaxPasses) {
    return std::string(argon2_error_message(ARGON2_TIME_TOO_LARGE)) + " (" + std::to_string(passes) +
           " passes; at most " + std::to_string(kMaxPasses) + ")";
  }
  if (lanes > kMaxLanes) {
    return std::string(argon2_error_message(ARGON2_LANES_TOO_MANY)) + " (" + std::to_string(lanes) +
           " lanes; at most " + std::to_string(kMaxLanes) + ")";
  }
  return {};
}

}  // namespace

tolvar::Status derive_vault_key(std::string_view passphrase, std::string_view salt, std::uint32_t memory_kib,
                                std::uint32_t passes, std::uint32_t lanes, VaultKey& key) {
  if (const std::string fault = cost_fault(memory_kib, passes, lanes); !fault.empty()) {
    return fail("KDF params: " + fault);
  }
  if (passphrase.size() > ARGON2_MAX_PWD_LENGTH) return fail(std::string("key derivation failed: ") + argon2_error_message(ARGON2_PWD_TOO_LONG));
  if (salt.size() > ARGON2_MAX_SALT_LENGTH) return fail(std::string("key derivation failed: ") + argon2_error_message(ARGON2_SALT_TOO_LONG));
  // The same function in libsodium is about twice as fast here (vectorised), but takes
  // only a 16-byte salt and one lane: the program's own costs. Any other file, and any
  // failure there, goes to libargon2, which also words the reason.
  if (salt.size() == crypto_pwhash_argon2id_SALTBYTES && lanes == 1 && sodium_init() >= 0 &&
      crypto_pwhash_argon2id(key.bytes.data(), key.bytes.size(), passphrase.data(), passphrase.size(),
                             reinterpret_cast<const unsigned char*>(salt.data()), passes,
                             static_cast<std::size_t>(memory_kib) * 1024, crypto_pwhash_argon2id_ALG_ARGON2ID13) == 0) {
    return {};
  }
  const int status = argon2id_hash_raw(passes, memory_kib, lanes, passphrase.data(), passphrase.size(), salt.data(),
                                       salt.size(), key.bytes.data(), key.bytes.size());
  if (status != ARGON2_OK) {
    sodium_memzero(key.bytes.data(), key.bytes.size());
    return fail(std::string("key derivation failed: ") + argon2_error_message(status));
  }
  return {};
}

}  // namespace scrubber
