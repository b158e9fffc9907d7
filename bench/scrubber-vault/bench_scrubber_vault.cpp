// scrubber's native costs, without the test host's HTTP and the caller: one key
// derivation at the program's costs, seal and open of vault texts of 127 KiB and 6.2 MiB
// (about 100 and 5,000 entries), strict Base64 both ways of 20 MiB, and a guarded write
// of 20 MiB into an output folder (flushed to disk). Then the same commands through the
// command table as the page calls them: from the arguments' JSON text to the reply's
// (reading the arguments, the command, writing the reply). run.mjs beside it measures
// them through the test host. Figures: min / median / max of the wall time over the
// runs, and the median processor time of the whole process (every thread) per run: on
// a machine shared with other work, the wall time waits for the processor too, and the
// processor time is near what the wall time would be with the machine to itself.
// Run: build/bench/bench_scrubber_vault [runs]

#include "lib/scrubber_program.h"
#include "native/base64.h"
#include "native/json_reader.h"
#include "native/json_writer.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/context.h"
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
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

struct Times {
  std::vector<double> wall;
  std::vector<double> processor;
};

void figure(const char* label, Times times) {
  std::sort(times.wall.begin(), times.wall.end());
  std::sort(times.processor.begin(), times.processor.end());
  std::printf("%-34s min %.3f s  median %.3f s  max %.3f s  processor %.3f s\n", label, times.wall.front(),
              times.wall[times.wall.size() / 2], times.wall.back(), times.processor[times.processor.size() / 2]);
}

double processor_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Times timed(int runs, const std::function<void()>& body) {
  Times times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = processor_seconds();
    body();
    times.processor.push_back(processor_seconds() - processor_start);
    times.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return times;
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

// The program's command table on a test loop: one call from arguments text to reply text.
class Commands {
 public:
  Commands() : program_(scrubber::describe_scrubber()), context_(program_, {}), bridge_(program_, context_, loop_) {}

  std::string call(const std::string& name, const std::string& args) {
    bool done = false;
    std::string envelope;
    bridge_.invoke_text(name, args, [&](std::string text) {
      envelope = std::move(text);
      done = true;
    });
    check(loop_.pump_until([&] { return done; }), "reply");
    check(envelope.rfind("{\"ok\":true", 0) == 0, name.c_str());
    return envelope;
  }

 private:
  tolvar::shell::Program program_;
  tolvar::shell::Context context_;
  tolvar::testing::TestLoop loop_;
  tolvar::shell::Bridge bridge_;
};

// The arguments' JSON text of one string member and more.
std::string args_text(const tolvar::OrderedJson& args) { return tolvar::write_json_compact(args); }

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

  Commands commands;
  for (std::size_t entries : {std::size_t{100}, std::size_t{5000}}) {
    const std::string seal_args = args_text({{"passphrase", "pass phrase"}, {"plaintext", vault_text(entries)}});
    std::string sealed;
    const std::string size = std::to_string(entries) + " entries";
    figure(("vault_seal command, " + size).c_str(), timed(runs, [&] { sealed = commands.call("vault_seal", seal_args); }));
    // The reply's value is the vault text the page passes back to open it.
    const auto vault = tolvar::parse_json_strict_ordered(sealed);
    check(vault.ok(), "sealed reply");
    const std::string open_args = args_text({{"passphrase", "pass phrase"}, {"vaultJson", (*vault)["value"]}});
    figure(("vault_open command, " + size).c_str(), timed(runs, [&] { commands.call("vault_open", open_args); }));
  }
  const std::string write_args =
      args_text({{"path", target.string()}, {"dataB64", tolvar::base64_encode(bytes)}, {"overwrite", true}});
  figure("write_file_b64 command, 20 MiB", timed(runs, [&] { commands.call("write_file_b64", write_args); }));
  const std::string read_args = args_text({{"path", target.string()}});
  figure("read_file_b64 command, 20 MiB", timed(runs, [&] { commands.call("read_file_b64", read_args); }));

  std::filesystem::remove_all(root);
  return 0;
}
