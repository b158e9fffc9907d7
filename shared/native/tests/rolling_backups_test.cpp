// Rolling backups on real files, with a register's settings (prefix
// "register_backup_", 30 kept): names, what counts as a backup, and pruning with ties
// between equal modification times.
#include "native/rolling_backups.h"

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <set>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;
using std::chrono::system_clock;

// Returns a fresh copy on each call, so a test can change single settings without touching
// another's. The empty problem means that no check of the source is configured here.
RollingBackups register_backups(const fs::path& folder) {
  return RollingBackups{
      .folder = folder,
      .prefix = "register_backup_",
      .keep = 30,
      .extension = ".json",
      .cannot_create_folder = "Cannot create backups directory: {error}",
      .cannot_copy = "Cannot create register backup: {error}",
      .cannot_list = "Cannot read backups directory: {error}",
      .cannot_delete = "Cannot delete old register backup '{path}': {error}",
      .problem = {},
  };
}

// This overload hides the library's function of the same name from plain lookup; the two-argument
// call is still found through the namespace of its RollingBackups argument. The folder is empty,
// so the name has to come from the other settings and the time.
std::string backup_file_name(system_clock::time_point now) { return backup_file_name(register_backups({}), now); }

bool counts_as_backup_name(std::string_view name) { return counts_as_backup_name(register_backups({}), name); }

// 2025-01-31T14:20:05Z
const system_clock::time_point kInstant = system_clock::from_time_t(1738333205);

// Lists whatever lies in the folder, including directories and links, so a size check also notices
// entries that are not backups.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Changes the time zone of the whole process for one scope. tzset makes the C library take up the
// new TZ value, and the destructor goes back to UTC0, the zone the fixtures set, rather than to
// whatever was there before.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
};

TEST(BackupName, IsTheLocalDateAndTimeToTheSecond) {
  struct Case {
    const char* zone;
    const char* name;
  };
  // POSIX zone strings count hours west of Greenwich as positive, so the signs look reversed:
  // "SAST-2" is two hours ahead and turns 14:20:05 into 16:20:05, while "XYZ+10" is ten hours
  // behind and gives 04:20:05.
  for (const Case& c : {Case{"UTC0", "register_backup_20250131_142005.json"},
                        Case{"SAST-2", "register_backup_20250131_162005.json"},
                        Case{"XYZ+10", "register_backup_20250131_042005.json"}}) {
    LocalZone zone(c.zone);
    EXPECT_EQ(backup_file_name(kInstant), c.name) << c.zone;
    EXPECT_EQ(backup_file_name(kInstant + std::chrono::milliseconds(999)), c.name) << "fractions are dropped";
  }
}

TEST(BackupName, WhatCountsAsABackup) {
  struct Case {
    std::string name;
    bool counts;
  };
  // The part between prefix and extension is not read as a date: "notes" counts, and so does
  // nothing at all. Prefix and extension must match exactly, including case and the underscore at
  // the end of the prefix, and a name with the byte FF, which cannot occur in UTF-8, is turned
  // down.
  for (const Case& c : {Case{"register_backup_20250131_142005.json", true},
                        Case{"register_backup_notes.json", true},
                        Case{"register_backup_.json", true},
                        Case{"register_backup_x.JSON", false},
                        Case{"register_backup.json", false},
                        Case{"Register_backup_x.json", false},
                        Case{"old_register_backup_x.json", false},
                        Case{"register_backup_x.json.bak", false},
                        Case{std::string("register_backup_\xff.json"), false}}) {
    EXPECT_EQ(counts_as_backup_name(c.name), c.counts) << c.name;
  }
}

class BackupsTest : public ::testing::Test {
 protected:
  // A fixed zone makes the expected file names the same on every machine. The backups folder is
  // not made here, because some tests depend on its absence.
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    write_file(register_path(), R"({"schemaVersion":1,"registerName":"Lease Register","leases":[]})");
  }
  fs::path register_path() const { return dir.path() / "lease_register.json"; }
  fs::path backups() const { return dir.path() / "backups"; }
  Result<std::optional<std::string>> back_up_register(system_clock::time_point now) {
    return make_rolling_backup(register_path(), register_backups(backups()), now);
  }
  // A backup file named after `when`, with the register's modification time (as a
  // backup of an unchanged register has).
  void lay_backup(system_clock::time_point when, std::string_view text = "old") {
    const fs::path path = backups() / backup_file_name(when);
    write_file(path, text);
    // Equal times leave the name as the tie-breaker, so a test that wants pruning by time must set
    // other times itself.
    fs::last_write_time(path, fs::last_write_time(register_path()));
  }
  TempDir dir;
};

