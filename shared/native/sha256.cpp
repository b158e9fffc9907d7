/*
 * Hashes bytes with OpenSSL's SHA-256, in one call or through a running context, and both ways end
 * in the same hexadecimal conversion. The stream holds its context from construction on, and
 * asking for a fingerprint leaves that context open for more pieces.
 */
#include "native/sha256.h"

#include <openssl/evp.h>

#include <new>

namespace tolvar {

namespace {

// Two characters per byte, high half first: 0xAF gives "af", and a 32-byte digest gives 64
// characters.
std::string hex_of(const unsigned char* digest, unsigned int length) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(2 * static_cast<std::size_t>(length), '0');
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace

std::string sha256_fingerprint(std::string_view bytes) {
  // OpenSSL's digest uses the processor's SHA instructions where it has them: a
  // lease register's verification hashes tens of megabytes.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return hex_of(digest, length);
}

struct Sha256Stream::Context {
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(digest); }
};

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {
  // If this throws, context_ is already built, so its destructor still frees the digest context;
  // freeing null is harmless.
  if (context_->digest == nullptr || EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr) != 1) {
    throw std::bad_alloc();
  }
}

// Defined here because unique_ptr needs the complete Context to delete it, and the header just
// declares it.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(std::string_view bytes) { EVP_DigestUpdate(context_->digest, bytes.data(), bytes.size()); }

std::string Sha256Stream::fingerprint() const {
  // Finished on a copy, so more pieces may follow.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  if (copy == nullptr || EVP_MD_CTX_copy_ex(copy, context_->digest) != 1) {
    EVP_MD_CTX_free(copy);
    throw std::bad_alloc();
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(copy, digest, &length);
  EVP_MD_CTX_free(copy);
  return hex_of(digest, length);
}

}  // namespace tolvar
