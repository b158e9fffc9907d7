#pragma once
// SHA-256 digests as the result fingerprints write them.

#include <string>
#include <string_view>

namespace leasedesk {

// The 64 lowercase hexadecimal characters of the SHA-256 digest of `bytes`, most
// significant nibble first, with no algorithm prefix. Cannot fail.
std::string sha256_fingerprint(std::string_view bytes);

}  // namespace leasedesk
