// scrubber's native costs alone, without the shell's transport: one key derivation at
// the program's costs, seal and open of vault texts of 127 KiB and 6.2 MiB (about 100
// and 5,000 entries), strict Base64 both ways of 20 MiB, and a guarded write of 20 MiB
// into an output folder (flushed to disk). run.mjs beside it measures the same through
// the test host. Figures: min / median / max over the runs.
// Run: build/bench/bench_scrubber_vault [runs]

#include "native/base64.h"
#include "store/guarded_write.h"
#include "vault/vault_cipher.h"
#include "vault/vault_key.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void figure(const char* label, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  std::printf("%-34s min %.3f s  median %.3f s  max %.3f s\n", label, seconds.front(), seconds[seconds.size() / 2],
              seconds.back());
}

std::vector<double> timed(int runs, const std::function<void()>& body) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return seconds;
}

// A vault text of `entries` entries of about 1.3 KiB each.
std::string vault_text(std::size_t entries) {
  std::string text = "{\"vaultVersion\":1,\"entries\":[";
  for (std::size_t i = 0; i < entries; ++i) {
    if (i > 0) text += ',';
    text += "{\"originalValue\":\"Client Number " + std::to_string(i) +
            " (Pty) Ltd\",\"placeholder\":\"Client-" + std::to_string(i + 1) + "\",\"locations\":[" +
            std::string(1100, ' ') + "]}";
  }
  return text + "]}";
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  figure("derive key, 64 MiB x 3", timed(runs, [] {
           scrubber::VaultKey key;
           check(scrubber::derive_vault_key("pass phrase", std::string(16, 's'), 65536, 3, 1, key).ok(), "derive");
         }));
  for (std::size_t entries : {std::size_t{100}, std::size_t{5000}}) {
    const std::string plaintext = vault_text(entries);
    std::string sealed;
    const std::string size = std::to_string(plaintext.size() / 1024) + " KiB";
    figure(("seal, " + size).c_str(), timed(runs, [&] {
             auto result = scrubber::vault_seal("pass phrase", plaintext);
             check(result.ok(), "seal");
             sealed = *result;
           }));
    figure(("open, " + size).c_str(), timed(runs, [&] { check(scrubber::vault_open("pass phrase", sealed).ok(), "open"); }));
  }

  std::string bytes(20u << 20, '\0');
  std::mt19937_64 random(7);
  for (auto& b : bytes) b = static_cast<char>(random());
  std::string text;
  figure("Base64 encode, 20 MiB", timed(runs, [&] { text = tolvar::base64_encode(bytes); }));
  figure("Base64 decode, 20 MiB", timed(runs, [&] { check(tolvar::base64_decode_strict(text).has_value(), "decode"); }));

  const auto root = std::filesystem::temp_directory_path() / ("scrubber-bench-" + std::to_string(::getpid()));
  const auto target = root / "sanitized-output" / "xlsx" / "big.bin";
  const auto where = scrubber::writable_project_path(target);
  figure("guarded write, 20 MiB", timed(runs, [&] {
           check(scrubber::write_with_backup(target, *where, bytes, true, false).ok(), "write");
         }));
  std::filesystem::remove_all(root);
  return 0;
}
