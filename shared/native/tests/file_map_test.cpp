// Mapped whole-file reads on real files: the same bytes and the same refusals as the
// buffered read, a pipe read to its end, and a mapping that outlives a replacement of
// the file by rename (the way the programs save) still shows the file it opened.
#include "native/file_map.h"

#include "native/file_read.h"
#include "native/file_write.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

TEST(MapFileIfPresent, SameBytesAndRefusalsAsTheBufferedRead) {
  TempDir dir;
  auto missing = map_file_if_present(dir.path() / "missing.json");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  // Three bytes past 5 MiB, so the last page is only partly filled; the zero byte at 4 MiB and the
  // 0xFF at the very end show up a read that stops at a NUL or loses the tail.
  std::string large(5 * 1024 * 1024 + 3, 'y');
  large[4 * 1024 * 1024] = '\0';
  large.back() = '\xFF';
  // An empty file must still come back as a value, unlike a missing one, though mmap refuses a
  // length of zero. The 7 is passed because it counts the mark's three bytes, the braces, CR and
  // LF.
  for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF{}\r\n", 7), std::string(4096, 'z'), large}) {
    write_file(dir.path() / "file.bin", bytes);
    auto mapped = map_file_if_present(dir.path() / "file.bin");
    ASSERT_TRUE(mapped.ok()) << mapped.error();
    ASSERT_TRUE(mapped->has_value());
    EXPECT_EQ((*mapped)->size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
    EXPECT_TRUE((*mapped)->view() == bytes);
    MappedFile moved = std::move(**mapped);
    EXPECT_TRUE(moved.view() == bytes);
  }

  fs::create_directory(dir.path() / "folder.json");
  auto folder = map_file_if_present(dir.path() / "folder.json");
  auto read = read_file_bytes_if_present(dir.path() / "folder.json");
  ASSERT_FALSE(folder.ok());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(folder.error(), read.error());

  write_file(dir.path() / "locked.json", "{}");
  fs::permissions(dir.path() / "locked.json", fs::perms::none);
  // Root reads a file whatever its permission bits, so the refusal can only be seen as another
  // user.
  if (::geteuid() != 0) {
    auto locked = map_file_if_present(dir.path() / "locked.json");
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error(), "Permission denied");
  }
}

TEST(MapFileIfPresent, KeepsTheOpenedFileWhenANewOneIsRenamedOverIt) {
  TempDir dir;
  const fs::path path = dir.path() / "register.json";
  const std::string before(3 * 1024 * 1024, 'a');
  write_file(path, before);
  auto mapped = map_file_if_present(path);
  ASSERT_TRUE(mapped.ok() && mapped->has_value());
  ASSERT_TRUE(write_bytes_atomically(path, std::string(10, 'b')).ok());
  // The rename gives the name to a new file, while the mapping still holds the old one's 3 MiB.
  EXPECT_TRUE((*mapped)->view() == before);
  auto again = map_file_if_present(path);
  ASSERT_TRUE(again.ok() && again->has_value());
  EXPECT_EQ((*again)->view(), std::string(10, 'b'));
}

TEST(MapFileIfPresent, ReadsAPipeToItsEnd) {
  TempDir dir;
  const fs::path path = dir.path() / "pipe.json";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string bytes(200 * 1024, 'p');
  // Opening a pipe blocks until its other end is opened too, so the writer needs its own thread.
  std::thread writer([&] { write_file(path, bytes); });
  auto mapped = map_file_if_present(path);
  // Joined before the first ASSERT, which returns on failure: destroying a joinable thread would
  // end the whole program.
  writer.join();
  ASSERT_TRUE(mapped.ok()) << mapped.error();
  ASSERT_TRUE(mapped->has_value());
  EXPECT_TRUE((*mapped)->view() == bytes);
}

}  // namespace
}  // namespace tolvar
