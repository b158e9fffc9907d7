// The cross-process lock file: another process's lock holds this one up until it
// ends, a closed second descriptor keeps it, and the file is created but never written.
#include "native/file_lock.h"
#include "native/testing/lock_holder.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace tolvar {
namespace {

using tolvar::testing::LockHolder;
using tolvar::testing::TempDir;

TEST(FileLock, CreatesAnEmptyLockFileAndLeavesItOnRelease) {
  TempDir dir("file-lock");
  const auto path = dir.path() / ".lock";
  {
    auto lock = lock_file_exclusive(path);
    ASSERT_TRUE(lock) << lock.error().text;
    EXPECT_TRUE(lock->held());
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // Free again: taken at once.
  auto again = lock_file_exclusive(path);
  ASSERT_TRUE(again) << again.error().text;
}

TEST(FileLock, OpenFailureNamesTheOpenStep) {
  TempDir dir("file-lock");
  auto lock = lock_file_exclusive(dir.path() / "missing-folder" / ".lock");
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().step, FileLockFailure::Step::kOpen);
  EXPECT_FALSE(lock.error().text.empty());
}

// Another process holds the lock (and, in the second case, opened and closed another
// descriptor of the file after locking): this process waits until it lets go.
class FileLockAcrossProcesses : public ::testing::TestWithParam<bool> {};

TEST_P(FileLockAcrossProcesses, WaitsForTheOtherHolder) {
  TempDir dir("file-lock");
  const auto path = dir.path() / ".lock";
  LockHolder holder(TOLVAR_FILE_LOCK_HOLDER, path, GetParam());
  ASSERT_TRUE(holder.start());
  auto waiting = std::async(std::launch::async, [&] { return lock_file_exclusive(path).ok(); });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
      << "the lock was taken while another process held it";
  holder.release();
  EXPECT_TRUE(waiting.get());
}

INSTANTIATE_TEST_SUITE_P(CloseOfAnotherDescriptor, FileLockAcrossProcesses, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OtherDescriptorClosed" : "Plain"; });

}  // namespace
}  // namespace tolvar
