#include "sealing/sha256.h"

#include <sodium.h>

namespace leasedesk {

std::string sha256_fingerprint(std::string_view bytes) {
  // Idempotent and thread-safe; the library asks to be initialised before first use.
  static const int initialised = sodium_init();
  (void)initialised;

  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);  // lowercase
  return std::string(hex, 2 * crypto_hash_sha256_BYTES);
}

}  // namespace leasedesk