TEST_F(BackupsTest, NoRegisterMeansNoBackupAndNoFolder) {
  fs::remove(register_path());
  auto made = back_up_register(kInstant);
  ASSERT_TRUE(made.ok()) << made.error();
  // A missing register is a success with an empty optional, so a first start does not look like a
  // failure.
  EXPECT_FALSE(made->has_value());
  EXPECT_FALSE(fs::exists(backups()));
}

TEST_F(BackupsTest, CopiesTheRegisterByteForByteWithItsModificationTime) {
  // The line breaks and the escaped é would change if the copy were parsed and written out again,
  // so equality here shows a copy of the bytes.
  const std::string text = "{\n  \"leases\": [],\n  \"registerName\": \"R\\u00e9gister\"\n}";
  write_file(register_path(), text);
  // Five hours back, so that a copy carrying the time of its own creation could not match.
  const auto register_time = fs::last_write_time(register_path()) - std::chrono::hours(5);
  fs::last_write_time(register_path(), register_time);

  auto made = back_up_register(kInstant);
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_EQ(made->value_or(""), "register_backup_20250131_142005.json");
  // The first star opens the Result, the second the optional name inside it.
  EXPECT_EQ(read_file(backups() / **made), text);
  EXPECT_EQ(fs::last_write_time(backups() / **made), register_time);
  EXPECT_EQ(read_file(register_path()), text) << "the register itself is never rewritten";
}

TEST_F(BackupsTest, KeepsThirtyWhateverWasThereBefore) {
  struct Case {
    int existing;
    std::size_t after;
  };
  // The new backup counts towards the 30: 29 existing plus one is 30 and nothing goes, 30 plus one
  // drops one, and 34 plus one is 35, so five go.
  for (const Case& c : {Case{0, 1}, Case{28, 29}, Case{29, 30}, Case{30, 30}, Case{34, 30}}) {
    SCOPED_TRACE(c.existing);
    // Each case needs an empty folder, or the backups of the previous one would add to its count.
    fs::remove_all(backups());
    fs::create_directories(backups());
    // Index 0 is the oldest name, as many days back as there are files, and the last one lies a
    // day before the new backup.
    for (int i = 0; i < c.existing; ++i) lay_backup(kInstant - std::chrono::hours(24 * (c.existing - i)));
    const std::string newest = backup_file_name(kInstant);
    auto made = back_up_register(kInstant);
    ASSERT_TRUE(made.ok()) << made.error();
    const auto names = names_in(backups());
    EXPECT_EQ(names.size(), c.after);
    EXPECT_TRUE(names.contains(newest));
    // Equal times: the oldest by name go first, so the survivors are the latest names.
    if (c.existing + 1 > 30) {
      // With 34 existing, 34 + 1 - 30 = 5, so indexes 0 to 4 must be gone: the names from 34 down
      // to 30 days back.
      for (int i = 0; i < c.existing + 1 - 30; ++i) {
        EXPECT_FALSE(names.contains(backup_file_name(kInstant - std::chrono::hours(24 * (c.existing - i)))));
      }
    }
  }
}

TEST_F(BackupsTest, OlderModificationTimesGoFirstWhateverTheirNames) {
  fs::create_directories(backups());
  for (int i = 0; i < 30; ++i) lay_backup(kInstant - std::chrono::hours(24 * (30 - i)));
  // The latest name, but the oldest time: it is the one that goes.
  const fs::path stale = backups() / "register_backup_zzz.json";
  write_file(stale, "stale");
  // The time is set after the write, since writing the file would set it to the present again.
  fs::last_write_time(stale, fs::last_write_time(register_path()) - std::chrono::hours(1000));
  auto made = back_up_register(kInstant);
  ASSERT_TRUE(made.ok()) << made.error();
  const auto names = names_in(backups());
  // Thirty laid backups, the stale one and the new one make 32, so two go: first the stale one by
  // its time, then, among equal times, the name from 30 days back.
  EXPECT_EQ(names.size(), 30u);
  EXPECT_FALSE(names.contains("register_backup_zzz.json"));
  EXPECT_FALSE(names.contains(backup_file_name(kInstant - std::chrono::hours(24 * 30))));
}

