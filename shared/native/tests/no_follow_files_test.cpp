/*
 * Exercises file calls that act on an entry itself and do not follow a link standing at its name.
 * The fixture lays out one entry of each kind, and the tests look at them, open them, create
 * beside them and list them, mostly through a folder handle from open_folder_chain. Looking and
 * opening are also tried by full path, and both ways must agree.
 */
#include "native/no_follow_files.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace tolvar {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::write_file;
using FailKind = OpenRegularFailure::Kind;

class NoFollowFilesTest : public ::testing::Test {
 protected:
  // The listing test expects exactly these names plus its own two, so an entry added here has to
  // be added there.
  void SetUp() override {
    write_file(root() / "file.txt", "12345");
    fs::create_directory(root() / "folder");
    fs::create_symlink(root() / "file.txt", root() / "link");
    ASSERT_EQ(::mkfifo((root() / "pipe").c_str(), 0600), 0);
  }
  tolvar::testing::TempDir temp_{"tolvar-no-follow"};
  fs::path root() const { return temp_.path(); }
};

TEST_F(NoFollowFilesTest, FactsNameTheEntryItselfByPathAndInAFolder) {
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  const struct {
    const char* name;
    EntryKind kind;
  } cases[] = {{"file.txt", EntryKind::kFile}, {"folder", EntryKind::kFolder}, {"link", EntryKind::kLink},
               {"pipe", EntryKind::kOther}, {"missing", EntryKind::kMissing}};
  for (const auto& c : cases) {
    auto by_path = path_facts(root() / c.name);
    auto in_folder = entry_facts(*folder, c.name);
    // A missing entry is a successful answer of kind kMissing, not an error, so both results must
    // hold a value for every case.
    ASSERT_TRUE(by_path && in_folder) << c.name;
    EXPECT_EQ(by_path->kind, c.kind) << c.name;
    EXPECT_EQ(in_folder->kind, c.kind) << c.name;
  }
  EXPECT_EQ(path_facts(root() / "file.txt")->size, 5u);
  // A regular file used as a folder gives ENOTDIR, not ENOENT, and so an error instead of
  // kMissing.
  auto under_file = path_facts(root() / "file.txt" / "x");
  ASSERT_FALSE(under_file);  // not absent: something stands in the way
}

TEST_F(NoFollowFilesTest, OpensOnlyARegularFileAndNeverThroughALink) {
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  // `kind` is not looked at where `opens` is true, so its value for file.txt has no meaning.
  const struct {
    const char* name;
    bool opens;
    FailKind kind;
  } cases[] = {{"file.txt", true, FailKind::kSystem},
               {"link", false, FailKind::kLink},
               {"pipe", false, FailKind::kNotRegular},  // refused at once, not waited on
               {"folder", false, FailKind::kNotRegular},
               {"missing", false, FailKind::kSystem}};
  for (const auto& c : cases) {
    for (int in_folder = 0; in_folder < 2; ++in_folder) {
      auto opened = in_folder ? open_regular_in_folder(*folder, c.name) : open_regular_for_reading(root() / c.name);
      ASSERT_EQ(static_cast<bool>(opened), c.opens) << c.name;
      if (!c.opens) {
        EXPECT_EQ(opened.error().kind, c.kind) << c.name;
        continue;
      }
      EXPECT_EQ(opened->size, 5u);
      char buffer[16];
      // The buffer is larger than the file: the first read returns all 5 bytes and the next
      // returns 0 for the end.
      EXPECT_EQ(read_some(opened->file.fd(), buffer, sizeof buffer), 5);  // reads block again
      EXPECT_EQ(read_some(opened->file.fd(), buffer, sizeof buffer), 0);
    }
  }
}

TEST_F(NoFollowFilesTest, CreatesOnlyWhereNothingStandsAndLinksWithoutReplacing) {
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  // The link leads to an existing file, but its own name is what counts as taken; the error is a
  // plain errno value.
  for (const char* taken : {"file.txt", "link"}) {
    auto created = create_in_folder(*folder, taken, 0644);
    ASSERT_FALSE(created) << taken;
    EXPECT_EQ(created.error(), EEXIST);
  }
  EXPECT_EQ(tolvar::testing::read_file(root() / "file.txt"), "12345");

  auto created = create_in_folder(*folder, "new.tmp", 0644);
  ASSERT_TRUE(created);
  EXPECT_EQ(flush_to_disk(created->fd()), 0);
  EXPECT_EQ(created->close(), 0);
  // Linking never replaces: a taken name gives EEXIST, and new.tmp remains for the next attempt
  // under a free name.
  EXPECT_EQ(link_in_folder(*folder, "new.tmp", "file.txt"), EEXIST);
  EXPECT_EQ(link_in_folder(*folder, "new.tmp", "kept.txt"), 0);
  // kept.txt is a second name for the same file, so removing the first leaves it in place.
  EXPECT_EQ(remove_in_folder(*folder, "new.tmp"), 0);
  EXPECT_EQ(remove_in_folder(*folder, "new.tmp"), ENOENT);
  EXPECT_TRUE(fs::exists(root() / "kept.txt"));
}

TEST_F(NoFollowFilesTest, ListsNamesInByteOrderWithoutDotEntries) {
  write_file(root() / "B", "");
  write_file(root() / "a", "");
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  for (int twice = 0; twice < 2; ++twice) {  // the held folder's position is not used up
    auto names = folder_entry_names(*folder);
    ASSERT_TRUE(names);
    // Byte order puts "B" (0x42) before "a" (0x61), unlike an alphabetical order that ignores
    // case.
    EXPECT_EQ(*names, (std::vector<std::string>{"B", "a", "file.txt", "folder", "link", "pipe"}));
  }
}

}  // namespace
}  // namespace tolvar
