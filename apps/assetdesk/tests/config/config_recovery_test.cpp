// A damaged or lost settings file: the chosen storage folder stays reachable through
// the backup, the damaged bytes are kept aside, the user is told, and no write puts a
// fresh configuration over a damaged one without a copy.
#include "support/program_fixture.h"

#include <functional>

namespace assetdesk::testing {
namespace {

using ConfigRecovery = ProgramFixture;

// Each entry pairs a label, streamed into failed checks so the round can be told apart, with a
// function from good text to damaged bytes. Passing the good text in lets truncation, zero-filling
// and byte flipping be derived from the real settings, while the garbage and empty entries ignore
// it.
struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> bytes;  // none of them is a configuration
};

// The flipping lambda takes its string by value because it edits in place, changing indexes 0, 7,
// 14 and so on. Index 0 matters most: a leading '{' (0x7B) XOR 0x5A becomes '!' (0x21), so the
// text no longer opens an object.
const std::vector<Damage> kDamages = {
    {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"zero-filled", [](const std::string& s) { return std::string(s.size(), '\0'); }},
    {"flipped bytes", [](std::string s) { for (std::size_t i = 0; i < s.size(); i += 7) s[i] = static_cast<char>(s[i] ^ 0x5A); return s; }},
    {"garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n not settings at all \xff\xfe"); }},
    {"empty", [](const std::string&) { return std::string(); }},
};

TEST_F(ConfigRecovery, TheStorageFolderSurvivesEveryKindOfDamage) {
  const fs::path root = dir.path() / "client files";
  choose_folder(root);
  ok("set_storage_directory", {{"path", root.string()}});
  const std::string path = ok("create_register", {{"companyName", "Acme Farming"}});
  const fs::path config = data() / "app_config.json";
  // Read after both commands, so this text holds the chosen folder and a register count of 1; the
  // loop compares restored files with it byte for byte.
  const std::string good = read_file(config);
  ASSERT_EQ(read_file(data() / "app_config.json.bak"), good) << "the backup is the last good settings";

  for (const Damage& damage : kDamages) {
    const std::string damaged = damage.bytes(good);
    write_file(config, damaged);
    // This first read after the damage does the recovery and is the one reply that carries the
    // notice, so it is kept for the checks below. The later read in the same round must come back
    // without one.
    const OrderedJson reply = ok("get_app_config");
    EXPECT_EQ(reply["storageDirectory"], root.string()) << damage.name;
    EXPECT_EQ(reply["totalRegistersCreated"], 1) << damage.name;
    const std::string notice = reply.value("recoveryNotice", "");
    EXPECT_NE(notice.find("last good copy was restored"), std::string::npos) << damage.name << ": " << notice;
    // The copy from the round before is still there, so equality with this round's bytes also
    // shows that a newer damaged file replaces an older copy.
    EXPECT_EQ(read_file(data() / "app_config.json.corrupt"), damaged) << damage.name;
    EXPECT_EQ(read_file(config), good) << damage.name;
    const OrderedJson list = ok("list_registers");
    ASSERT_EQ(list.size(), 1u) << damage.name;
    EXPECT_EQ(list[0]["path"], path);
    EXPECT_FALSE(ok("get_app_config").contains("recoveryNotice")) << "told once: the file reads again";
  }

  // A missing file takes the same backup but gets its own wording in the notice, and the restored
  // text must again match exactly.
  fs::remove(config);
  const OrderedJson reply = ok("get_app_config");
  EXPECT_EQ(reply["storageDirectory"], root.string());
  EXPECT_NE(reply.value("recoveryNotice", "").find("was missing"), std::string::npos);
  EXPECT_EQ(read_file(config), good);
}

TEST_F(ConfigRecovery, SettingsWrittenBeforeTheBackupWasKeptGetOne) {
  const std::string stored = R"({"theme":"light","totalRegistersCreated":3,"eulaAccepted":true,"eulaVersionAccepted":"1.0"})";
  // Only the settings file is written here, with no backup beside it. The plain read that follows
  // has to create one, because after the file is cut to "{" the count of 3 has no other source.
  write_file(data() / "app_config.json", stored);
  EXPECT_FALSE(ok("get_app_config").contains("recoveryNotice"));
  EXPECT_EQ(read_file(data() / "app_config.json"), stored) << "the file itself is not rewritten";
  write_file(data() / "app_config.json", "{");
  const OrderedJson reply = ok("get_app_config");
  EXPECT_EQ(reply["totalRegistersCreated"], 3);
  EXPECT_EQ(reply["eulaAccepted"], true) << "the terms are not asked again";
}

// Damage with no good backup: the damaged bytes are kept before anything writes over
// them, the settings start afresh and the notice says so.
TEST_F(ConfigRecovery, WithoutABackupTheDamagedFileIsKeptBeforeAFreshSave) {
  for (const Damage& damage : kDamages) {
    const std::string damaged = damage.bytes(R"({"theme":"light","totalRegistersCreated":7,"storageDirectory":"/srv/x"})");
    write_file(data() / "app_config.json", damaged);
    // Needed in each round: the save that ends a round leaves a good backup, which would otherwise
    // rescue the next damaged file.
    write_file(data() / "app_config.json.bak", "also damaged");
    fs::remove(data() / "app_config.json.corrupt");
    const OrderedJson reply = ok("get_app_config");
    EXPECT_EQ(reply["eulaAccepted"], false) << damage.name;
    EXPECT_EQ(reply["storageDirectory"], nullptr) << damage.name;
    EXPECT_NE(reply.value("recoveryNotice", "").find("choose it again under App settings"), std::string::npos) << damage.name;
    EXPECT_EQ(read_file(data() / "app_config.json.corrupt"), damaged) << damage.name;

    // Accepting the terms writes a fresh configuration; the damaged bytes stay kept.
    fs::remove(data() / "app_config.json.corrupt");
    OrderedJson accepted = reply;
    // The notice belongs to the reply and is not a setting, so it is taken out before the reply is
    // sent back as a configuration.
    accepted.erase("recoveryNotice");
    accepted["eulaAccepted"] = true;
    accepted["eulaVersionAccepted"] = "1.0";
    ok("save_app_config", {{"config", accepted}});
    EXPECT_EQ(read_file(data() / "app_config.json.corrupt"), damaged) << damage.name;
    EXPECT_EQ(ok("get_app_config")["eulaAccepted"], true) << damage.name;
    EXPECT_EQ(read_file(data() / "app_config.json.bak"), read_file(data() / "app_config.json")) << damage.name;
  }
}

TEST_F(ConfigRecovery, ALeftoverTemporaryFileIsRemovedAtLoad) {
  // No settings file exists here, so the sweep has to work on a first start too. The reply is
  // ignored; the read is made for its effect on the folder.
  write_file(data() / "app_config.tmp", "half a configuration");
  ok("get_app_config");
  EXPECT_FALSE(fs::exists(data() / "app_config.tmp"));
}

}  // namespace
}  // namespace assetdesk::testing
