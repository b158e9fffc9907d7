/*
 * Turns a passphrase and a text into vault JSON and back. Sealing draws a salt and a nonce,
 * derives the key, encrypts, and passes the raw bytes to write_vault_file, which encodes them.
 * Opening parses, checks the format, decodes the Base64 fields, derives the key again, decrypts
 * and checks for UTF-8. The first step that fails returns its sentence, so the order of the checks
 * decides what a damaged file is reported as.
 */
#include "vault/vault_cipher.h"

#include "native/base64.h"
#include "native/utf8.h"
#include "vault/vault_file.h"
#include "vault/vault_key.h"

#include <sodium.h>

#include <cstdint>

namespace scrubber {
using tolvar::fail;
using tolvar::Result;

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;  // 24
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;       // 16
// The cipher's limit: 2^38 - 64 bytes.
constexpr std::uint64_t kMaxPlaintext = (std::uint64_t{1} << 38) - 64;

bool sodium_ready() {
  // The static runs sodium_init once, even when several threads arrive together. A result of 1
  // means the library was already started, so it counts as success.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// A buffer zeroed when dropped, for the plaintext working copies.
struct Wiped {
  std::string bytes;
  ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

}  // namespace

Result<std::string> vault_seal(std::string_view passphrase, std::string_view plaintext) {
  return vault_seal_with(passphrase, plaintext, {kSealMemoryKib, kSealPasses, kSealLanes}, kSaltBytes);
}

Result<std::string> vault_seal_with(std::string_view passphrase, std::string_view plaintext, const VaultCosts& costs,
                                    std::size_t salt_bytes) {
  if (passphrase.empty()) return fail("Passphrase must not be empty.");
  if (!sodium_ready()) return fail("encryption failed");
  std::string salt(salt_bytes, '\0');
  std::string nonce(kNonceBytes, '\0');
  randombytes_buf(salt.data(), salt.size());
  randombytes_buf(nonce.data(), nonce.size());

  VaultKey key;
  if (auto derived = derive_vault_key(passphrase, salt, costs.memory_kib, costs.passes, costs.lanes, key); !derived) {
    return fail(derived.error());
  }
  if (plaintext.size() >= kMaxPlaintext) return fail("encryption failed");
  // The tag is stored behind the encrypted text: 5 bytes of plaintext make 21 sealed bytes.
  std::string sealed(plaintext.size() + kTagBytes, '\0');
  unsigned long long sealed_length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_encrypt(
          reinterpret_cast<unsigned char*>(sealed.data()), &sealed_length,
          reinterpret_cast<const unsigned char*>(plaintext.data()), plaintext.size(), nullptr, 0, nullptr,
          reinterpret_cast<const unsigned char*>(nonce.data()), key.bytes.data()) != 0) {
    return fail("encryption failed");
  }
  sealed.resize(sealed_length);

  VaultFile file;
  file.format = "tolvar-vault";
  file.version = 1;
  file.kdf = "argon2id";
  file.m_cost_kib = costs.memory_kib;
  file.t_cost = costs.passes;
  file.p_cost = costs.lanes;
  file.salt_b64 = tolvar::base64_encode(salt);
  file.nonce_b64 = tolvar::base64_encode(nonce);
  return write_vault_file(file, sealed);
}

Result<std::string> vault_open(std::string_view passphrase, std::string_view vault_json) {
  const auto file = read_vault_file(vault_json);
  if (!file) return fail("This file is not a valid vault file.");
  if (file->format != "tolvar-vault" || file->version != 1 || file->kdf != "argon2id") {
    return fail("Unsupported vault format.");
  }
  const auto salt = tolvar::base64_decode_strict(file->salt_b64);
  if (!salt) return fail("corrupted vault (salt)");
  const auto nonce = tolvar::base64_decode_strict(file->nonce_b64);
  if (!nonce) return fail("corrupted vault (nonce)");
  const auto sealed = tolvar::base64_decode_strict(file->ciphertext_b64);
  if (!sealed) return fail("corrupted vault (ciphertext)");

  VaultKey key;
  // Uses the costs and salt the file names, not the constants of vault_seal, so a file sealed with
  // other costs still opens if derive_vault_key accepts them.
  if (auto derived = derive_vault_key(passphrase, *salt, file->m_cost_kib, file->t_cost, file->p_cost, key);
      !derived) {
    return fail(derived.error());
  }
  // The cipher reads kNonceBytes from the pointer without knowing the string's length, so a
  // shorter nonce would be read past its end.
  if (nonce->size() != kNonceBytes) return fail("corrupted vault (nonce)");
  // A sealed part of 10 bytes, shorter than the tag, would make the subtraction below wrap to a
  // huge size.
  if (!sodium_ready() || sealed->size() < kTagBytes) return fail("Incorrect passphrase or corrupted vault.");
  Wiped plaintext{std::string(sealed->size() - kTagBytes, '\0')};
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plaintext.bytes.data()), &length, nullptr,
          reinterpret_cast<const unsigned char*>(sealed->data()), sealed->size(), nullptr, 0,
          reinterpret_cast<const unsigned char*>(nonce->data()), key.bytes.data()) != 0) {
    return fail("Incorrect passphrase or corrupted vault.");
  }
  plaintext.bytes.resize(length);
  // Reached only once the tag has matched. Sealing does not check its input for UTF-8, so a
  // genuine vault can still fail here.
  if (!tolvar::is_valid_utf8(plaintext.bytes)) return fail("Corrupted vault contents.");
  // Handed on whole: the working buffer goes with it, so no unwiped copy is left behind.
  return std::move(plaintext.bytes);
}

}  // namespace scrubber
