// The workspace through the real command table: first starts (empty, an older
// one-company document or only its backup, unfinished removals), the move of the
// older document when the workspace write fails, schema 1 rewritten, the revision
// limit and stale saves. Files on disk hold what the replies said.
#include "commands/sheet_command_fixture.h"
#include "commands/workspace_samples.h"

#include "native/json_reader.h"

#include <cstdint>

namespace fuelbook::testing {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;

constexpr const char* kStale =
    "The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before "
    "continuing.";
constexpr const char* kMoved = "Tolvar moved your existing diesel records into the multi-company workspace.";



class WorkspaceCommands : public SheetCommandFixture {
 protected:
  fs::path file(std::string_view name) const { return data / name; }
  Json on_disk(const fs::path& path) const { return Json::parse(read_file(path)); }
  // The workspace file as the reply's workspace: the same fields and values.
  void expect_file_holds(const OrderedJson& reply_workspace) {
    ASSERT_TRUE(fs::exists(file("workspace.json")));
    EXPECT_EQ(on_disk(file("workspace.json")), Json::parse(reply_workspace.dump()));
  }
  std::vector<std::string> company_folders() const {
    std::vector<std::string> names;
    if (!fs::exists(data / "entities")) return names;
    for (const auto& entry : fs::directory_iterator(data / "entities")) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(WorkspaceCommands, FirstStartInAnEmptyFolder) {
  const OrderedJson reply = ok("load_diesel_workspace", OrderedJson::object());
  const OrderedJson& ws = reply["workspace"];
  EXPECT_EQ(reply.begin().key(), "workspace");
  EXPECT_TRUE(reply["recoveryNotice"].is_null());
  EXPECT_EQ(reply["dataDir"], data.string());
  EXPECT_EQ(reply["migratedLegacy"], false);
  EXPECT_EQ(ws["schemaVersion"], 2);
  EXPECT_EQ(ws["revision"], 0);
  ASSERT_EQ(ws["entities"].size(), 1u);
  EXPECT_EQ(ws["entities"][0]["name"], "");
  EXPECT_EQ(ws["entities"][0]["kind"], "client");
  EXPECT_EQ(ws["activeEntityId"], ws["entities"][0]["id"]);
  EXPECT_TRUE(ws["entities"][0]["id"].get<std::string>().starts_with("ent-"));
  EXPECT_TRUE(ws["demoSession"].is_null());
  expect_file_holds(ws);
  // The file lists its keys in byte order, the reply in the record's order.
  EXPECT_EQ(read_file(file("workspace.json")), stored(on_disk(file("workspace.json"))));
  EXPECT_EQ(ws.dump().substr(0, 17), R"({"schemaVersion":)");
  // The next start reads it back unchanged.
  EXPECT_EQ(ok("load_diesel_workspace", OrderedJson::object())["workspace"], ws);
}

struct LegacyCase {
  const char* why;
  bool active;  // document.json present
  bool backup;  // document.json.bak present
  const char* notice;
};

class LegacyMove : public WorkspaceCommands, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyMove, MovesTheOlderDocumentIntoTheFirstCompany) {
  const LegacyCase& c = GetParam();
  const Json document = {{"business", {{"name", "  Karoo Diesel  "}}}, {"tanks", Json::array()}};
  const Json older = {{"business", {{"name", "Older"}}}};
  if (c.active) write_file(file("document.json"), stored(document));
  if (c.backup) write_file(file("document.json.bak"), stored(c.active ? older : document));
  const OrderedJson reply = ok("load_diesel_workspace", OrderedJson::object());
  EXPECT_EQ(reply["recoveryNotice"], c.notice) << c.why;
  EXPECT_EQ(reply["migratedLegacy"], true);
  const OrderedJson& ws = reply["workspace"];
  ASSERT_EQ(ws["entities"].size(), 1u);
  EXPECT_EQ(ws["entities"][0]["name"], "Karoo Diesel");
  expect_file_holds(ws);
  const std::string id = ws["activeEntityId"];
  EXPECT_EQ(company_folders(), std::vector<std::string>{id});
  EXPECT_EQ(on_disk(data / "entities" / id / "document.json"), document);
  EXPECT_FALSE(fs::exists(file("document.json")));
  EXPECT_EQ(on_disk(file("document.json.migrated")), document);
  // The older file's backup stays where it was.
  EXPECT_EQ(fs::exists(file("document.json.bak")), c.backup);
}

INSTANTIATE_TEST_SUITE_P(
    FirstStart, LegacyMove,
    ::testing::Values(LegacyCase{"the older document", true, false, kMoved},
                      LegacyCase{"the older document and its backup", true, true, kMoved},
                      LegacyCase{"only the older document's backup", false, true,
                                 "Tolvar moved your existing diesel records into the multi-company workspace. The "
                                 "active Fuelbook file was missing. Tolvar restored the last valid backup."}),
    [](const auto& info) { return std::string(info.param.active ? "Active" : "NoActive") + (info.param.backup ? "Backup" : "NoBackup"); });

TEST_F(WorkspaceCommands, AnUnfinishedRemovalRefusesTheFirstStartAndCreatesNothing) {
  write_file(file("document.json"), stored(Json{{"business", {{"name", "Acme"}}}}));
  fs::create_directories(file("retention-delete-staging") / "ent-9");
  EXPECT_EQ(error_of("load_diesel_workspace", OrderedJson::object()),
            "Tolvar found unfinished company-removal data but no durable workspace to reconcile it against. No staged "
            "data was changed.");
  EXPECT_FALSE(fs::exists(file("workspace.json")));
  EXPECT_FALSE(fs::exists(file("entities")));
  EXPECT_TRUE(fs::exists(file("document.json")));
  // An empty staging folder is no obstacle.
  fs::remove(file("retention-delete-staging") / "ent-9");
  EXPECT_EQ(ok("load_diesel_workspace", OrderedJson::object())["migratedLegacy"], true);
}

// The workspace write fails after the older document was copied: the copy is taken
// back and the older file stays, so the next start moves it into exactly one company.
TEST_F(WorkspaceCommands, AFailedWorkspaceWriteLeavesTheOlderDocumentForTheNextStart) {
  const Json document = {{"business", {{"name", "Acme"}}}};
  write_file(file("document.json"), stored(document));
  fs::create_directories(file("workspace.tmp"));  // the atomic write cannot create its temporary file
  const std::string error = error_of("load_diesel_workspace", OrderedJson::object());
  EXPECT_TRUE(error.starts_with("Failed to save workspace safely: ")) << error;
  EXPECT_FALSE(fs::exists(file("workspace.json")));
  EXPECT_TRUE(company_folders().empty());
  EXPECT_EQ(on_disk(file("document.json")), document);
  EXPECT_FALSE(fs::exists(file("document.json.migrated")));

  fs::remove(file("workspace.tmp"));
  const OrderedJson reply = ok("load_diesel_workspace", OrderedJson::object());
  ASSERT_EQ(reply["workspace"]["entities"].size(), 1u);
  EXPECT_EQ(reply["workspace"]["entities"][0]["name"], "Acme");
  EXPECT_EQ(company_folders(), std::vector<std::string>{reply["workspace"]["activeEntityId"].get<std::string>()});
  EXPECT_EQ(on_disk(file("document.json.migrated")), document);
}

TEST_F(WorkspaceCommands, SchemaOneIsRewrittenAsTwoAtTheNextLoad) {
  Json v1 = workspace_json(3, "demo-1");
  v1["schemaVersion"] = 1;
  v1["entities"].push_back(Json{{"id", "demo-1"}, {"name", "Sample farm"}, {"kind", "sample_demo"},
                                {"createdAt", "x"}, {"updatedAt", "y"}});
  v1["demoSession"] = {{"demoEntityId", "demo-1"}, {"returnEntityId", "ent-1"}};
  v1["unknownKey"] = true;
  write_file(file("workspace.json"), stored(v1));
  const OrderedJson ws = ok("load_diesel_workspace", OrderedJson::object())["workspace"];
  EXPECT_EQ(ws["schemaVersion"], 2);
  EXPECT_EQ(ws["revision"], 3);
  EXPECT_TRUE(ws["demoSession"].is_null());
  for (const auto& entity : ws["entities"]) EXPECT_EQ(entity["kind"], "client");
  expect_file_holds(ws);
  EXPECT_FALSE(on_disk(file("workspace.json")).contains("unknownKey"));
}

TEST_F(WorkspaceCommands, AbsentRevisionAndSessionReadAsZeroAndNull) {
  Json ws = workspace_json(0);
  ws.erase("revision");
  ws.erase("demoSession");
  write_file(file("workspace.json"), stored(ws));
  const std::string before = read_file(file("workspace.json"));
  const OrderedJson reply = ok("load_diesel_workspace", OrderedJson::object())["workspace"];
  EXPECT_EQ(reply["revision"], 0);
  EXPECT_TRUE(reply["demoSession"].is_null());
  EXPECT_EQ(read_file(file("workspace.json")), before) << "nothing to rewrite";
}

TEST_F(WorkspaceCommands, ADamagedWorkspaceIsNotRepaired) {
  write_file(file("workspace.json"), "{\"schemaVersion\": 2,");
  const std::string error = error_of("load_diesel_workspace", OrderedJson::object());
  EXPECT_TRUE(error.starts_with("Fuelbook state JSON is invalid in '")) << error;
  EXPECT_EQ(read_file(file("workspace.json")), "{\"schemaVersion\": 2,");
  write_file(file("workspace.json"), stored(Json{{"schemaVersion", "2"}}));
  EXPECT_TRUE(error_of("load_diesel_workspace", OrderedJson::object()).starts_with("workspace.json is invalid: "));
}

// Revisions up to 2^53 - 1 fit the page's numbers exactly; the save past it is refused.
TEST_F(WorkspaceCommands, TheRevisionStopsAtTheLargestExactNumber) {
  constexpr std::uint64_t kLast = 9007199254740991ull;
  write_file(file("workspace.json"), stored(workspace_json(kLast - 1)));
  const OrderedJson saved =
      ok("save_diesel_workspace", {{"expectedRevision", kLast - 1}, {"workspace", workspace_json(kLast - 1)}});
  EXPECT_EQ(saved["revision"], kLast);
  expect_file_holds(saved);
  const std::string before = read_file(file("workspace.json"));
  EXPECT_EQ(error_of("save_diesel_workspace", {{"expectedRevision", kLast}, {"workspace", workspace_json(kLast)}}),
            "The Diesel workspace revision limit was reached. No data was changed.");
  EXPECT_EQ(read_file(file("workspace.json")), before);
}

TEST_F(WorkspaceCommands, SavesRaiseTheRevisionByOneAndRefuseStaleBases) {
  write_file(file("workspace.json"), stored(workspace_json(5)));
  const std::string before = read_file(file("workspace.json"));
  struct Case {
    std::uint64_t expected;
    std::uint64_t given;
    const char* why;
  };
  for (const Case& c : {Case{4, 5, "the page's workspace is not the one it names"},
                        Case{4, 4, "the file holds a newer revision"}}) {
    EXPECT_EQ(error_of("save_diesel_workspace", {{"expectedRevision", c.expected}, {"workspace", workspace_json(c.given)}}),
              kStale)
        << c.why;
    EXPECT_EQ(read_file(file("workspace.json")), before) << c.why;
  }
  Json schema1 = workspace_json(5);
  schema1["schemaVersion"] = 1;
  EXPECT_EQ(error_of("save_diesel_workspace", {{"expectedRevision", 5}, {"workspace", schema1}}),
            "The next workspace must use the current schema.");
  const OrderedJson saved = ok("save_diesel_workspace", {{"expectedRevision", 5}, {"workspace", workspace_json(5)}});
  EXPECT_EQ(saved["revision"], 6);
  expect_file_holds(saved);
}

TEST_F(WorkspaceCommands, ASaveWithoutAStoredWorkspaceFailsOnItsRead) {
  const std::string error =
      error_of("save_diesel_workspace", {{"expectedRevision", 0}, {"workspace", workspace_json(0)}});
  EXPECT_TRUE(error.starts_with("Cannot verify the workspace before saving: Failed to read Fuelbook state '")) << error;
  EXPECT_FALSE(fs::exists(file("workspace.json")));
}

TEST_F(WorkspaceCommands, WorkspaceRulesFirstFailureFirst) {
  struct Case {
    std::function<void(Json&)> change;
    const char* error;
  };
  const Case cases[] = {
      {[](Json& w) { w["schemaVersion"] = 3; }, "Unsupported Diesel workspace schema version 3."},
      {[](Json& w) { w["entities"] = Json::array(); }, "workspace.json has no companies."},
      {[](Json& w) { w["revision"] = 9007199254740992ull; }, "workspace.json revision is outside the supported range."},
      {[](Json& w) { w["entities"][0]["id"] = "bad id"; }, "Invalid company id."},
      {[](Json& w) { w["entities"].push_back(w["entities"][0]); }, "workspace.json contains duplicate company ids."},
      {[](Json& w) { w["activeEntityId"] = "ent-2"; }, "workspace.json active company is missing."},
      {[](Json& w) {
         w["entities"][0]["kind"] = "sample_demo";
         w["demoSession"] = nullptr;
       },
       "workspace.json sample demo is missing its client return link."},
      {[](Json& w) {
         w["entities"][0]["kind"] = "sample_demo";
         w["demoSession"] = {{"demoEntityId", "ent-1"}, {"returnEntityId", "ent-1"}};
       },
       "workspace.json sample-demo return link is invalid; client data was not changed."},
  };
  for (const Case& c : cases) {
    Json w = workspace_json(0);
    c.change(w);
    EXPECT_EQ(error_of("save_diesel_workspace", {{"expectedRevision", w.value("revision", 0ull)}, {"workspace", w}}),
              c.error);
  }
  EXPECT_FALSE(fs::exists(file("workspace.json")));
}

// Arguments are read before the command's work: a bad one touches no folder.
TEST_F(WorkspaceCommands, ArgumentErrorsComeBeforeTheDataFolderIsTouched) {
  fs::remove_all(data);
  struct Case {
    const char* command;
    OrderedJson args;
    const char* names;
  };
  const Case cases[] = {
      {"save_diesel_document",
       {{"entityId", "ent-1"}, {"expectedWorkspaceRevision", 1.5}, {"allowUnregisteredEntity", false}, {"document", 1}},
       "'expectedWorkspaceRevision'"},
      {"save_diesel_document",
       {{"entityId", "ent-1"}, {"expectedWorkspaceRevision", -1}, {"allowUnregisteredEntity", false}, {"document", 1}},
       "'expectedWorkspaceRevision'"},
      {"save_diesel_workspace", {{"expectedRevision", 1}}, "'workspace'"},
      {"save_diesel_workspace", OrderedJson::object(), "'expectedRevision'"},
      {"save_diesel_workspace", {{"expectedRevision", 1}, {"workspace", {{"schemaVersion", 2}}}}, "'workspace'"},
      {"load_diesel_document", OrderedJson::object(), "'entityId'"},
  };
  for (const Case& c : cases) {
    const std::string error = error_of(c.command, c.args);
    EXPECT_TRUE(error.starts_with(std::string("Invalid argument ") + c.names + " for command " + c.command)) << error;
    EXPECT_FALSE(fs::exists(data)) << c.command << " " << c.args.dump();
  }
}

}  // namespace
}  // namespace fuelbook::testing
