// Loading a register: parsed documents, "corrupted" files with and without a valid
// backup, and the clients-folder rule that keeps the page from reading other files.
#include "support/program_fixture.h"

namespace assetdesk::testing {
namespace {

using LoadRegister = ProgramFixture;

TEST_F(LoadRegister, AnswersTheParsedDocument) {
  // The keys are out of order and the number has a trailing zero on purpose: the reply holds the
  // parsed values, with keys sorted and 1.50 written as 1.5, not the file's own text.
  const fs::path path = put_register("abc.json", R"({"b":1.50,"a":{"z":true,"y":null}})");
  EXPECT_EQ(ok("load_register", {{"path", path.string()}}).dump(),
            R"({"status":"ok","data":{"a":{"y":null,"z":true},"b":1.5},"backupAvailable":false,"backupPath":null})");
}

TEST_F(LoadRegister, DamagedOrMissingFilesAreCorruptedWithTheirValidBackup) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* backup;  // nullptr: no backup
    bool backup_valid;
  };
  // A backup counts when it reads as a JSON object, so {"ok":1} passes without looking like a
  // register, while blank text and "{not json" do not. A byte order mark before {} is enough to
  // make a register unreadable.
  const Case cases[] = {
      {"blank.json", "  \n\t", R"({"assets":[]})", true},
      {"broken.json", R"({"assets": [)", nullptr, false},
      {"latin1.json", "{\"n\":\"Caf\xE9\"}", "   ", false},
      {"missing.json", nullptr, R"({"ok":1})", true},
      {"bom.json", "\xEF\xBB\xBF{}", "{not json", false},
  };
  for (const Case& c : cases) {
    const fs::path path = clients() / c.name;
    if (c.text != nullptr) put_register(c.name, c.text);
    if (c.backup != nullptr) write_file(backups() / c.name, c.backup);
    // The command itself succeeds even when no file exists; the damage is reported in the status
    // field, so the page can offer the backup.
    const OrderedJson reply = ok("load_register", {{"path", path.string()}});
    EXPECT_EQ(reply["status"], "corrupted") << c.name;
    EXPECT_TRUE(reply["data"].is_null()) << c.name;
    EXPECT_EQ(reply["backupAvailable"], c.backup_valid) << c.name;
    EXPECT_EQ(reply["backupPath"], c.backup_valid ? OrderedJson((backups() / c.name).string()) : OrderedJson(nullptr))
        << c.name;
  }
}

TEST_F(LoadRegister, ReadsOnlyInsideTheClientsFolder) {
  write_file(data() / "app_config.json", R"({"theme":"light","totalRegistersCreated":0})");
  const fs::path outside = dir.path() / "private.json";
  write_file(outside, R"({"secret":1})");
  fs::create_directories(clients());
  // The link's own path lies inside the clients folder, so a check on the path text would let it
  // through; the target has to be what counts.
  fs::create_symlink(outside, clients() / "link.json");
  // The folder must exist for the "sub/../.." path below to resolve on disk to the settings file,
  // which was written above so that the refusal cannot come from a missing file.
  fs::create_directories(clients() / "sub");
  for (const fs::path& path : {data() / "app_config.json", outside, clients() / "link.json",
                               clients() / "sub" / ".." / ".." / "app_config.json", fs::path("/etc/hostname")}) {
    EXPECT_EQ(error_of("load_register", {{"path", path.string()}}), "Register path is outside the clients directory.")
        << path;
  }
  EXPECT_EQ(error_of("load_register", {{"path", ""}}), "Cannot determine filename.");
  // This path also leads out of the clients folder, yet the answer is about the file name: that
  // check comes before the folder rule.
  EXPECT_EQ(error_of("load_register", {{"path", (clients() / "..").string()}}), "Cannot determine filename.");
}

}  // namespace
}  // namespace assetdesk::testing
