#include "shell/reply_samples.h"

#include "native/file_write.h"
#include "shell/bridge.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace tolvar::shell {
namespace {

constexpr std::size_t kMostSamplesPerCommand = 4;
constexpr std::size_t kLargestSample = 128 * 1024;
// Each test runs in a process of its own: the file of a command stops growing here.
constexpr std::uintmax_t kFullCommandFile = 512 * 1024;

struct Samples {
  std::mutex mutex;
  std::map<std::string, std::size_t, std::less<>> kept;
};

Samples& samples() {
  static Samples instance;
  return instance;
}

// Claims a sample slot for `command`; false once it has had its share.
bool claim(std::string_view program, std::string_view command) {
  Samples& all = samples();
  std::lock_guard<std::mutex> hold(all.mutex);
  std::string key = std::string(program) + '/' + std::string(command);
  auto [at, inserted] = all.kept.try_emplace(std::move(key), 0);
  if (at->second >= kMostSamplesPerCommand) return false;
  ++at->second;
  return true;
}

const char* sample_folder() {
  static const char* folder = std::getenv("TOLVAR_TEST_REPLY_LOG");
  return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

}  // namespace

bool reply_samples_wanted() { return sample_folder() != nullptr; }

void keep_reply_sample(std::string_view program, std::string_view command, std::string_view envelope) {
  const char* folder = sample_folder();
  if (folder == nullptr) return;
  if (!envelope_is_ok(envelope) || envelope.size() > kLargestSample) return;
  if (!claim(program, command)) return;
  // Command names are the program's own identifiers: no quoting is needed.
  std::string line = R"({"command":")" + std::string(command) + R"(","reply":)" + std::string(envelope) + "}\n";
  // One append per line: lines from several processes never interleave. A sample
  // that cannot be written is simply not kept.
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(folder) / std::string(program);
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / (std::string(command) + ".jsonl");
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size >= kFullCommandFile) return;
  (void)append_to_file(file, line);
}

}  // namespace tolvar::shell
