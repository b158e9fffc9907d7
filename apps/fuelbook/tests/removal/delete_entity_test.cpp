// Company removal through the real command table: backups the page's own writer made
// in Node and variants crafted with openpyxl (written before these tests run), the
// argument and transition checks, staging, and the next start's reconcile. Every
// refusal leaves the company folder and the workspace exactly as they were.
#include "commands/sheet_command_fixture.h"

#include "native/sha256.h"

namespace fuelbook::testing {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;

// The build defines this folder. A sample is `<name>.xlsx` with a `<name>.document.json`, and a
// `<name>.files` folder only where the company has retained files.
const fs::path kSamples = FUELBOOK_RETENTION_SAMPLES;
// The answer when the archived document and the live document.json differ as JSON values.
constexpr const char* kChanged =
    "The company changed after its Excel backup was created. Create a new backup before removing it.";
// The answer when the document still matches but the files beside it differ from the archive.
constexpr const char* kFilesChanged =
    "The company files changed after the Excel backup was created. Create a new complete backup before removing it.";

// The time stamps are fixed, so two entries built from the same id and name compare equal. A
// transition case therefore differs from the durable workspace only where it means to.
Json entry(const std::string& id, const std::string& name, const std::string& kind = "client") {
  return {{"id", id}, {"name", name}, {"kind", kind}, {"createdAt", "2026-01-01T00:00:00.000Z"},
          {"updatedAt", "2026-01-02T00:00:00.000Z"}};
}

// With the default active id ent-1, taking out ent-2 is the removal of an inactive company. The
// last-client cases build their own workspace instead.
Json two_clients(std::uint64_t revision, const std::string& active = "ent-1") {
  return {{"schemaVersion", 2}, {"revision", revision}, {"activeEntityId", active},
          {"entities", Json::array({entry("ent-1", "Acme Farms"), entry("ent-2", "Rietvlei Citrus")})},
          {"demoSession", nullptr}};
}

// The whole state a refusal must leave alone: every path below the data folder with
// the bytes of its files.
std::map<std::string, std::string> snapshot(const fs::path& data) {
  // A sorted map, so comparing two snapshots does not depend on the order in which the directory
  // is walked.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    const std::string name = fs::relative(e.path(), data).string();
    // The lock file is left out, so its appearing or changing during a command does not count as a
    // change of state.
    if (name == ".diesel-storage.lock") continue;
    // Folders get a marker in place of bytes, so an empty folder that was added or removed also
    // shows up as a difference.
    files[name] = e.is_regular_file() ? read_file(e.path()) : std::string("<folder>");
  }
  return files;
}

// Starts each test with a workspace at revision 4 that lists ent-1 and ent-2, and with a live
// folder for both. ent-1 is the bystander whose folder must survive, while ent-2 is the company
// being removed and holds the documents and files of a sample.
class RemoveCompany : public SheetCommandFixture {
 protected:
  void SetUp() override {
    SheetCommandFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so absent samples give this one
    // message instead of a row of misleading refusals.
    ASSERT_TRUE(fs::exists(kSamples / "no-files.xlsx")) << "the retention samples were not written";
    write_file(data / "workspace.json", write_json_pretty(two_clients(4)));
    fs::create_directories(company("ent-1"));
    write_file(company("ent-1") / "document.json", "{\"business\":{\"name\":\"Acme Farms\"}}");
    install("no-files");
  }
  // This member hides the free function of the same name, so the call must be qualified or it
  // would call itself.
  static std::string write_json_pretty(const Json& v) { return tolvar::write_json_pretty(v); }
  fs::path company(const std::string& id) const { return data / "entities" / id; }

