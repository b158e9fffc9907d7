// Whole-file reads on real files: missing is none, other failures are the system's
// message, and every byte comes back.
#include "native/file_read.h"

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

TEST(ReadFileIfPresent, MissingEmptyBinaryLargeAndUnreadable) {
  TempDir dir;
  auto missing = read_file_if_present(dir.path() / "missing.json");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  std::string large(3 * 65536 + 17, 'x');
  large[100] = '\0';
  large.back() = '\xFF';
  for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF{}\r\n", 7), large}) {
    write_file(dir.path() / "file.bin", bytes);
    auto read = read_file_if_present(dir.path() / "file.bin");
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, bytes);
  }

  fs::create_directory(dir.path() / "folder.json");
  auto folder = read_file_if_present(dir.path() / "folder.json");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "Is a directory");
}

// The uncleared buffer gives the same bytes, also for a file larger than the size at
// which it takes 2 MiB pages.
TEST(ReadFileBytesIfPresent, SameBytesAsTheStringRead) {
  TempDir dir;
  auto missing = read_file_bytes_if_present(dir.path() / "missing.json");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  std::string large(5 * 1024 * 1024 + 3, 'y');
  large[4 * 1024 * 1024] = '\0';
  for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF{}\r\n", 7), std::string(4096, 'z'), large}) {
    write_file(dir.path() / "file.bin", bytes);
    auto read = read_file_bytes_if_present(dir.path() / "file.bin");
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((*read)->size(), bytes.size());
    EXPECT_TRUE((*read)->view() == bytes);
  }

  fs::create_directory(dir.path() / "folder.json");
  auto folder = read_file_bytes_if_present(dir.path() / "folder.json");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "Is a directory");
}

}  // namespace
}  // namespace tolvar