TEST_F(BackupsTest, NeverDeletesTheBackupJustMadeEvenWhenItsNameSortsFirst) {
  // The clock was set back: the new backup's name is earlier than all 30 others,
  // and its time equals theirs.
  fs::create_directories(backups());
  // These names start one day after the new backup's, so by name alone the new one would be first
  // in line for deletion.
  for (int i = 0; i < 30; ++i) lay_backup(kInstant + std::chrono::hours(24 * (i + 1)));
  const std::string earliest_other = backup_file_name(kInstant + std::chrono::hours(24));
  auto made = back_up_register(kInstant);
  ASSERT_TRUE(made.ok()) << made.error();
  const auto names = names_in(backups());
  EXPECT_EQ(names.size(), 30u);
  EXPECT_TRUE(names.contains(**made));
  // There are 31 files and one has to go. As the new backup is exempt, the next name in order goes
  // in its place, the one dated a day later.
  EXPECT_FALSE(names.contains(earliest_other));
  EXPECT_EQ(read_file(backups() / **made), read_file(register_path()));
}

TEST_F(BackupsTest, TwoBackupsInOneSecondReplaceOneFile) {
  ASSERT_TRUE(back_up_register(kInstant).ok());
  write_file(register_path(), "{\"leases\":[]}");
  // Names stop at whole seconds, so 400 ms later gives the same name, and the second copy must
  // take the place of the first instead of failing on it.
  ASSERT_TRUE(back_up_register(kInstant + std::chrono::milliseconds(400)).ok());
  const auto names = names_in(backups());
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(read_file(backups() / backup_file_name(kInstant)), "{\"leases\":[]}");
}

TEST_F(BackupsTest, OnlyRegularBackupFilesTakePartInPruning) {
  fs::create_directories(backups());
  for (int i = 0; i < 30; ++i) lay_backup(kInstant - std::chrono::hours(24 * (30 - i)));
  // Much older than every backup, but none of them counts.
  const auto ancient = fs::last_write_time(register_path()) - std::chrono::hours(10000);
  // A directory and, further down, a symbolic link carry names that do count as backups, so it is
  // their file type that must keep them out of both the count and the deletion.
  fs::create_directory(backups() / "register_backup_folder.json");
  write_file(backups() / "register_backup_x.JSON", "x");
  write_file(backups() / "notes.txt", "x");
  write_file(dir.path() / "elsewhere.json", "keep");
  fs::create_symlink(dir.path() / "elsewhere.json", backups() / "register_backup_link.json");
  // The link is left out because last_write_time follows links and would change the time of
  // elsewhere.json instead.
  for (const char* name : {"register_backup_folder.json", "register_backup_x.JSON", "notes.txt"}) {
    fs::last_write_time(backups() / name, ancient);
  }
  auto made = back_up_register(kInstant);
  ASSERT_TRUE(made.ok()) << made.error();
  const auto names = names_in(backups());
  for (const char* name : {"register_backup_folder.json", "register_backup_x.JSON", "notes.txt",
                           "register_backup_link.json"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  // Thirty laid plus one new less one pruned leaves 30. Had the four others been counted, more of
  // the real backups would have gone.
  EXPECT_EQ(names.size(), 34u) << "30 backups and the four others";
  EXPECT_EQ(read_file(dir.path() / "elsewhere.json"), "keep");
}

TEST_F(BackupsTest, FailuresNameWhatCouldNotBeDone) {
  // A regular file at the folder's path makes creating the folder fail, whatever rights the test
  // runs with.
  write_file(backups(), "a file where the folder belongs");
  auto made = back_up_register(kInstant);
  ASSERT_FALSE(made.ok());
  EXPECT_TRUE(made.error().starts_with("Cannot create backups directory: ")) << made.error();

  fs::remove(backups());
  // Here the folder is fine, but a directory already holds the very name the new backup needs, so
  // the failure moves on to the copy step.
  fs::create_directories(backups() / backup_file_name(kInstant));
  made = back_up_register(kInstant);
  ASSERT_FALSE(made.ok());
  EXPECT_TRUE(made.error().starts_with("Cannot create register backup: ")) << made.error();
}

TEST_F(BackupsTest, PrefixCountAndExtensionAreTheProgramsOwn) {
  // Another program's set in the same folder: its own prefix, count and extension;
  // the register's backups beside it are not its business.
  RollingBackups ledger = register_backups(backups());
  ledger.prefix = "ledger_";
  ledger.keep = 3;
  ledger.extension = ".txt";
  ASSERT_TRUE(back_up_register(kInstant).ok());
  // Each new copy starts with the register's own time, which is older than the shifted times of
  // the earlier days. On day 4 the new file is therefore the oldest of four by time, and it stays
  // because the backup just made is exempt; day 1 goes instead, and on day 5 day 2 does.
  for (int day = 1; day <= 5; ++day) {
    auto made = make_rolling_backup(register_path(), ledger, kInstant + std::chrono::hours(24 * day));
    ASSERT_TRUE(made.ok()) << made.error();
    // One day after 31 January is 1 February, so all five names fall in February.
    EXPECT_TRUE(made->value_or("").starts_with("ledger_202502")) << made->value_or("(none)");
    EXPECT_TRUE(made->value_or("").ends_with(".txt"));
    // Later times, so the oldest by modification time are the earliest days.
    fs::last_write_time(backups() / **made, fs::last_write_time(register_path()) + std::chrono::hours(day));
  }
  const auto names = names_in(backups());
  EXPECT_EQ(names, (std::set<std::string>{"ledger_20250203_142005.txt", "ledger_20250204_142005.txt",
                                          "ledger_20250205_142005.txt", "register_backup_20250131_142005.json"}));
}

}  // namespace
}  // namespace tolvar