  // Company ent-2 as the sample's document and retained files.
  void install(const std::string& sample, const std::string& document = "") {
    // Cleared first because the command compares files one for one: anything left from an earlier
    // sample would be refused as an extra file.
    fs::remove_all(company("ent-2"));
    fs::create_directories(company("ent-2"));
    // `document` takes the JSON from another sample while the files still come from `sample`. For
    // example, install("no-files", "integer") pairs integer.document.json with the files of
    // no-files.
    fs::copy_file(kSamples / ((document.empty() ? sample : document) + ".document.json"), company("ent-2") / "document.json");
    const fs::path files = kSamples / (sample + ".files");
    // Copies the contents of the folder next to document.json. Nothing is overwritten: a file name
    // already present makes the copy throw.
    if (fs::exists(files)) fs::copy(files, company("ent-2"), fs::copy_options::recursive);
  }

  // The saved backup outside the data folder: its path, size and SHA-256 as arguments.
  OrderedJson args(const std::string& workbook, const Json& next, const std::string& id = "ent-2",
                   const std::string& name = "backup.xlsx") {
    const fs::path saved = dir.path() / "saved" / name;
    fs::create_directories(saved.parent_path());
    // Overwriting is needed because the loops below save one workbook after another under the same
    // default name.
    fs::copy_file(kSamples / (workbook + ".xlsx"), saved, fs::copy_options::overwrite_existing);
    // Size and digest come from the saved copy itself, so the arguments agree with the file unless
    // a test changes one on purpose.
    const std::string bytes = read_file(saved);
    return {{"entityId", id}, {"backupPath", saved.string()}, {"expectedBackupBytes", bytes.size()},
            {"expectedBackupSha256", tolvar::sha256_fingerprint(bytes)}, {"nextWorkspace", OrderedJson::parse(next.dump())}};
  }

  // ent-2 stands at index 1. The revision stays the one the page started from: the command is
  // given 4 and stores 5.
  Json without_ent2(std::uint64_t revision = 4) {
    Json next = two_clients(revision);
    next["entities"].erase(1);
    return next;
  }

  // Runs a removal that must fail and hands back its error for comparison. The snapshots around
  // the call check on every use that nothing below the data folder moved or changed, so callers
  // need not repeat that.
  std::string refused(const OrderedJson& arguments) {
    const auto before = snapshot(data);
    std::string error = error_of("delete_diesel_entity", arguments);
    EXPECT_EQ(snapshot(data), before) << error;
    return error;
  }
};

// Takes each sample through a whole removal and checks the reply, the folders and the stored
// workspace.
TEST_F(RemoveCompany, WorkbooksFromThePageWriterAreAcceptedAndTheCompanyIsGone) {
  for (const std::string sample : {"no-files", "small-files", "long-json", "emoji", "literal-escape", "non-finite"}) {
    SCOPED_TRACE(sample);
    // The previous round left revision 5 and a single company, so both the workspace and the ent-2
    // folder are put back before the next sample.
    write_file(data / "workspace.json", write_json_pretty(two_clients(4)));
    install(sample);
    const OrderedJson reply = ok("delete_diesel_entity", args(sample, without_ent2()));
    EXPECT_EQ(reply["cleanupPending"], false);
    EXPECT_EQ(reply["workspace"]["revision"], 5);
    EXPECT_EQ(reply["workspace"]["activeEntityId"], "ent-1");
    EXPECT_FALSE(fs::exists(company("ent-2")));
    EXPECT_TRUE(fs::exists(company("ent-1") / "document.json"));
    // The staging folder itself stays behind but must be empty; is_empty throws if the folder does
    // not exist.
    EXPECT_TRUE(fs::is_empty(data / "retention-delete-staging"));
    // Read back from disk, because the reply alone would not prove that the new revision was
    // written.
    const Json stored = Json::parse(read_file(data / "workspace.json"));
    EXPECT_EQ(stored["revision"], 5);
    EXPECT_EQ(stored["entities"].size(), 1u);
  }
}

