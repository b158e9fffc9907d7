/*
 * Runs the project write on real files below the fixture's root and looks at what is left on disk.
 * A path first goes through writable_project_path, whose result then steers write_with_backup:
 * creating folders, sweeping stale temporary files, keeping valid old content as a backup and
 * replacing the target. Most tests take both steps through the fixture's write(). Where a refusal
 * must leave the disk alone, the tests compare a snapshot of the whole tree from before the call
 * with one from after it.
 */
#include "store/guarded_write.h"

#include "store/store_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <utime.h>

namespace scrubber {
namespace {
namespace fs = std::filesystem;
using scrubber::testing::snapshot;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

class GuardedWriteTest : public ::testing::Test, protected scrubber::testing::ProjectFolder {
 protected:
  // The write command's path: the guard, then the guarded write with a backup
  // exactly in the private folder.
  tolvar::Status write(const fs::path& path, std::string_view bytes, bool overwrite = true) {
    // An empty result means the path is not below a guarded folder. The write then ends here with
    // kOutsideProject, and write_with_backup is never reached. Otherwise the same result supplies
    // both the split path and, through is_private, the choice of keeping a backup.
    const auto where = writable_project_path(path);
    if (!where) return tolvar::fail(std::string(kOutsideProject));
    return write_with_backup(path, *where, bytes, overwrite, where->is_private);
  }
};

TEST_F(GuardedWriteTest, CreatesMissingFoldersAndWritesTheBytes) {
  const fs::path target = output() / "xlsx" / "a.xlsx";
  ASSERT_TRUE(write(target, "PK\x03\x04 data"));
  EXPECT_EQ(read_file(target), "PK\x03\x04 data");
  // Nothing was there to keep, and the output folder gets no backups in any case.
  EXPECT_FALSE(fs::exists(backup_path_for(target)));
}

TEST_F(GuardedWriteTest, WithoutOverwriteAnExistingFileIsRefusedAndNothingChanges) {
  const fs::path target = priv() / "project.json";
  write_file(target, "{}");
  write_file(priv() / ".tolvar-tmp-OLD123", "stale");
  // One second after the epoch for both access and modification time, so the temporary file is far
  // older than the hour after which a sweep removes it. If the refusal came after the sweep, the
  // file would be gone and the snapshots would differ.
  struct utimbuf old_times {1, 1};
  ::utime((priv() / ".tolvar-tmp-OLD123").c_str(), &old_times);
  const auto before = snapshot(root());
  auto refused = write(target, "{\"a\":1}", false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "File already exists: " + target.string());
  EXPECT_EQ(snapshot(root()), before);  // no sweep either
}

TEST_F(GuardedWriteTest, BacksUpOnlyValidOldContentInThePrivateFolder) {
  // What counts as valid depends on the name: .json needs exactly one JSON value without a
  // repeated key, .txt at least one byte, .xlsx the four bytes PK 03 04 at its start. Old content
  // that fails this is still overwritten, but it must not push out the earlier backup, which may
  // be the last good copy.
  const struct {
    const char* name;
    const char* old_content;
    bool in_private;
    bool backed_up;
    const char* why;
  } cases[] = {
      {"vault.enc.json", "{\"v\":1}", true, true, "valid JSON"},
      {"vault2.enc.json", "{\"v\":", true, false, "damaged JSON keeps the old backup"},
      {"vault3.enc.json", " [1] \n", true, true, "white space around one value"},
      {"vault4.enc.json", "{\"a\":1,\"a\":2}", true, false, "a key twice is damage"},
      {"notes.txt", "", true, false, "an empty text file"},
      {"notes2.txt", "x", true, true, "one byte"},
      {"book.xlsx", "PK\x03", true, false, "three bytes of a workbook"},
      {"book2.xlsx", "PK\x05\x06....", true, false, "not a local header"},
      {"book3.xlsx", "PK\x03\x04", true, true, "a zip local header"},
      {"out.json", "{\"v\":1}", false, false, "the output folder never gets a backup"},
  };
  for (const auto& c : cases) {
    const fs::path folder = c.in_private ? priv() : output();
    const fs::path target = folder / c.name;
    write_file(target, c.old_content);
    // A marker that tells the two outcomes apart: it survives when the old content was not worth
    // keeping and is replaced by that content when it was.
    write_file(backup_path_for(target), "previous backup");
    // In the output folder the marker is taken away again, so a backup found after the write could
    // only have been made by the write itself.
    if (!c.in_private) fs::remove(backup_path_for(target));
    ASSERT_TRUE(write(target, "{\"new\":true}")) << c.why;
    EXPECT_EQ(read_file(target), "{\"new\":true}") << c.why;
    if (!c.in_private) {
      EXPECT_FALSE(fs::exists(backup_path_for(target))) << c.why;
    } else {
      EXPECT_EQ(read_file(backup_path_for(target)), c.backed_up ? c.old_content : "previous backup") << c.why;
    }
  }
}

TEST_F(GuardedWriteTest, StaleTemporaryFilesGoAfterAnHourNotBefore) {
  fs::create_directories(output());
  // Taken once and used both for the files' ages and as the clock of the write. The time the test
  // itself needs therefore does not count, and the 60-minute file sits at the limit: 59 minutes is
  // kept, 60 is removed.
  const auto now = std::chrono::system_clock::now();
  // A negative age gives a time half an hour ahead, as after a clock change, and such a file
  // stays. The last row is ten hours old but lacks the .tolvar-tmp- prefix, so age alone must not
  // remove a file.
  const struct { const char* name; std::chrono::minutes age; bool kept; } cases[] = {
      {".tolvar-tmp-min059", std::chrono::minutes(59), true},
      {".tolvar-tmp-min060", std::chrono::minutes(60), false},
      {".tolvar-tmp-future", std::chrono::minutes(-30), true},
      {"other-file", std::chrono::minutes(600), true},
  };
  for (const auto& c : cases) {
    write_file(output() / c.name, "x");
    const time_t when = std::chrono::system_clock::to_time_t(now - c.age);
    struct utimbuf times {when, when};
    ASSERT_EQ(::utime((output() / c.name).c_str(), &times), 0);
  }
  const fs::path target = output() / "a.csv";
  const auto where = writable_project_path(target);
  // Called directly because the fixture's write() has no parameter for the clock.
  ASSERT_TRUE(write_with_backup(target, *where, "a,b", true, false, now));
  for (const auto& c : cases) EXPECT_EQ(fs::exists(output() / c.name), c.kept) << c.name;
}

TEST_F(GuardedWriteTest, LeavesNoTemporaryFileBehind) {
  // The first write creates the file; the second replaces it and also makes a backup, since the
  // old {} is valid JSON. Both ways have to clear up their temporary files.
  ASSERT_TRUE(write(priv() / "project.json", "{}"));
  ASSERT_TRUE(write(priv() / "project.json", "{\"b\":1}"));
  for (const auto& entry : fs::directory_iterator(priv())) {
    // rfind with position 0 can match only at the start of the name, so a result of 0 means the
    // name begins with the prefix.
    EXPECT_NE(entry.path().filename().string().rfind(".tolvar-tmp-", 0), 0u) << entry.path();
  }
}

TEST_F(GuardedWriteTest, RefusesLinksAtOrBelowTheGuardedFolderAndChangesNothing) {
  const fs::path elsewhere = root() / "elsewhere";
  fs::create_directories(elsewhere);
  write_file(elsewhere / "victim.json", "{\"keep\":true}");
  fs::create_directories(output() / "xlsx");
  // The guarded folder itself a link, a folder below it a link, and the file a link.
  fs::create_directories(root() / "p2");
  fs::create_directory_symlink(elsewhere, root() / "p2" / "sanitized-output");
  fs::create_directory_symlink(elsewhere, output() / "linked");
  fs::create_symlink(elsewhere / "victim.json", output() / "xlsx" / "victim.json");
  // The rows with new/file.csv and deeper/x.csv name folders that do not exist yet. Creating
  // missing folders before looking for links would make them inside elsewhere, and the snapshot
  // would show it.
  const fs::path cases[] = {
      root() / "p2" / "sanitized-output" / "victim.json",
      root() / "p2" / "sanitized-output" / "new" / "file.csv",
      output() / "linked" / "victim.json",
      output() / "linked" / "deeper" / "x.csv",
      output() / "xlsx" / "victim.json",
  };
  const auto before = snapshot(root());
  for (const fs::path& path : cases) {
    // With overwrite off, victim.json does exist behind its link, yet the answer must be
    // kOutsideProject and not "File already exists". The refusal of links therefore has to come
    // before the check for an existing file.
    for (bool overwrite : {true, false}) {
      auto refused = write(path, "{\"written\":true}", overwrite);
      ASSERT_FALSE(refused) << path;
      EXPECT_EQ(refused.error(), kOutsideProject) << path;
    }
  }
  EXPECT_EQ(snapshot(root()), before);
}

TEST_F(GuardedWriteTest, TheProjectRootMayLieUnderALink) {
  fs::create_directories(root() / "real");
  fs::create_directory_symlink(root() / "real", root() / "alias");
  // Only the guarded folder and what lies below it must be free of links. Here the link is alias,
  // above sanitized-output, so it is followed and the bytes arrive under real.
  ASSERT_TRUE(write(root() / "alias" / "sanitized-output" / "a.csv", "x"));
  EXPECT_EQ(read_file(root() / "real" / "sanitized-output" / "a.csv"), "x");
}

TEST_F(GuardedWriteTest, AFileNamedLikeTheGuardedFolderIsNotWritable) {
  const auto before = snapshot(root());
  // A guarded name as the last part of the path is the file to be written, not a folder around it,
  // so it opens nothing.
  EXPECT_FALSE(writable_project_path(root() / "sanitized-output"));
  EXPECT_FALSE(writable_project_path(root() / "any" / ".tolvar-sanitizer"));
  EXPECT_EQ(snapshot(root()), before);
}

TEST_F(GuardedWriteTest, AFailedBackupStopsTheWrite) {
  const fs::path target = priv() / "vault.enc.json";
  // The old content has to be valid JSON: damaged content would not be backed up, the blocked
  // backup path would never be touched, and the write would succeed.
  write_file(target, "{\"old\":1}");
  // A folder where the backup goes: the rename over it fails.
  fs::create_directories(backup_path_for(target) / "child");
  auto failed = write(target, "{\"new\":1}");
  ASSERT_FALSE(failed);
  // Only the start of the message is compared, which leaves the system's own reason at its end
  // open.
  EXPECT_EQ(failed.error().rfind("Could not preserve last valid backup: Could not atomically replace file: ", 0), 0u)
      << failed.error();
  // The backup is made before the target is replaced, so a failure there leaves the old file as
  // the active one.
  EXPECT_EQ(read_file(target), "{\"old\":1}");
}

TEST_F(GuardedWriteTest, AFolderThatCannotBeCreatedIsReported) {
  // A plain file stands where the output folder belongs, so the folder x cannot be created below
  // it, and the system's reason is passed on in the error.
  write_file(output(), "a file where the folder should be");
  auto failed = write(output() / "x" / "a.csv", "x");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Could not create folder: Not a directory");
}

}  // namespace
}  // namespace scrubber
