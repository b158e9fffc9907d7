/*
 * Exercises opening a chain of folders below a base, replacing files inside the opened folder, and
 * sweeping old temporary files out of it. Each test works in its own TempDir: it lays out entries
 * by path, opens a folder handle with open_folder_chain, passes that handle with a bare entry name
 * to the call under test, and checks the outcome by path again. FolderReplace carries the
 * temporary-name pattern and the failure sentences, so a test changes just the parts it is about.
 */
#include "native/folder_write.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <utime.h>

namespace tolvar {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::write_file;
using Kind = FolderOpenFailure::Kind;

FolderReplace replace_with_prefix(std::string prefix) {
  FolderReplace how;
  how.names.prefix = std::move(prefix);
  return how;
}

// Sets access and modification time to now minus `by`, in whole seconds; a negative `by` gives a
// time in the future. A failed ASSERT here returns from this helper alone, and the calling test
// runs on.
void age(const fs::path& path, std::chrono::seconds by) {
  const auto when = std::chrono::system_clock::now() - by;
  const time_t seconds = std::chrono::system_clock::to_time_t(when);
  struct utimbuf times {seconds, seconds};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

class FolderWriteTest : public ::testing::Test {
 protected:
  tolvar::testing::TempDir temp_{"tolvar-folder"};
  fs::path root() const { return temp_.path(); }
};

TEST_F(FolderWriteTest, OpensAndCreatesTheChainBelowTheBase) {
  auto folder = open_folder_chain(root(), {"a", "b"}, true);
  ASSERT_TRUE(folder) << folder.error().text;
  ASSERT_TRUE(replace_in_folder(*folder, "f.txt", "data", replace_with_prefix(".t-"), root()));
  EXPECT_EQ(read_file(root() / "a" / "b" / "f.txt"), "data");

  // "a" exists from the first call, so "c" is the one missing step; without `create` it must be
  // reported and not made.
  auto missing = open_folder_chain(root(), {"a", "c"}, false);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Kind::kMissing);
  EXPECT_FALSE(fs::exists(root() / "a" / "c"));
}

TEST_F(FolderWriteTest, RefusesALinkOrAFileOnTheWayDown) {
  fs::create_directories(root() / "elsewhere");
  fs::create_directories(root() / "a");
  fs::create_directory_symlink(root() / "elsewhere", root() / "a" / "linked");
  write_file(root() / "a" / "file", "x");
  // For {"a", "linked", "deeper"} the walk has to stop at the link, before it can find that
  // "deeper" does not exist, so the kind is kLink and not kMissing.
  const struct { std::vector<std::string> below; Kind kind; } cases[] = {
      {{"a", "linked"}, Kind::kLink},
      {{"a", "linked", "deeper"}, Kind::kLink},
      {{"a", "file"}, Kind::kNotFolder},
  };
  for (const auto& c : cases) {
    for (bool create : {false, true}) {
      auto opened = open_folder_chain(root(), c.below, create);
      ASSERT_FALSE(opened);
      EXPECT_EQ(opened.error().kind, c.kind);
    }
  }
  // Had the walk followed the link with `create` set, "deeper" would now stand in here.
  EXPECT_TRUE(fs::is_empty(root() / "elsewhere"));
}

TEST_F(FolderWriteTest, TheBaseItselfMayLieUnderALink) {
  fs::create_directories(root() / "real" / "inner");
  fs::create_directory_symlink(root() / "real", root() / "alias");
  // Links are refused for the steps below the base, as the test before shows; the base path itself
  // is resolved as usual.
  auto folder = open_folder_chain(root() / "alias", {"inner"}, false);
  ASSERT_TRUE(folder) << folder.error().text;
}

TEST_F(FolderWriteTest, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
  write_file(root() / "outside.txt", "keep");
  fs::create_symlink(root() / "outside.txt", root() / "target.txt");
  // An empty chain opens the base itself.
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  EXPECT_EQ(entry_kind(*folder, "target.txt").value(), EntryKind::kLink);
  EXPECT_FALSE(read_in_folder(*folder, "target.txt"));  // not followed
  ASSERT_TRUE(replace_in_folder(*folder, "target.txt", "new", replace_with_prefix(".t-"), root()));
  EXPECT_EQ(read_file(root() / "outside.txt"), "keep");
  // is_symlink looks at the entry itself, so this shows that the link was replaced by a plain file
  // and not merely that its target reads differently.
  EXPECT_FALSE(fs::is_symlink(root() / "target.txt"));
  EXPECT_EQ(read_file(root() / "target.txt"), "new");
}

TEST_F(FolderWriteTest, TemporaryNamesFollowThePatternAndCollisionsEndInTheSentence) {
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  // A one-letter alphabet of length one: the only name is taken, so every attempt collides.
  FolderReplace how = replace_with_prefix(".tmp-");
  how.names.alphabet = "x";
  how.names.random_length = 1;
  how.names.max_attempts = 10;
  how.texts.too_many_temp = "Could not create temporary file: too many temporary files exist in {folder}";
  write_file(root() / ".tmp-x", "taken");
  // "/shown" differs from the real folder on purpose: the work goes through the handle, and this
  // argument supplies the text for {folder}.
  auto refused = replace_in_folder(*folder, "f", "data", how, "/shown");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Could not create temporary file: too many temporary files exist in /shown");
  EXPECT_FALSE(fs::exists(root() / "f"));
  // The name was taken by a file this call did not create, so giving up must neither overwrite nor
  // remove it.
  EXPECT_EQ(read_file(root() / ".tmp-x"), "taken");
}

TEST_F(FolderWriteTest, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
  // A file cannot be renamed over a folder, so the replacement fails at its last step, when the
  // temporary file has already been written.
  fs::create_directories(root() / "target-is-a-folder" / "child");
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  FolderReplace how = replace_with_prefix(".t-");
  how.texts.cannot_replace = "Could not atomically replace file: {error}";
  auto refused = replace_in_folder(*folder, "target-is-a-folder", "data", how, root());
  ASSERT_FALSE(refused);
  // rfind with position 0 tests for a prefix, which leaves the system's wording of {error} open.
  EXPECT_EQ(refused.error().rfind("Could not atomically replace file: ", 0), 0u) << refused.error();
  // The target folder is the single entry; a leftover ".t-" file would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(root()), fs::directory_iterator()), 1);
}

TEST_F(FolderWriteTest, KeepsACopyOfTheOldContentOnlyWhenItIsWorthKeeping) {
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  // front() needs a non-empty text, which every old content in this test is. The last field wraps
  // the error of a failed copy.
  const KeptCopy kept{"f.json.bak", [](std::string_view old) { return old.front() == '{'; }, "Kept: {error}"};
  const FolderReplace how = replace_with_prefix(".t-");
  // The order matters, as the second case relies on the copy left by the first: "{good}" starts
  // with a brace and is copied, then "damaged" is not, so the copy still reads "{good}" although
  // f.json is replaced both times.
  const struct { const char* old_content; const char* copy_after; } cases[] = {
      {"{good}", "{good}"},
      {"damaged", "{good}"},  // a damaged old file leaves the earlier copy
  };
  for (const auto& c : cases) {
    write_file(root() / "f.json", c.old_content);
    ASSERT_TRUE(replace_keeping_copy(*folder, "f.json", "{new}", how, root(), kept));
    EXPECT_EQ(read_file(root() / "f.json"), "{new}");
    EXPECT_EQ(read_file(root() / "f.json.bak"), c.copy_after);
  }
  // A copy that cannot be written stops the replacement.
  fs::remove(root() / "f.json.bak");
  // A non-empty folder at the copy's name makes the copy fail. The old content is "{new}" from the
  // last round, which passes the predicate, so a copy is really attempted.
  fs::create_directories(root() / "f.json.bak" / "child");
  auto failed = replace_keeping_copy(*folder, "f.json", "{newer}", how, root(), kept);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().rfind("Kept: Cannot replace file: ", 0), 0u) << failed.error();
  EXPECT_EQ(read_file(root() / "f.json"), "{new}");
}