// Runs variants of one workbook against the same live company, so that a different outcome comes
// from the archive's cells.
TEST_F(RemoveCompany, CraftedArchivesAreReadByTheirCellsAndRefusedWithTheirSentence) {
  install("small-files");
  // An empty sentence marks a variant that must be accepted; the others must be refused with
  // exactly the sentence given.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"shuffled", ""},
      {"plus-two", ""},
      {"two-point-zero", ""},
      {"chunks-1-3-of-2", "The Full Data Archive worksheet has incomplete chunks."},
      {"counts-differ", "The Full Data Archive worksheet has incomplete chunks."},
      {"chunk-minus-two", "A full-data archive row has an invalid chunk number."},
      {"chunk-two-point-five", "A full-data archive row has an invalid chunk number."},
      {"chunk-number-two-point-five", "A full-data archive row has an invalid chunk number."},
      {"chunk-empty", "A full-data archive row has an invalid chunk number."},
      {"header-twice", "The Full Data Archive worksheet contains more than one 'Chunk' column."},
      {"header-missing", "The Full Data Archive worksheet is missing 'JSON'."},
      {"upper-sha", "An evidence-file archive row contains an invalid lowercase SHA-256."},
      {"dot-dot-path", "The Evidence File Archive contains an unsafe or empty stored path."},
      {"bad-base64", "The Evidence File Archive contains invalid Base64 for 'evidence/three.pdf'."},
      {"size-mismatch", "The Evidence File Archive byte size does not match 'evidence/three.pdf'."},
  };
  for (const auto& [variant, sentence] : cases) {
    SCOPED_TRACE(variant);
    if (sentence.empty()) {
      write_file(data / "workspace.json", write_json_pretty(two_clients(4)));
      install("small-files");
      EXPECT_EQ(ok("delete_diesel_entity", args(variant, without_ent2()))["workspace"]["revision"], 5);
      EXPECT_FALSE(fs::exists(company("ent-2")));
      // The accepted removal has just deleted the folder, so it is installed again for the cases
      // that follow.
      install("small-files");
    } else {
      write_file(data / "workspace.json", write_json_pretty(two_clients(4)));
      // No reinstall is needed on this branch, since refused() has already checked that the
      // company folder is unchanged.
      EXPECT_EQ(refused(args(variant, without_ent2())), sentence);
    }
  }
}

// The two refusals come first and leave ent-2 in place, so the accepted workbook at the end is
// judged against the same live document.
TEST_F(RemoveCompany, TheArchivedDocumentMustEqualTheLiveOneAsJsonValues) {
  install("no-files", "integer");
  EXPECT_EQ(refused(args("one-point-zero", without_ent2())), kChanged);
  EXPECT_EQ(refused(args("small-files", without_ent2())), kChanged);
  ok("delete_diesel_entity", args("one-point-zero-same", without_ent2()));  // key order and spacing differ only
  EXPECT_FALSE(fs::exists(company("ent-2")));
}

// In all three cases the document still matches, so the refusal comes from the comparison of
// files: changed bytes, an extra file beside archived ones, and a file where the sample has none.
TEST_F(RemoveCompany, RetainedFilesMustMatchTheArchiveOneForOne) {
  install("small-files");
  write_file(company("ent-2") / "notes.txt", "\x0b");  // same size, other bytes
  EXPECT_EQ(refused(args("small-files", without_ent2())), kFilesChanged);
  // Installing again undoes the altered notes.txt, which leaves the added .bak file as the only
  // difference.
  install("small-files");
  write_file(company("ent-2") / "document.json.bak", "{}");
  EXPECT_EQ(refused(args("small-files", without_ent2())), kFilesChanged);
  install("no-files");
  write_file(company("ent-2") / "evidence/late.pdf", "%PDF-");
  EXPECT_EQ(refused(args("no-files", without_ent2())), kFilesChanged);
}

