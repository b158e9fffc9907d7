#pragma once
// SHA-256 digests as the result fingerprints write them.

#include <memory>
#include <string>
#include <string_view>

namespace leasedesk {

// The 64 lowercase hexadecimal characters of the SHA-256 digest of `bytes`, most
// significant nibble first, with no algorithm prefix. Cannot fail.
std::string sha256_fingerprint(std::string_view bytes);

// The same fingerprint of bytes given piece by piece (a file written in pieces).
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

}  // namespace leasedesk