TEST_F(FolderWriteTest, SweepRemovesOnlyOldFilesWithThePrefix) {
  // The limit is inclusive: with one hour given, 60 minutes is removed and 59 is kept. The minute
  // between them leaves room for a slow run, since the sweep reads the clock later than age()
  // does.
  const struct { const char* name; std::chrono::seconds age; bool kept; } cases[] = {
      {".tmp-old60", std::chrono::minutes(60), false},
      {".tmp-old61", std::chrono::minutes(61), false},
      {".tmp-new59", std::chrono::minutes(59), true},
      {".tmp-fresh", std::chrono::seconds(0), true},
      {".tmp-future", -std::chrono::hours(2), true},
      {"other-old", std::chrono::hours(5), true},
  };
  for (const auto& c : cases) {
    write_file(root() / c.name, "x");
    age(root() / c.name, c.age);
  }
  // Old enough and with the right prefix, so being a folder is all that keeps it.
  fs::create_directory(root() / ".tmp-folder");
  age(root() / ".tmp-folder", std::chrono::hours(5));
  auto folder = open_folder_chain(root(), {}, false);
  ASSERT_TRUE(folder);
  sweep_stale_files(*folder, ".tmp-", std::chrono::hours(1), std::chrono::system_clock::now());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(root() / c.name), c.kept) << c.name;
  EXPECT_TRUE(fs::exists(root() / ".tmp-folder"));
}

}  // namespace
}  // namespace tolvar