// Changes one argument of a valid request at a time, so each refusal can be traced to a single
// check. The accepted request comes last because it deletes the company.
TEST_F(RemoveCompany, TheBackupArgumentsAndFileAreCheckedFirst) {
  OrderedJson a = args("no-files", without_ent2());
  const auto with = [&](const std::string& key, const OrderedJson& value) {
    OrderedJson changed = a;
    changed[key] = value;
    return changed;
  };
  EXPECT_EQ(refused(with("backupPath", "")), "A saved Excel backup path is required before removal.");
  // The test creates none of these files, and the answer is still about the extension.
  for (const char* path : {"/tmp/backup.xlsx.tmp", "/tmp/backup", "/tmp/backup.xls"}) {
    EXPECT_EQ(refused(with("backupPath", path)), "The company backup must be a saved .xlsx workbook.") << path;
  }
  EXPECT_EQ(refused(with("expectedBackupBytes", 0)), "The saved company backup has an invalid size.");
  // 100 MiB is 100 * 1024 * 1024 = 104857600 bytes, so this value is one byte over.
  EXPECT_EQ(refused(with("expectedBackupBytes", 104857601)), "The saved company backup has an invalid size.");
  EXPECT_EQ(refused(with("expectedBackupSha256", "abc")), "The saved company backup SHA-256 is invalid.");
  // Sixty-four hexadecimal digits pass the check of form that "abc" fails, so this refusal comes
  // from comparing the digest with the file.
  EXPECT_EQ(refused(with("expectedBackupSha256", std::string(64, '0'))),
            "The saved company backup SHA-256 does not match the completed export.");
  EXPECT_EQ(refused(with("expectedBackupBytes", a["expectedBackupBytes"].get<std::uint64_t>() + 1)),
            "The saved company backup size does not match the completed export.");
  // Only the beginning is compared, because the cause of the failed read follows it.
  EXPECT_TRUE(refused(with("backupPath", (dir.path() / "missing.xlsx").string()))
                  .starts_with("Cannot verify the saved company backup: "));
  // The link leads to a workbook that is otherwise acceptable, so it is refused for being a link
  // and not for its content.
  const fs::path link = dir.path() / "saved" / "link.xlsx";
  fs::create_symlink(a["backupPath"].get<std::string>(), link);
  EXPECT_EQ(refused(with("backupPath", link.string())), "The saved company backup must be a regular workbook file.");
  // The same valid bytes as the accepted backup: only the location is wrong.
  const fs::path inside = data / "inside.xlsx";
  fs::copy_file(a["backupPath"].get<std::string>(), inside);
  EXPECT_EQ(error_of("delete_diesel_entity", with("backupPath", inside.string())),
            "Save the company backup outside Tolvar's application-data folder.");
  EXPECT_TRUE(fs::exists(company("ent-2")));

  // Capitals in the extension and a digest in upper case with spaces are accepted.
  OrderedJson capital = args("no-files", without_ent2(), "ent-2", "BACKUP.XLSX");
  std::string digest = capital["expectedBackupSha256"].get<std::string>();
  std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
  capital["expectedBackupSha256"] = "  " + digest + " ";
  ok("delete_diesel_entity", capital);
  EXPECT_FALSE(fs::exists(company("ent-2")));
}

