// The export write (write_file_creating_dirs) and the page-named write of the save
// targets: each replaces the file in one step, so a failure (a full disk) leaves the
// user's old file byte for byte and no temporary file behind, while every ordinary
// write gives exactly the bytes asked for, as the direct write did.
#include "native/file_write.h"
#include "native/save_targets.h"
#include "native/testing/files.h"
#include "native/testing/small_disk.h"
#include "native/testing/temp_dir.h"
#include "native/testing/xorshift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tolvar {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const SaveRefusals kRefusals{"not absolute", "parent segments", "no parent", "folder missing", "outside",
                             "not regular", "Cannot write file: {error}"};

// Both writes that put a file where the user (or the page) asked.
const std::vector<std::pair<const char*, std::function<Status(const fs::path&, std::string_view)>>> kWriters = {
    {"export", [](const fs::path& p, std::string_view b) { return write_file_creating_dirs(p, b); }},
    {"within", [](const fs::path& p, std::string_view b) { return write_file_within(p, b, {p.parent_path()}, kRefusals); }},
};

TEST(ExportWrite, AFullDiskKeepsTheOldFileByteForByte) {
  auto disk = tolvar::testing::SmallDisk::mount(256);
  if (!disk) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const fs::path target = disk->path() / "Vatdesk reconciliation.xlsx";
  std::string old(100 * 1024, '\0');
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7);
  for (const auto& [name, write] : kWriters) {
    write_file(target, old);
    const Status full = write(target, std::string(200 * 1024, 'n'));
    ASSERT_FALSE(full.ok()) << name;
    EXPECT_EQ(full.error(), "Cannot write file: No space left on device") << name;
    EXPECT_EQ(read_file(target), old) << name;
    EXPECT_EQ(names_in(disk->path()), std::vector<std::string>{"Vatdesk reconciliation.xlsx"}) << name;
  }
}

// Ordinary exports, new and over an earlier one: the file holds exactly the bytes,
// keeps the permissions it had, and nothing else is left in the folder.
TEST(ExportWrite, OrdinaryWritesGiveTheBytesAndLeaveNothingElse) {
  tolvar::testing::TempDir dir("tolvar-export");
  tolvar::testing::XorShift random(0xD1B54A32D192ED03ULL);
  const auto next = [&random] { return random.next(); };
  for (const auto& [name, write] : kWriters) {
    const fs::path target = dir.path() / (std::string(name) + " report.csv");
    for (int round = 0; round < 60; ++round) {
      std::string bytes(next() % 5000, '\0');
      for (char& c : bytes) c = static_cast<char>(next());
      if (round == 20) ::chmod(target.c_str(), 0640);
      struct stat before {};
      const bool existed = ::stat(target.c_str(), &before) == 0;
      ASSERT_TRUE(write(target, bytes).ok()) << name << " " << round;
      EXPECT_EQ(read_file(target), bytes) << name << " " << round;
      struct stat after {};
      ASSERT_EQ(::stat(target.c_str(), &after), 0);
      if (existed) {
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << name << " " << round;
      }
    }
    fs::remove(target);
    EXPECT_TRUE(fs::is_empty(dir.path())) << name;
  }
}

// An export cut off by a crash leaves its hidden temporary file; the next export into
// that folder removes it once it is old enough to be no export in progress.
TEST(ExportWrite, AnOldTemporaryFileOfACutOffExportIsSwept) {
  testing::TempDir dir;
  const fs::path old_temp = dir.path() / (std::string(kExportTempPrefix) + "Ab3xZ9");
  const fs::path fresh_temp = dir.path() / (std::string(kExportTempPrefix) + "Qw7Er1");
  write_file(old_temp, "half an export");
  write_file(fresh_temp, "an export in progress");
  const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(old_temp, two_hours_ago);
  ASSERT_TRUE(write_file_creating_dirs(dir.path() / "report.xlsx", "bytes").ok());
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{fresh_temp.filename().string(), "report.xlsx"}));
}

TEST(ExportWrite, ALinkIsWrittenThroughAndADeviceWhereItStands) {
  tolvar::testing::TempDir dir("tolvar-export");
  write_file(dir.path() / "real.csv", "old");
  fs::create_symlink(dir.path() / "real.csv", dir.path() / "link.csv");
  ASSERT_TRUE(write_file_creating_dirs(dir.path() / "link.csv", "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
  EXPECT_EQ(read_file(dir.path() / "real.csv"), "new");
  EXPECT_TRUE(write_file_creating_dirs("/dev/null", "into nothing").ok());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace tolvar
