#pragma once
// SHA-256 digests as lower-case hexadecimal text: of bytes at hand, or of bytes given
// piece by piece (a file copied or written in blocks). OpenSSL's libcrypto does the
// hashing (it uses the processor's SHA instructions where there are some).

#include <memory>
#include <string>
#include <string_view>

namespace tolvar {

// The 64 lowercase hexadecimal characters of the SHA-256 digest of `bytes`, most
// significant nibble first, with no algorithm prefix. Cannot fail.
std::string sha256_fingerprint(std::string_view bytes);

// The same fingerprint of bytes given piece by piece (a file read or written in blocks).
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void add(std::string_view bytes);
  // The fingerprint of every piece added so far.
  std::string fingerprint() const;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace tolvar
