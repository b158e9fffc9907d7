/*
 * Exercises the two ways back from a damaged state file, on real files in the private folder.
 * read_text_file_recoverable turns to the backup only when the active file is missing or unusable;
 * restore_text_file_from_backup goes to the backup at once. Either one puts the backup's content
 * in the active file's place, leaves the backup where it is and keeps an existing active file
 * under .corrupt. When neither copy will do, or the path is refused, the error says so and
 * snapshots show that the disk is unchanged.
 */
#include "store/recovery.h"

#include "store/project_guard.h"
#include "store/store_fixture.h"

#include <gtest/gtest.h>

namespace scrubber {
namespace {
namespace fs = std::filesystem;
using scrubber::testing::snapshot;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

class RecoveryTest : public ::testing::Test, protected scrubber::testing::ProjectFolder {
 protected:
  fs::path project() const { return priv() / "project.json"; }
  fs::path bak() const { return backup_path_for(project()); }
  // Written out in full and not derived, so the tests also hold the naming rule: .corrupt follows
  // the whole file name, as .bak does.
  fs::path corrupt() const { return priv() / "project.json.corrupt"; }
};

TEST_F(RecoveryTest, AValidFileIsReadAsItIsAndNothingIsWritten) {
  write_file(project(), "{\"projectId\":\"p\"}");
  // This backup is valid too but has other content, so the check on contents shows that a good
  // active file wins over it.
  write_file(bak(), "{\"older\":true}");
  const auto before = snapshot(root());
  auto read = read_text_file_recoverable(project());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->contents, "{\"projectId\":\"p\"}");
  EXPECT_FALSE(read->recovered_from_backup);
  EXPECT_EQ(read->notice, std::nullopt);
  EXPECT_EQ(snapshot(root()), before);
  // The form the page receives: the file's text travels as an escaped string and not as nested
  // JSON, and a missing notice is sent as null instead of being left out.
  EXPECT_EQ(recoverable_text_json(*read).dump(),
            R"({"contents":"{\"projectId\":\"p\"}","recoveredFromBackup":false,"notice":null})");
}

TEST_F(RecoveryTest, ADamagedOrMissingFileComesBackFromAValidBackup) {
  // An empty active means no file is written at all. Only the rows that had a file can leave a
  // .corrupt copy, and that copy must hold the damaged bytes unchanged, even those that are not
  // valid UTF-8.
  const struct { const char* why; std::optional<std::string> active; bool keeps_corrupt; } cases[] = {
      {"missing", std::nullopt, false},
      {"not JSON", std::string("{\"projectId\":"), true},
      {"invalid UTF-8", std::string("{\"a\":\"\xff\"}"), true},
  };
  for (const auto& c : cases) {
    // Starts each row afresh. A .corrupt copy left by one row would otherwise satisfy or break the
    // check on the next.
    fs::remove_all(priv());
    if (c.active) write_file(project(), *c.active);
    write_file(bak(), "{\"good\":1}");
    auto read = read_text_file_recoverable(project());
    ASSERT_TRUE(read) << c.why << ": " << read.error();
    EXPECT_EQ(read->contents, "{\"good\":1}") << c.why;
    EXPECT_TRUE(read->recovered_from_backup);
    EXPECT_EQ(read->notice,
              "Recovered project.json from its last valid backup after the active file was missing or corrupt.");
    EXPECT_EQ(read_file(project()), "{\"good\":1}") << c.why;
    // Recovery copies the backup and does not move it, so a second failure can still be recovered
    // from.
    EXPECT_EQ(read_file(bak()), "{\"good\":1}") << c.why;
    EXPECT_EQ(fs::exists(corrupt()), c.keeps_corrupt) << c.why;
    if (c.keeps_corrupt) {
      EXPECT_EQ(read_file(corrupt()), *c.active) << c.why;
    }
  }
}

TEST_F(RecoveryTest, FailuresNameBothFilesAndWriteNothing) {
  // The wording separates a file that could not be read from one that was read but is not JSON.
  // Invalid UTF-8 belongs to the first kind, so its row says "could not be read" and not "is
  // corrupt". The sentence about both files being corrupt appears only when both were read and
  // neither holds JSON.
  const struct {
    std::optional<std::string> active, backup;
    std::string error;
  } cases[] = {
      {std::nullopt, std::nullopt,
       "Could not open project state because the active file could not be read: No such file or directory, and no "
       "valid backup is available (No such file or directory)."},
      {std::string("nope"), std::nullopt,
       "Could not open project state because the active file is corrupt, and no valid backup is available (No such "
       "file or directory)."},
      {std::string("{\"a\":\"\xff\"}"), std::nullopt,
       "Could not open project state because the active file could not be read: stream did not contain valid "
       "UTF-8, and no valid backup is available (No such file or directory)."},
      {std::string("nope"), std::string("also nope"),
       "Could not open project state because both the active file and its backup are corrupt. The files were "
       "preserved for manual recovery."},
      {std::nullopt, std::string("{\"a\":\"\xff\"}"),
       "Could not open project state because the active file could not be read: No such file or directory, and no "
       "valid backup is available (stream did not contain valid UTF-8)."},
  };
  for (const auto& c : cases) {
    fs::remove_all(priv());
    // Made by hand because the first row writes no file: there the folder exists and is empty,
    // while the next test covers the folder itself being absent.
    fs::create_directories(priv());
    if (c.active) write_file(project(), *c.active);
    if (c.backup) write_file(bak(), *c.backup);
    const auto before = snapshot(root());
    auto read = read_text_file_recoverable(project());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.error);
    EXPECT_EQ(snapshot(root()), before);
  }
}