// The backup matches ent-2 in every case, so the refusals come from comparing the workspace on
// disk with the one the page proposes.
TEST_F(RemoveCompany, TheNextWorkspaceMustBeAPureRemoval) {
  // Starts from a valid removal and applies one change to it, so each case built this way breaks a
  // single rule.
  const auto next_with = [&](const std::function<void(Json&)>& change, std::uint64_t revision = 4) {
    Json next = without_ent2(revision);
    change(next);
    return next;
  };
  // Here ent-2 is both the only company and the active one, so removing it needs a replacement in
  // the next workspace.
  const Json one_client = {{"schemaVersion", 2}, {"revision", 4}, {"activeEntityId", "ent-2"},
                           {"entities", Json::array({entry("ent-2", "Rietvlei Citrus")})}, {"demoSession", nullptr}};
  // `durable` is written to disk before the call, and `next` is what the page asks to have stored.
  struct Case {
    std::string why;
    Json durable;
    Json next;
    std::string sentence;
  };
  const std::vector<Case> cases = {
      {"stale revision", two_clients(4), without_ent2(3),
       "The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before continuing."},
      {"still present", two_clients(4), two_clients(4), "The removed company is still present in the next workspace."},
      {"another renamed", two_clients(4), next_with([](Json& n) { n["entities"][0]["name"] = "Other"; }),
       "The company-removal transition changed another company."},
      {"one added", two_clients(4), next_with([](Json& n) { n["entities"].push_back(entry("ent-3", "")); }),
       "The company-removal transition unexpectedly added a company."},
      {"last client, two added", one_client,
       Json{{"schemaVersion", 2}, {"revision", 4}, {"activeEntityId", "ent-3"},
            {"entities", Json::array({entry("ent-3", ""), entry("ent-4", "")})}, {"demoSession", nullptr}},
       "Removing the last company must create exactly one empty client workspace."},
      {"not in the workspace", Json{{"schemaVersion", 2}, {"revision", 4}, {"activeEntityId", "ent-1"},
                                    {"entities", Json::array({entry("ent-1", "Acme")})}, {"demoSession", nullptr}},
       without_ent2(), "That company is not in the durable workspace."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_file(data / "workspace.json", write_json_pretty(c.durable));
    EXPECT_EQ(refused(args("no-files", c.next)), c.sentence);
  }

  // An inactive removal keeps the active company; switching it is refused.
  Json three = two_clients(4, "ent-1");
  three["entities"].push_back(entry("ent-3", "Third"));
  write_file(data / "workspace.json", write_json_pretty(three));
  Json switched = three;
  // Taking out index 1 leaves ent-1 and ent-3. That alone would be a valid removal; moving the
  // active id from ent-1 to ent-3 is what gets refused.
  switched["entities"].erase(1);
  switched["activeEntityId"] = "ent-3";
  EXPECT_EQ(refused(args("no-files", switched)), "Removing an inactive company cannot switch the active company.");

  // Removing the last client with exactly one new client made active.
  write_file(data / "workspace.json", write_json_pretty(one_client));
  const Json replaced = {{"schemaVersion", 2}, {"revision", 4}, {"activeEntityId", "ent-new"},
                         {"entities", Json::array({entry("ent-new", "")})}, {"demoSession", nullptr}};
  const OrderedJson reply = ok("delete_diesel_entity", args("no-files", replaced));
  EXPECT_EQ(reply["workspace"]["activeEntityId"], "ent-new");
  EXPECT_EQ(reply["workspace"]["revision"], 5);
  EXPECT_FALSE(fs::exists(company("ent-2")));
}

// An empty folder under the company's id is enough to block the removal, and the live folder stays
// as it was.
TEST_F(RemoveCompany, AStagedFolderLeftBehindRefusesASecondRemoval) {
  fs::create_directories(data / "retention-delete-staging" / "ent-2");
  EXPECT_EQ(refused(args("no-files", without_ent2())),
            "A protected staging folder already exists for this company. Restart Tolvar to reconcile it before removing "
            "the company again.");
}

TEST_F(RemoveCompany, AFailedWorkspaceWriteMovesTheCompanyBack) {
  // The atomic write's temporary name taken by a folder: the write cannot begin.
  fs::create_directories(data / "workspace.tmp" / "blocked");
  const std::string before = read_file(data / "workspace.json");
  const std::string error = error_of("delete_diesel_entity", args("no-files", without_ent2()));
  EXPECT_TRUE(error.starts_with("The company folder was restored because the workspace could not be saved: ")) << error;
  // The document is found under the live path again, which shows that the staged folder was moved
  // back after the failed write.
  EXPECT_TRUE(fs::exists(company("ent-2") / "document.json"));
  EXPECT_EQ(read_file(data / "workspace.json"), before);
}

// Builds by hand the states an interrupted removal can leave on disk, then loads the workspace,
// which is when staged folders are reconciled. Whether the workspace still lists the company
// decides between restoring it and finishing the cleanup.
class ReconcileAtLoad : public RemoveCompany {
 protected:
  fs::path staged(const std::string& id) const { return data / "retention-delete-staging" / id; }
  void stage(const std::string& id) {
    // The rename needs an existing parent folder. It moves the company as a whole, so the live
    // folder is gone afterwards.
    fs::create_directories(staged(id).parent_path());
    fs::rename(company(id), staged(id));
  }
};

TEST_F(ReconcileAtLoad, ACrashAfterStagingRestoresTheCompany) {
  stage("ent-2");  // the workspace still lists it: the commit never happened
  const OrderedJson reply = ok("load_diesel_workspace");
  EXPECT_EQ(reply["recoveryNotice"],
            "Tolvar restored company 'ent-2' after an interrupted removal. No company data was deleted.");
  EXPECT_TRUE(fs::exists(company("ent-2") / "document.json"));
  EXPECT_EQ(reply["workspace"]["revision"], 4);
  // The first load emptied the staging area, so a second one has nothing to report and the notice
  // is null.
  EXPECT_TRUE(ok("load_diesel_workspace")["recoveryNotice"].is_null());
}

TEST_F(ReconcileAtLoad, ACrashAfterTheWorkspaceWriteFinishesTheCleanup) {
  stage("ent-2");
  // Revision 5 without ent-2 is what a committed removal from revision 4 leaves on disk, so the
  // staged folder is now only a leftover.
  write_file(data / "workspace.json", write_json_pretty(without_ent2(5)));
  const OrderedJson reply = ok("load_diesel_workspace");
  EXPECT_EQ(reply["recoveryNotice"],
            "Tolvar completed protected cleanup for company 'ent-2', which was already removed after backup.");
  EXPECT_FALSE(fs::exists(staged("ent-2")));
  EXPECT_FALSE(fs::exists(company("ent-2")));
}

TEST_F(ReconcileAtLoad, LiveAndStagedFoldersTogetherAreLeftAlone) {
  fs::create_directories(staged("ent-2"));
  // The staged document differs from the live one, so the snapshot would reveal either folder
  // being copied over the other.
  write_file(staged("ent-2") / "document.json", "{\"staged\":true}");
  const auto before = snapshot(data);
  EXPECT_EQ(ok("load_diesel_workspace")["recoveryNotice"],
            "Tolvar found both the live and protected staged folders for company 'ent-2'. Neither folder was changed; "
            "review the local data before removing this company again.");
  EXPECT_EQ(snapshot(data), before);
}

TEST_F(ReconcileAtLoad, AStagedNameThatIsNotItsOwnCheckedIdStopsTheLoad) {
  // The first name is a valid id followed by a space, so it is refused for its spelling. The
  // second contains a character that ids may not have.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ent-2 ", "An unfinished company-removal folder has a non-canonical company id; no staged data was changed."},
      {"bad!id", "An unfinished company-removal folder has an invalid company id; no staged data was changed."},
  };
  for (const auto& [name, sentence] : cases) {
    SCOPED_TRACE(name);
    // Removes the folder of the previous case, so only one bad name is staged at a time.
    fs::remove_all(data / "retention-delete-staging");
    fs::create_directories(staged(name));
    const auto before = snapshot(data);
    EXPECT_EQ(error_of("load_diesel_workspace"), sentence);
    EXPECT_EQ(snapshot(data), before);
  }
  fs::remove_all(data / "retention-delete-staging");
  fs::create_directories(data / "retention-delete-staging");
  // A plain file where a company folder is expected; its name has the form of a valid id, so only
  // its type is wrong.
  write_file(staged("ent-9"), "a file");
  EXPECT_EQ(error_of("load_diesel_workspace"),
            "An unfinished company-removal entry is not a regular directory; no staged data was changed.");
}

}  // namespace
}  // namespace fuelbook::testing
