// A company's document through the real command table: first and second saves,
// loads with recovery, the revision and membership checks, ids with spaces, and
// folders that are not real directories.
#include "commands/sheet_command_fixture.h"
#include "commands/workspace_samples.h"

namespace fuelbook::testing {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;



class DocumentCommands : public SheetCommandFixture {
 protected:
  void SetUp() override {
    SheetCommandFixture::SetUp();
    write_file(data / "workspace.json", stored(workspace_json(7)));
  }
  OrderedJson save_args(const std::string& id, std::uint64_t revision, const Json& document, bool unregistered = false) {
    return {{"entityId", id},
            {"expectedWorkspaceRevision", revision},
            {"allowUnregisteredEntity", unregistered},
            {"document", OrderedJson::parse(document.dump())}};
  }
  fs::path company(const std::string& id = "ent-1") const { return data / "entities" / id; }
};

TEST_F(DocumentCommands, TheFirstSaveMakesTheFoldersAndTheSecondKeepsABackup) {
  const Json first = {{"updatedAt", "1"}, {"business", {{"name", "Acme"}}}};
  const Json second = {{"updatedAt", "2"}, {"business", {{"name", "Acme"}}}};
  EXPECT_TRUE(ok("save_diesel_document", save_args("ent-1", 7, first)).is_null());
  EXPECT_EQ(read_file(company() / "document.json"), stored(first));
  EXPECT_FALSE(fs::exists(company() / "document.json.bak"));
  ok("save_diesel_document", save_args("ent-1", 7, second));
  EXPECT_EQ(read_file(company() / "document.json"), stored(second));
  EXPECT_EQ(read_file(company() / "document.json.bak"), stored(first));
  // A save changes neither the workspace nor its revision.
  EXPECT_EQ(read_file(data / "workspace.json"), stored(workspace_json(7)));

  const OrderedJson loaded = ok("load_diesel_document", {{"entityId", "  ent-1 "}});
  EXPECT_EQ(Json::parse(loaded["document"].dump()), second);
  EXPECT_TRUE(loaded["recoveryNotice"].is_null());
  EXPECT_EQ(loaded["recoveredFromBackup"], false);
  EXPECT_EQ(loaded["dataDir"], data.string());
}

// A document laid out by another program (tabs, CRLF, blank space inside its strings,
// escapes, numbers written its own way) loads with the values it holds.
TEST_F(DocumentCommands, ADocumentLaidOutElsewhereLoadsWithItsValues) {
  const std::string text =
      "{\r\n\t\"purchases\" : [ { \"litresMl\" : 1500000 , \"amount\": 12850.00, \"note\": \" Caf\\u00e9  \\\"Z\\\" \" } ],"
      "\r\n\t\"business\":{\"name\":\"Nt\u00e9 \u20ac\",\"empty\":{ },\"none\":[ ]}, \"flag\" : true }\r\n";
  fs::create_directories(company());
  write_file(company() / "document.json", text);
  const OrderedJson loaded = ok("load_diesel_document", {{"entityId", "ent-1"}});
  EXPECT_EQ(Json::parse(loaded["document"].dump()), Json::parse(text));
  EXPECT_EQ(loaded["document"]["purchases"][0]["note"], " Caf\u00e9  \"Z\" ");
  EXPECT_EQ(read_file(company() / "document.json"), text);
}

// A number beyond a double's range passes the file's strict check but not the reading
// of its values: the load fails with that reader's words and leaves the file as it is.
TEST_F(DocumentCommands, ANumberBeyondADoubleFailsTheLoad) {
  const std::string text = "{\"purchases\": [{\"litresMl\": 1e400}]}\n";
  fs::create_directories(company());
  write_file(company() / "document.json", text);
  EXPECT_EQ(error_of("load_diesel_document", {{"entityId", "ent-1"}}), "number overflow parsing '1e400'");
  EXPECT_EQ(read_file(company() / "document.json"), text);
  EXPECT_FALSE(fs::exists(company() / "document.json.corrupt"));
}

TEST_F(DocumentCommands, LoadingACompanyWithoutAFolderAnswersNullAndCreatesNothing) {
  const OrderedJson loaded = ok("load_diesel_document", {{"entityId", "ent-404"}});
  EXPECT_TRUE(loaded["document"].is_null());
  EXPECT_TRUE(loaded["recoveryNotice"].is_null());
  EXPECT_EQ(loaded["recoveredFromBackup"], false);
  EXPECT_FALSE(fs::exists(data / "entities"));
}

// A damaged file with a valid backup: the load answers the backup and leaves three
// files (the restored file, the damaged bytes, the unchanged backup); a save straight
// over the damaged file writes the new one and leaves the backup alone.
TEST_F(DocumentCommands, ADamagedDocumentIsRestoredOnLoadAndWrittenOverOnSave) {
  const Json backup = {{"business", {{"name", "Backup"}}}};
  const std::string damaged = "{\"business\": {\"name\": ";
  fs::create_directories(company());
  write_file(company() / "document.json", damaged);
  write_file(company() / "document.json.bak", stored(backup));
  write_file(company() / "document.tmp", "half a write");

  const OrderedJson loaded = ok("load_diesel_document", {{"entityId", "ent-1"}});
  EXPECT_EQ(Json::parse(loaded["document"].dump()), backup);
  EXPECT_EQ(loaded["recoveryNotice"],
            "The saved Fuelbook file was damaged. Tolvar restored the last valid backup and preserved the damaged file "
            "as '" + (company() / "document.json.corrupt").string() + "'.");
  EXPECT_EQ(loaded["recoveredFromBackup"], true);
  EXPECT_EQ(read_file(company() / "document.json"), stored(backup));
  EXPECT_EQ(read_file(company() / "document.json.corrupt"), damaged);
  EXPECT_EQ(read_file(company() / "document.json.bak"), stored(backup));
  EXPECT_FALSE(fs::exists(company() / "document.tmp"));
  EXPECT_TRUE(ok("load_diesel_document", {{"entityId", "ent-1"}})["recoveryNotice"].is_null());

  write_file(company() / "document.json", damaged);
  fs::remove(company() / "document.json.corrupt");
  const Json next = {{"business", {{"name", "Next"}}}};
  ok("save_diesel_document", save_args("ent-1", 7, next));
  EXPECT_EQ(read_file(company() / "document.json"), stored(next));
  EXPECT_EQ(read_file(company() / "document.json.bak"), stored(backup));
  EXPECT_FALSE(fs::exists(company() / "document.json.corrupt"));
}

TEST_F(DocumentCommands, ADamagedDocumentWithoutAUsableBackupFails) {
  fs::create_directories(company());
  write_file(company() / "document.json", "[");
  EXPECT_TRUE(error_of("load_diesel_document", {{"entityId", "ent-1"}})
                  .starts_with("Fuelbook could not open the saved file and no valid backup is available. Fuelbook state "
                               "JSON is invalid in '"));
  write_file(company() / "document.json.bak", "{");
  EXPECT_TRUE(error_of("load_diesel_document", {{"entityId", "ent-1"}})
                  .starts_with("Fuelbook could not open the saved file or its backup. Active error: "));
  EXPECT_EQ(read_file(company() / "document.json"), "[");
  EXPECT_FALSE(fs::exists(company() / "document.json.corrupt"));
}

TEST_F(DocumentCommands, SavesThatMustNotWrite) {
  struct Case {
    OrderedJson args;
    std::string error;
  };
  const Case cases[] = {
      {save_args("ent-1", 6, Json{{"a", 1}}),
       "The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before "
       "continuing."},
      {save_args("ent-2", 7, Json{{"a", 1}}),
       "That company is no longer in the durable workspace. No stale company data was saved."},
      {save_args("", 7, Json{{"a", 1}}), "Company id is required."},
      {save_args("ent.1", 7, Json{{"a", 1}}), "Invalid company id."},
      {save_args(std::string(129, 'a'), 7, Json{{"a", 1}}), "Invalid company id."},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of("save_diesel_document", c.args), c.error) << c.args.dump();
  EXPECT_FALSE(fs::exists(data / "entities"));
  // A company about to be added may write its first document.
  ok("save_diesel_document", save_args("ent-2", 7, Json{{"a", 1}}, true));
  EXPECT_TRUE(fs::exists(company("ent-2") / "document.json"));
}

TEST_F(DocumentCommands, ASaveWithoutAWorkspaceFailsOnItsRead) {
  fs::remove(data / "workspace.json");
  const std::string error = error_of("save_diesel_document", save_args("ent-1", 7, Json{{"a", 1}}));
  EXPECT_TRUE(error.starts_with("Cannot verify the workspace before saving the company document: Failed to read "))
      << error;
  EXPECT_FALSE(fs::exists(data / "entities"));
}

// `entities` as a file or as a link to a real folder elsewhere: nothing is read or
// written through it, and a load finds the company folder refused before it writes.
TEST_F(DocumentCommands, EntitiesThatIsNotARealDirectory) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere / "ent-1");
  write_file(elsewhere / "ent-1" / "document.tmp", "stale");
  write_file(elsewhere / "ent-1" / "document.json.bak", stored(Json{{"b", 1}}));
  struct Case {
    const char* why;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a file", [&] { write_file(data / "entities", "not a folder"); }},
      {"a link", [&] { fs::create_directory_symlink(elsewhere, data / "entities"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(data / "entities");
    c.make();
    EXPECT_EQ(error_of("save_diesel_document", save_args("ent-1", 7, Json{{"a", 1}})),
              "The Diesel entities folder is not a regular directory; no company data was changed.")
        << c.why;
  }
  EXPECT_EQ(error_of("load_diesel_document", {{"entityId", "ent-1"}}),
            "The Diesel entities folder is not a regular directory; no company data was changed.");
  EXPECT_EQ(read_file(elsewhere / "ent-1" / "document.tmp"), "stale");
  EXPECT_FALSE(fs::exists(elsewhere / "ent-1" / "document.json"));
}

TEST_F(DocumentCommands, ACompanyFolderThatIsALinkIsRefused) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(data / "entities");
  fs::create_directory_symlink(elsewhere, company());
  EXPECT_EQ(error_of("save_diesel_document", save_args("ent-1", 7, Json{{"a", 1}})),
            "The company folder is not a regular directory; no company data was changed.");
  EXPECT_EQ(error_of("load_diesel_document", {{"entityId", "ent-1"}}),
            "The company folder is not a regular directory; no company data was changed.");
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
}  // namespace fuelbook::testing