TEST_F(RecoveryTest, AMissingPrivateFolderReadsAsMissingFiles) {
  auto read = read_text_file_recoverable(project());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(),
            "Could not open project state because the active file could not be read: No such file or directory, and "
            "no valid backup is available (No such file or directory).");
}

// Restoring does not ask whether the active file parses. It serves the case where the content was
// found wrong by other means, as the notice says, so perfectly valid JSON also ends up under
// .corrupt.
TEST_F(RecoveryTest, RestoreReplacesEvenAValidFileAndKeepsItAsCorrupt) {
  write_file(priv() / "vault.enc.json", "{\"current\":1}");
  write_file(priv() / "vault.enc.json.bak", "{\"previous\":1}");
  auto restored = restore_text_file_from_backup(priv() / "vault.enc.json");
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->contents, "{\"previous\":1}");
  EXPECT_TRUE(restored->recovered_from_backup);
  EXPECT_EQ(restored->notice,
            "Recovered vault.enc.json from its last valid backup after content validation failed.");
  EXPECT_EQ(read_file(priv() / "vault.enc.json"), "{\"previous\":1}");
  EXPECT_EQ(read_file(priv() / "vault.enc.json.corrupt"), "{\"current\":1}");
  // The backup is still in place, so the same restore could be run again.
  EXPECT_EQ(read_file(priv() / "vault.enc.json.bak"), "{\"previous\":1}");
}

TEST_F(RecoveryTest, RestoreRefusesAMissingOrDamagedBackupAndWritesNothing) {
  write_file(priv() / "vault.enc.json", "{\"current\":1}");
  auto before = snapshot(root());
  auto missing = restore_text_file_from_backup(priv() / "vault.enc.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Could not read the last valid backup: No such file or directory");
  EXPECT_EQ(snapshot(root()), before);

  write_file(priv() / "vault.enc.json.bak", "{damaged");
  // Taken again because the damaged backup just written is itself a change to the tree. From here
  // on both files must stay as they are.
  before = snapshot(root());
  auto damaged = restore_text_file_from_backup(priv() / "vault.enc.json");
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error(), "The backup is also corrupt. Both files were preserved for manual recovery.");
  EXPECT_EQ(snapshot(root()), before);
}

// Nearly every path below is set up so that recovery would succeed if the guard let it through: a
// damaged active file beside a valid backup. A refusal with kOutsideProject can then come only
// from the guard and not from a lack of anything to recover.
TEST_F(RecoveryTest, BothCommandsRefuseOutsideThePrivateFolderOrThroughALink) {
  const fs::path elsewhere = root() / "elsewhere";
  write_file(elsewhere / "state.json", "damaged");
  write_file(elsewhere / "state.json.bak", "{\"attacker\":1}");
  write_file(output() / "report.json", "damaged");
  write_file(output() / "report.json.bak", "{\"x\":1}");
  write_file(priv() / "notes.txt", "damaged");
  write_file(priv() / "notes.txt.bak", "{\"x\":1}");
  fs::create_directories(root() / "p2");
  fs::create_directory_symlink(elsewhere, root() / "p2" / ".tolvar-sanitizer");
  fs::create_directory_symlink(elsewhere, priv() / "runs");
  write_file(priv() / "target.json.bak", "{\"x\":1}");
  fs::create_symlink(elsewhere / "state.json", priv() / "target.json");
  write_file(priv() / "held.json", "damaged");
  write_file(priv() / "held.json.bak", "{\"x\":1}");
  // Here the file and its backup are ordinary and only the place for the damaged copy is a link.
  // Writing that copy through the link would overwrite elsewhere/state.json, so the link check
  // must cover the .corrupt path before anything is moved.
  fs::create_symlink(elsewhere / "state.json", priv() / "held.json.corrupt");
  const fs::path cases[] = {
      elsewhere / "state.json",                       // no private folder
      output() / "report.json",                       // the output folder
      priv() / "notes.txt",                           // not JSON by name
      root() / "p2" / ".tolvar-sanitizer" / "state.json",  // the private folder a link
      priv() / "runs" / "state.json",                 // a folder below it a link
      priv() / "target.json",                         // the file a link
      priv() / "held.json",                           // its damaged copy a link
      priv() / ".." / "elsewhere" / "state.json",
  };
  const auto before = snapshot(root());
  for (const fs::path& path : cases) {
    auto read = read_text_file_recoverable(path);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.error(), kOutsideProject) << path;
    auto restored = restore_text_file_from_backup(path);
    ASSERT_FALSE(restored) << path;
    EXPECT_EQ(restored.error(), kOutsideProject) << path;
  }
  // One snapshot covers all the rows and both commands, including the linked folder's target,
  // which also lies below the root.
  EXPECT_EQ(snapshot(root()), before);
}

}  // namespace
}  // namespace scrubber
