#pragma once
// The vault key: 32 bytes of Argon2id (version 0x13) over the passphrase and the
// salt, with the costs a vault file names, no secret and no associated data.

#include "native/result.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace scrubber {

// The costs the program seals with.
inline constexpr std::uint32_t kSealMemoryKib = 65536;
inline constexpr std::uint32_t kSealPasses = 3;
inline constexpr std::uint32_t kSealLanes = 1;

// The most a vault file may ask of this machine, so a file cannot make one open take
// terabytes of memory or hours: 1 GiB, 10 passes, 16 lanes.
inline constexpr std::uint32_t kMaxMemoryKib = 1048576;
inline constexpr std::uint32_t kMaxPasses = 10;
inline constexpr std::uint32_t kMaxLanes = 16;

// Overwritten with zeros when dropped.
struct VaultKey {
  std::array<unsigned char, 32> bytes{};
  VaultKey() = default;
  VaultKey(const VaultKey&) = delete;
  VaultKey& operator=(const VaultKey&) = delete;
  ~VaultKey();
};

// Checks the costs ("KDF params: " and what is wrong, before any memory is taken),
// then derives into `key` ("key derivation failed: " and the derivation's reason,
// such as a salt under 8 bytes).
tolvar::Status derive_vault_key(std::string_view passphrase, std::string_view salt, std::uint32_t memory_kib,
                                std::uint32_t passes, std::uint32_t lanes, VaultKey& key);

}  // namespace scrubber
