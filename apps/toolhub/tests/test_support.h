#pragma once
// Stand-in executables for toolhub's native tests, beside the shared temporary
// folders and file reads.

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace toolhub_test {

namespace fs = std::filesystem;

using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

// The message of a program that is not where the table says.
inline std::string not_found(const std::string& label, const fs::path& path) {
  return "Could not find " + label + " at '" + path.string() + "'. Reinstall or rebuild the complete Tolvar Tools suite.";
}

inline void make_executable(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

// A small executable that only exists (never started by the lookup tests).
inline fs::path put_executable(const fs::path& folder, const std::string& name) {
  fs::path path = folder / name;
  write_file(path, "#!/bin/sh\nexit 0\n");
  make_executable(path);
  return path;
}

// A stand-in program: when started it writes, to $TOOLHUB_STANDIN_LOG/<name>.<pid>,
// that it ran, its working folder, where its standard input, output and error go,
// its parent process id and its argument count.
inline fs::path put_standin(const fs::path& folder, const std::string& name) {
  fs::path path = folder / name;
  write_file(path,
             "#!/bin/sh\n"
             "log=\"$TOOLHUB_STANDIN_LOG/" + name + ".$$\"\n"
             "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
             "{ echo ran; pwd; echo \"$in\"; echo \"$out\"; echo \"$err\";\n"
             "  awk '{print $4}' /proc/$$/stat; echo \"$#\"; } > \"$log.tmp\"\n"
             "mv \"$log.tmp\" \"$log\"\n");
  make_executable(path);
  return path;
}

// The logs the stand-ins wrote, waiting up to five seconds for `count` of them.
inline std::vector<fs::path> wait_for_logs(const fs::path& log_dir, std::size_t count) {
  std::vector<fs::path> logs;
  for (int i = 0; i < 500; ++i) {
    logs.clear();
    for (const auto& entry : fs::directory_iterator(log_dir)) {
      if (entry.path().extension() != ".tmp") logs.push_back(entry.path());
    }
    if (logs.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return logs;
}

}  // namespace toolhub_test
