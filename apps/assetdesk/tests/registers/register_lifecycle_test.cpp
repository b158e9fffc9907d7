// Creating, deleting, backing up and restoring registers.
#include "support/program_fixture.h"

namespace assetdesk::testing {
namespace {

using RegisterLifecycle = ProgramFixture;

// Each row runs in the same clients folder, so the order of the rows matters: a register made by
// one row is still there for the next.
TEST_F(RegisterLifecycle, StemsFollowTheCompanyName) {
  // Punctuation such as brackets, full stops and the ampersand is dropped, while hyphens and
  // underscores stay. A run of white space becomes one underscore, so "Smith & Sons" gives
  // smith_sons and not smith__sons. A name with no usable letter falls back to my_register; the
  // empty name comes after "?!*" has taken that file, so it gets my_register_2.
  const std::pair<const char*, const char*> cases[] = {
      {"ABC (Pty) Ltd.", "abc_pty_ltd.json"},
      {"Smith & Sons", "smith_sons.json"},
      {"?!*", "my_register.json"},
      {"", "my_register_2.json"},
      {"  Élan   Ñandú-Holdings_SA ", "élan_ñandú-holdings_sa.json"},
      {"東京 商事", "東京_商事.json"},
      {"Nine9 \t Lives", "nine9_lives.json"},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(ok("create_register", {{"companyName", name}}), (clients() / file).string()) << name;
  }
}

TEST_F(RegisterLifecycle, ThreeRegistersOfOneCompanyGetFreeNumbersAndAreCounted) {
  // Starting at 7 shows that creation adds to the stored count and does not recount the files: 7
  // plus three creations is 10.
  write_file(data() / "app_config.json", R"({"theme":"light","totalRegistersCreated":7})");
  std::vector<std::string> paths;
  // The blanks around the name must vanish from both the stem and the stored companyName. The
  // first file has no number and the next ones start at _2.
  for (int i = 0; i < 3; ++i) paths.push_back(ok("create_register", {{"companyName", " ABC Trading "}}));
  EXPECT_EQ(paths, (std::vector<std::string>{(clients() / "abc_trading.json").string(),
                                             (clients() / "abc_trading_2.json").string(),
                                             (clients() / "abc_trading_3.json").string()}));
  EXPECT_EQ(ok("get_app_config")["totalRegistersCreated"], 10);
  // The whole text is compared, which pins the defaults of a new register, the sorted keys, the
  // two-space indent and the absence of a final newline.
  EXPECT_EQ(read_file(paths[0]),
            "{\n  \"assets\": [],\n  \"fyEndMonth\": null,\n  \"registerAuditLog\": [],\n  \"registerSettings\": {\n"
            "    \"companyName\": \"ABC Trading\",\n    \"defaultDepreciationMethod\": \"StraightLine\",\n"
            "    \"depreciationConvention\": \"Monthly\",\n    \"financialYearEnd\": null,\n"
            "    \"isFarmingEntity\": false,\n    \"responsiblePerson\": \"\"\n  },\n  \"schemaVersion\": 1,\n"
            "  \"taxRate\": null\n}");
}

// The stored count is 2^32 - 1, the largest unsigned 32-bit value, so one more creation must give
// 0 and must not fail the command.
TEST_F(RegisterLifecycle, TheCounterWrapsAtItsLimit) {
  write_file(data() / "app_config.json", R"({"theme":"light","totalRegistersCreated":4294967295})");
  ok("create_register", {{"companyName", "Wrap"}});
  EXPECT_EQ(ok("get_app_config")["totalRegistersCreated"], 0);
}

TEST_F(RegisterLifecycle, DeleteRemovesTheLeftoverTemporaryFileAndKeepsTheBackup) {
  const fs::path path = ok("create_register", {{"companyName", "Gone"}}).get<std::string>();
  // The temporary file takes the register's name with .json replaced by .tmp, so gone.json pairs
  // with gone.tmp.
  write_file(clients() / "gone.tmp", "half");
  ok("backup_active_register", {{"filename", "gone.json"}, {"data", {{"assets", OrderedJson::array()}}}});
  ok("delete_register", {{"path", path.string()}});
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(clients() / "gone.tmp"));
  EXPECT_TRUE(fs::exists(backups() / "gone.json"));
  // A second delete of the same path reports the missing file instead of passing silently.
  EXPECT_EQ(error_of("delete_register", {{"path", path.string()}}), "Register file not found.");
  // The file exists, so the refusal can only come from where it lies and not from its absence.
  const fs::path outside = dir.path() / "keep.json";
  write_file(outside, "{}");
  EXPECT_EQ(error_of("delete_register", {{"path", outside.string()}}), "Register path is outside the clients directory.");
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(RegisterLifecycle, BackupUsesTheLastComponentOnlyAndRefusesEmptyNames) {
  const OrderedJson doc = {{"b", 1}, {"a", 2}};
  // From the backups folder, ../../escape would be a folder beside data in the temporary folder.
  // Only abc.json is taken from the name, so that folder must not appear.
  ok("backup_active_register", {{"filename", "../../escape/abc.json"}, {"data", doc}});
  EXPECT_EQ(read_file(backups() / "abc.json"), "{\n  \"a\": 2,\n  \"b\": 1\n}");
  EXPECT_FALSE(fs::exists(dir.path() / "escape"));
  // These names end in nothing, in "." or in "..", so no file name is left after the last
  // separator. "x/.." shows that an earlier component is not used instead.
  for (const char* name : {"", ".", "..", "backups/", "/", "x/..", "x/."}) {
    EXPECT_EQ(error_of("backup_active_register", {{"filename", name}, {"data", doc}}), "Cannot determine filename.") << name;
  }
  // Nothing but the one backup was written anywhere near.
  EXPECT_EQ(std::distance(fs::directory_iterator(backups()), fs::directory_iterator()), 1);
  // An empty name joined to the backups folder is the folder itself, whose temporary sibling would
  // be this file.
  EXPECT_FALSE(fs::exists(data() / "backups.tmp"));
}

TEST_F(RegisterLifecycle, RestoreWritesTheBackupOverTheRegister) {
  // No backup has been written yet, so the first restore must fail and leave the broken text
  // alone.
  const fs::path path = put_register("abc.json", "{broken");
  EXPECT_EQ(error_of("restore_register_from_backup", {{"registerPath", path.string()}}),
            "No valid backup found for this register.");
  EXPECT_EQ(read_file(path), "{broken");
  // A backup holding only blanks counts as no valid backup, just like a missing one.
  write_file(backups() / "abc.json", "   ");
  EXPECT_EQ(error_of("restore_register_from_backup", {{"registerPath", path.string()}}),
            "No valid backup found for this register.");
  // The odd key order and 1.50 show which text is normalised: the reply and the restored register
  // have sorted keys and 1.5, while the backup keeps its own bytes.
  write_file(backups() / "abc.json", R"({"z":[1.50],"a":"x"})");
  EXPECT_EQ(ok("restore_register_from_backup", {{"registerPath", path.string()}}).dump(), R"({"a":"x","z":[1.5]})");
  EXPECT_EQ(read_file(path), "{\n  \"a\": \"x\",\n  \"z\": [\n    1.5\n  ]\n}");
  EXPECT_EQ(read_file(backups() / "abc.json"), R"({"z":[1.50],"a":"x"})");
  EXPECT_EQ(error_of("restore_register_from_backup", {{"registerPath", (clients() / "none.json").string()}}),
            "Register file not found.");
}

// The restore keeps the damaged bytes beside the register, and brings back a register
// whose file was deleted; the path rules stay those of the other commands.
TEST_F(RegisterLifecycle, RestoreKeepsTheDamagedFileAndBringsBackALostOne) {
  const std::string backup = R"({"assets":[],"registerSettings":{"companyName":"Acme"}})";
  const fs::path damaged = put_register("acme.json", "{\"assets\": [ half");
  write_file(backups() / "acme.json", backup);
  EXPECT_EQ(ok("restore_register_from_backup", {{"registerPath", damaged.string()}})["registerSettings"]["companyName"], "Acme");
  // The suffix is added after the full name, giving acme.json.corrupt, and the bytes are kept as
  // they were, unparsed.
  EXPECT_EQ(read_file(clients() / "acme.json.corrupt"), "{\"assets\": [ half");
  EXPECT_EQ(ok("load_register", {{"path", damaged.string()}})["status"], "ok");

  const fs::path lost = clients() / "lost.json";
  write_file(backups() / "lost.json", backup);
  // Loading a missing register still succeeds as a command, and its reply says that a backup can
  // be restored.
  EXPECT_EQ(ok("load_register", {{"path", lost.string()}})["backupAvailable"], true);
  ok("restore_register_from_backup", {{"registerPath", lost.string()}});
  EXPECT_EQ(ok("load_register", {{"path", lost.string()}})["status"], "ok");
  EXPECT_FALSE(fs::exists(clients() / "lost.json.corrupt")) << "nothing was there to keep";

  // A good register restored on request is not a damaged one: no copy is made.
  ok("restore_register_from_backup", {{"registerPath", lost.string()}});
  EXPECT_FALSE(fs::exists(clients() / "lost.json.corrupt"));
  // A backup called lost.json exists, so it is the folder of the given path that causes this
  // refusal.
  EXPECT_EQ(error_of("restore_register_from_backup", {{"registerPath", (dir.path() / "lost.json").string()}}),
            "Register path is outside the clients directory.");
}

}  // namespace
}  // namespace assetdesk::testing