namespace tolvar {
namespace {

// The checked backups: a source that does not read is not backed up and prunes
// nothing; an unchanged source becomes a link to its newest backup, and a backup
// name that is such a link is replaced, never written through.
class CheckedBackupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    write_file(source(), "good 1");
  }
  fs::path source() const { return dir.path() / "document.json"; }
  fs::path folder() const { return dir.path() / "backups"; }
  RollingBackups backups() const {
    RollingBackups b = register_backups(folder());
    b.keep = 3;
    // An empty result means the file is good; a text says what is wrong with it and comes back as
    // the outcome's source_problem. The same check serves when the newest good backup is looked
    // for.
    b.problem = [](const fs::path& path) -> std::optional<std::string> {
      if (read_file(path).starts_with("good")) return std::nullopt;
      return std::string("not a document");
    };
    b.link_unchanged = true;
    return b;
  }
  // Each second gives a backup name of its own, so repeating a number aims at a name that already
  // exists. A failure is recorded and an empty outcome returned, so the calling test goes on.
  BackupOutcome back_up(int second) {
    auto made = make_checked_backup(source(), backups(), kInstant + std::chrono::seconds(second));
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
    return made.ok() ? *made : BackupOutcome{};
  }
  TempDir dir;
};

TEST_F(CheckedBackupsTest, DamageIsNeverBackedUpSoTheGoodBackupsStay) {
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(back_up(s).name.has_value());
  write_file(source(), "damaged");
  // Seven damaged attempts are more than the three backups kept, so if damage were copied, pruning
  // would have pushed out each good backup by the end.
  for (int s = 3; s < 10; ++s) {
    const BackupOutcome outcome = back_up(s);
    EXPECT_FALSE(outcome.name.has_value());
    EXPECT_EQ(outcome.source_problem, std::string("not a document"));
  }
  EXPECT_EQ(names_in(folder()).size(), 3u);
  EXPECT_EQ(newest_good_backup(backups()), folder() / backup_file_name(kInstant + std::chrono::seconds(2)));
  // A missing source gives no name but still counts as success, as it does for the plain backups.
  EXPECT_EQ(make_checked_backup(dir.path() / "missing.json", backups(), kInstant).value().name, std::nullopt);
}

TEST_F(CheckedBackupsTest, AnUnchangedSourceIsLinkedAndAChangedOneCopied) {
  back_up(0);
  back_up(1);
  const fs::path first = folder() / backup_file_name(kInstant);
  const fs::path second = folder() / backup_file_name(kInstant + std::chrono::seconds(1));
  // A link count of 2 means both names stand for one file on disk, so the second backup took no
  // further space for its bytes.
  EXPECT_EQ(fs::hard_link_count(first), 2u);
  EXPECT_TRUE(fs::equivalent(first, second));

  // The same second again after a change: the name is replaced by a copy of its own,
  // and the backup it was linked to keeps its bytes.
  write_file(source(), "good 2");
  // At this point the name for second 1 still shares its file with the first backup. Writing into
  // it would change both, so it has to be replaced as a directory entry, which brings the first
  // one's link count back to 1.
  back_up(1);
  EXPECT_EQ(read_file(second), "good 2");
  EXPECT_EQ(read_file(first), "good 1");
  EXPECT_EQ(fs::hard_link_count(first), 1u);

  // Same bytes but a different modification time: not unchanged, so a copy.
  fs::last_write_time(source(), fs::last_write_time(source()) + std::chrono::hours(1));
  back_up(2);
  EXPECT_EQ(fs::hard_link_count(folder() / backup_file_name(kInstant + std::chrono::seconds(2))), 1u);
}

}  // namespace
}  // namespace tolvar
