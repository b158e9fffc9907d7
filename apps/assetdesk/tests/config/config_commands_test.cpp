// The configuration commands through the real command table: first start, stored
// files with missing or wrong keys, saving, and the storage folder.
#include "support/program_fixture.h"

namespace assetdesk::testing {
namespace {

using ConfigCommands = ProgramFixture;

// Written in the order the reply uses, since OrderedJson keeps insertion order and the comparison
// is on the dumped text.
const OrderedJson kDefaults = OrderedJson::parse(
    R"({"storageDirectory":null,"theme":"system","defaultCurrency":"ZAR","totalRegistersCreated":0,)"
    R"("eulaAccepted":false,"eulaVersionAccepted":null})");

TEST_F(ConfigCommands, FirstStartAnswersTheDefaultsAndWritesNothing) {
  const OrderedJson reply = ok("get_app_config");
  EXPECT_EQ(reply.dump(), kDefaults.dump());  // keys in the reply's order too
  EXPECT_FALSE(fs::exists(data() / "app_config.json"));
  // Covers the whole data folder, so any other file made by a mere read would show up too.
  EXPECT_TRUE(fs::is_empty(data()));
}

TEST_F(ConfigCommands, StoredFilesReadWithTheirDefaultsOrFailNamingTheField) {
  // `fails` means the stored text is refused, not the command: get_app_config still answers, and
  // `expected` is looked for inside its notice.
  struct Case {
    const char* stored;
    const char* expected;  // the reply, or the error's start
    bool fails;
  };
  // The first two cases read: absent optional keys get defaults, and the unknown "extra" is left
  // out of the reply. The rest are refused for a missing key, a wrong type or cut-off text.
  // 4294967296 is one more than the largest unsigned 32-bit number, so it is refused like -1 and
  // 1.5.
  const Case cases[] = {
      {R"({"theme":"dark","totalRegistersCreated":4})",
       R"({"storageDirectory":null,"theme":"dark","defaultCurrency":"ZAR","totalRegistersCreated":4,"eulaAccepted":false,"eulaVersionAccepted":null})",
       false},
      {R"({"theme":"light","totalRegistersCreated":1,"extra":[1],"eulaAccepted":true,"eulaVersionAccepted":"1.0","storageDirectory":"/x"})",
       R"({"storageDirectory":"/x","theme":"light","defaultCurrency":"ZAR","totalRegistersCreated":1,"eulaAccepted":true,"eulaVersionAccepted":"1.0"})",
       false},
      {R"({"totalRegistersCreated":0})", "App config contains invalid JSON: missing field `theme`", true},
      {R"({"theme":"light"})", "App config contains invalid JSON: missing field `totalRegistersCreated`", true},
      {R"({"theme":"light","totalRegistersCreated":-1})", "App config contains invalid JSON: invalid type for `totalRegistersCreated`", true},
      {R"({"theme":"light","totalRegistersCreated":1.5})", "App config contains invalid JSON: invalid type for `totalRegistersCreated`", true},
      {R"({"theme":"light","totalRegistersCreated":4294967296})", "App config contains invalid JSON: invalid type for `totalRegistersCreated`", true},
      {R"({"theme":7,"totalRegistersCreated":0})", "App config contains invalid JSON: invalid type for `theme`", true},
      {R"({"theme":"light",)", "App config contains invalid JSON: ", true},
  };
  for (const Case& c : cases) {
    write_file(data() / "app_config.json", c.stored);
    // All cases share one data folder, so a backup left by an earlier case must go, or it could be
    // restored in place of the refused text.
    fs::remove(data() / "app_config.json.bak");
    if (c.fails) {
      // With no backup to restore, the damaged file is kept aside and the settings
      // start afresh; the notice names the reader's error.
      const OrderedJson reply = ok("get_app_config");
      // The "" default turns a missing notice into a failed search below instead of an exception.
      const std::string notice = reply.value("recoveryNotice", "");
      EXPECT_NE(notice.find(c.expected), std::string::npos) << c.stored << " -> " << notice;
      EXPECT_NE(notice.find((data() / "app_config.json.corrupt").string()), std::string::npos) << notice;
      // The kept copy has the same name in every refused case, so this also shows that a new one
      // replaces the last.
      EXPECT_EQ(read_file(data() / "app_config.json.corrupt"), c.stored);
      EXPECT_EQ(reply["totalRegistersCreated"], 0);
      // Every command that needs the storage root goes on with the defaults.
      EXPECT_TRUE(ok("list_registers").is_array()) << c.stored;
      EXPECT_EQ(read_file(data() / "app_config.json"), c.stored) << "nothing writes over it unasked";
    } else {
      EXPECT_EQ(ok("get_app_config").dump(), c.expected) << c.stored;
    }
  }
}

// The stored currency is USD and the saved configuration names none. The file then holds ZAR, so
// saving replaces the stored settings and does not merge with them.
TEST_F(ConfigCommands, SaveWritesSortedKeysWithTheCurrencyDefault) {
  write_file(data() / "app_config.json", R"({"theme":"light","totalRegistersCreated":2,"defaultCurrency":"USD"})");
  ok("save_app_config", {{"config", {{"theme", "dark"}, {"totalRegistersCreated", 3}, {"eulaAccepted", true}}}});
  // Compares the exact bytes: two-space indent, keys in alphabetical order, unlike the reply of
  // get_app_config, and no newline at the end.
  EXPECT_EQ(read_file(data() / "app_config.json"),
            "{\n  \"defaultCurrency\": \"ZAR\",\n  \"eulaAccepted\": true,\n  \"eulaVersionAccepted\": null,\n"
            "  \"storageDirectory\": null,\n  \"theme\": \"dark\",\n  \"totalRegistersCreated\": 3\n}");
  // A configuration without theme is refused by the argument reader; nothing changes.
  const std::string before = read_file(data() / "app_config.json");
  EXPECT_EQ(error_of("save_app_config", {{"config", {{"totalRegistersCreated", 3}}}}),
            "Invalid argument 'config' for command save_app_config: missing field `theme`.");
  EXPECT_EQ(read_file(data() / "app_config.json"), before);
}

// A path of blanks is empty once trimmed and must be refused before anything is recorded.
TEST_F(ConfigCommands, StorageDirectoryIsTrimmedMadeAndRecorded) {
  EXPECT_EQ(error_of("set_storage_directory", {{"path", "  \t "}}), "Storage directory path cannot be empty.");
  EXPECT_FALSE(fs::exists(data() / "app_config.json"));

  // The folder name holds a space, so the checks show that only the blanks around the path are
  // cut.
  const fs::path root = dir.path() / "shared drive";
  // Must come before set_storage_directory, which refuses a folder that was not chosen.
  choose_folder(root);
  const std::string reply = ok("set_storage_directory", {{"path", "  " + root.string() + " "}});
  // The reply is the clients folder inside the chosen root, while the setting records the root
  // itself.
  EXPECT_EQ(reply, (root / "clients").string());
  EXPECT_TRUE(fs::is_directory(root / "clients"));
  EXPECT_TRUE(fs::is_directory(root / "backups"));
  EXPECT_EQ(ok("get_app_config")["storageDirectory"], root.string());
  EXPECT_EQ(ok("get_clients_dir"), (root / "clients").string());
}

// Creates one register in each of two storage folders, to show that the list follows the setting
// and that registers stay where they were made.
TEST_F(ConfigCommands, RegistersFollowTheStorageFolder) {
  const std::string before = ok("create_register", {{"companyName", "Before Move"}});
  const fs::path other = dir.path() / "other";
  choose_folder(other);
  ok("set_storage_directory", {{"path", other.string()}});
  EXPECT_TRUE(ok("list_registers").empty());
  ok("create_register", {{"companyName", "After Move"}});
  ASSERT_EQ(ok("list_registers").size(), 1u);
  // Back to the app data folder: the first register again, not the second.
  OrderedJson config = ok("get_app_config");
  // Null means the app data folder. The rest of the configuration is sent back as it was read,
  // because a save replaces all of it.
  config["storageDirectory"] = nullptr;
  ok("save_app_config", {{"config", config}});
  const OrderedJson list = ok("list_registers");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["path"], before);
  // Both creations count, whichever folder they went to: the counter belongs to the configuration,
  // not to the storage folder.
  EXPECT_EQ(ok("get_app_config")["totalRegistersCreated"], 2);
}

// Only an absolute, existing folder the user picked in the folder dialog becomes the
// storage folder; anything else is refused and nothing is made or recorded.
TEST_F(ConfigCommands, StorageFolderIsOnlyAFolderPickedInTheDialog) {
  // One folder is picked, one merely exists, and a plain file stands beside them, so the refusals
  // below can be told apart by cause.
  const fs::path picked = dir.path() / "picked";
  const fs::path unpicked = dir.path() / "unpicked";
  fs::create_directories(unpicked);
  write_file(dir.path() / "a file", "x");
  choose_folder(picked);
  struct Case {
    std::string path;
    std::string error;
  };
  const std::string not_folder = "Storage directory must be an existing folder, given in full.";
  const std::string not_chosen = "Storage directory must be a folder chosen with Browse in this session.";
  // Relative names, "CON" among them, a file and a missing folder get the same answer, and an
  // existing folder that was not picked gets its own. The last path starts with the picked folder
  // but holds a NUL; the length 3 is given because a plain literal would end at that NUL.
  for (const Case& c : std::vector<Case>{
           {"x", not_folder},
           {"a/b", not_folder},
           {" ", "Storage directory path cannot be empty."},
           {"CON", not_folder},
           {(dir.path() / "a file").string(), not_folder},
           {(dir.path() / "missing").string(), not_folder},
           {unpicked.string(), not_chosen},
           {picked.string() + std::string("\0/x", 3), "Refused: the path or file name holds a control character."},
       }) {
    EXPECT_EQ(error_of("set_storage_directory", {{"path", c.path}}), c.error) << c.path;
  }
  // After all the refusals there must be no settings file, no folder made from the relative "x"
  // and no clients folder in the unpicked one.
  EXPECT_FALSE(fs::exists(data() / "app_config.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  EXPECT_FALSE(fs::exists(unpicked / "clients"));

  // A configuration may keep the stored folder or clear it, never name another.
  OrderedJson config = ok("get_app_config");
  // Even the picked folder is refused here, because it is not the stored one yet;
  // set_storage_directory is the way to record it.
  for (const std::string& other : {std::string("x"), unpicked.string(), picked.string()}) {
    config["storageDirectory"] = other;
    EXPECT_EQ(error_of("save_app_config", {{"config", config}}), not_chosen) << other;
  }
  EXPECT_FALSE(fs::exists(data() / "app_config.json"));
  // The earlier pick still counts after the refused attempts.
  EXPECT_EQ(ok("set_storage_directory", {{"path", picked.string()}}), (picked / "clients").string());
  // The same value that was refused above now passes, since it equals the stored folder, and the
  // theme change saved with it takes effect.
  config["storageDirectory"] = picked.string();
  config["theme"] = "dark";
  ok("save_app_config", {{"config", config}});
  EXPECT_EQ(ok("get_app_config")["theme"], "dark");
  // Clearing needs no pick in the dialog.
  config["storageDirectory"] = nullptr;
  ok("save_app_config", {{"config", config}});
  EXPECT_EQ(ok("get_app_config")["storageDirectory"], nullptr);
}

TEST_F(ConfigCommands, ClientsFolderIsMadeUnderTheAppDataFolder) {
  // Runs before the folder check on purpose: asking for the folder is what makes it, with no
  // storage folder set.
  EXPECT_EQ(ok("get_clients_dir"), clients().string());
  EXPECT_TRUE(fs::is_directory(clients()));
}

}  // namespace
}  // namespace assetdesk::testing
