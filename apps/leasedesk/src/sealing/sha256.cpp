#include "sealing/sha256.h"

#include <openssl/evp.h>

namespace leasedesk {

std::string sha256_fingerprint(std::string_view bytes) {
  // OpenSSL's digest uses the processor's SHA instructions where it has them:
  // verifying a register hashes every saved result, tens of megabytes.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(2 * static_cast<std::size_t>(length), '0');
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace leasedesk
