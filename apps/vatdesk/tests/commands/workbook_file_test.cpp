// The workbook file through load_vat_workbook and save_vat_workbook: recovery from
// the backup, the backup one save behind, the stale temporary file, and what each
// failure leaves on disk. Every case checks the reply or sentence and every file's bytes.
#include "../support.h"

#include "commands/workbook_file.h"
#include "native/json_reader.h"

#include <functional>

using namespace vatdesk::testing;
using tolvar::OrderedJson;

namespace {

// Runs load_vat_workbook and save_vat_workbook against files placed in a temporary folder, then
// compares the reply and the bytes left on disk. Loads are mostly a table: load_cases gives the
// files before, the expected reply or sentence, and a function from the files before to those
// after, and LoadWorkbook plays one row per test. Sequences of saves and blocked writes have tests
// of their own. Expected file contents mostly come from stored, and the wording of a parse failure
// comes from the parser itself.
const std::string kDoc = R"({"version":2,"clients":[{"id":"c1","clientName":"Acme"}],"activeClientId":null})";
// Compact and unsorted, unlike what a save writes, so a backup left alone can be told from one
// that was rewritten: after a recovery the active file holds stored(kBackupDoc) while the backup
// keeps these exact bytes.
const std::string kBackupDoc = R"({"version":2,"clients":[],"updatedAt":"2025-01-01T00:00:00.000Z"})";
// The JSON after the three mark bytes is valid, so the mark alone is the reason for the refusal.
const std::string kBom = "\xEF\xBB\xBF{\"version\":2}";
const std::string kTrailingComma = "{\"version\":2,}";

// The reader's own refusal of a file's bytes, as the sentences carry it.
std::string reader_error(const std::string& bytes) {
  auto parsed = tolvar::parse_json_strict(bytes);
  // Guards the test data: a text that parses has no error to quote and does not belong in a
  // damaged-file case.
  EXPECT_FALSE(parsed.ok());
  return parsed.ok() ? "" : parsed.error();
}

using Files = std::map<std::string, std::string>;

// Exactly one of reply and error is set in a row; nullptr leaves the other empty, and the test
// picks its branch by that. Both take the folder because its path is not known when the table is
// built.
struct LoadCase {
  std::string name;
  Files before;
  // The expected reply, or the expected sentence (built from the folder's path).
  std::function<OrderedJson(const fs::path&)> reply;
  std::function<std::string(const fs::path&)> error;
  std::function<Files(const Files& before)> after;
};

OrderedJson reply_of(const std::optional<std::string>& workbook, std::optional<std::string> notice, bool recovered) {
  OrderedJson r = OrderedJson::object();
  // The text passes through Json first, so the expected member order is Json's and not that of the
  // text. An absent document and the text "null" both give a null member.
  r["workbook"] = workbook ? OrderedJson(tolvar::Json::parse(*workbook)) : OrderedJson(nullptr);
  r["recoveryNotice"] = notice ? OrderedJson(*notice) : OrderedJson(nullptr);
  r["recoveredFromBackup"] = recovered;
  return r;
}

std::string damaged_notice(const fs::path& dir) {
  return "The saved Vatdesk file was damaged. Tolvar restored the last valid backup and preserved the damaged file as '" +
         (dir / kCorrupt).string() + "'.";
}
const std::string kMissingNotice = "The active Vatdesk file was missing. Tolvar restored the last valid backup.";

// The path and the bytes must belong together, since the sentence ends with the parser's error for
// exactly these bytes.
std::string invalid(const fs::path& dir, const char* name, const std::string& bytes) {
  return "Vatdesk state JSON is invalid in '" + (dir / name).string() + "': " + reader_error(bytes);
}

Files unchanged(const Files& before) { return before; }
// Takes the map by value and returns the changed copy, so calls can be nested to describe several
// changes. No bytes removes the file, while "" means a file of zero length, as in the damaged copy
// of an empty active file.
Files with(Files files, const std::string& name, std::optional<std::string> bytes) {
  if (bytes) files[name] = *bytes;
  else files.erase(name);
  return files;
}

// A readable active file wins even over a damaged backup, which is then left alone. A damaged
// active file is kept as kCorrupt and rewritten from the backup in stored form; a missing one is
// rewritten without a damaged copy. A backup holding null counts as valid: its reply has a null
// workbook like FirstStart, but recoveredFromBackup is true. When nothing can be recovered, only a
// stale active temporary file may go.
std::vector<LoadCase> load_cases() {
  return {
      {"FirstStart", {}, [](const fs::path&) { return reply_of(std::nullopt, std::nullopt, false); }, nullptr, unchanged},
      {"ValidActive", {{kActive, stored(kDoc)}, {kBackup, "damaged"}},
       [](const fs::path&) { return reply_of(kDoc, std::nullopt, false); }, nullptr, unchanged},
      {"RepeatedKeyKeepsLastValue", {{kActive, R"({"a":1,"b":{"x":1,"x":2},"a":3})"}},
       [](const fs::path&) { return reply_of(R"({"a":3,"b":{"x":2}})", std::nullopt, false); }, nullptr, unchanged},
      {"ZeroByteActiveWithValidBackup", {{kActive, ""}, {kBackup, kBackupDoc}},
       [](const fs::path& d) { return reply_of(kBackupDoc, damaged_notice(d), true); }, nullptr,
       [](const Files& b) { return with(with(b, kActive, stored(kBackupDoc)), kCorrupt, ""); }},
      {"ByteOrderMarkWithValidBackup", {{kActive, kBom}, {kBackup, kBackupDoc}},
       [](const fs::path& d) { return reply_of(kBackupDoc, damaged_notice(d), true); }, nullptr,
       [](const Files& b) { return with(with(b, kActive, stored(kBackupDoc)), kCorrupt, kBom); }},
      {"TrailingCommaReplacesAnEarlierDamagedCopy",
       {{kActive, kTrailingComma}, {kBackup, kBackupDoc}, {kCorrupt, "an older damaged copy"}},
       [](const fs::path& d) { return reply_of(kBackupDoc, damaged_notice(d), true); }, nullptr,
       [](const Files& b) { return with(with(b, kActive, stored(kBackupDoc)), kCorrupt, kTrailingComma); }},
      {"DamagedActiveWithoutBackup", {{kActive, kTrailingComma}}, nullptr,
       [](const fs::path& d) {
         // With no backup file at all, only the active file's error is reported.
         return "Vatdesk could not open the saved file and no valid backup is available. " +
                invalid(d, kActive, kTrailingComma);
       },
       unchanged},
      {"BothDamaged", {{kActive, kTrailingComma}, {kBackup, kBom}}, nullptr,
       [](const fs::path& d) {
         // Both files exist and neither parses, so the sentence carries both errors, the active
         // one first. No damaged copy is made, because nothing is about to overwrite the active
         // file.
         return "Vatdesk could not open the saved file or its backup. Active error: " + invalid(d, kActive, kTrailingComma) +
                " Backup error: " + invalid(d, kBackup, kBom);
       },
       unchanged},
      {"MissingActiveWithDamagedBackup", {{kBackup, "[1,2"}}, nullptr,
       [](const fs::path& d) { return invalid(d, kBackup, "[1,2"); }, unchanged},
      {"MissingActiveWithValidBackup", {{kBackup, kBackupDoc}},
       [](const fs::path&) { return reply_of(kBackupDoc, kMissingNotice, true); }, nullptr,
       [](const Files& b) { return with(b, kActive, stored(kBackupDoc)); }},
      {"NullBackupRestoresNull", {{kBackup, "null"}},
       [](const fs::path&) { return reply_of("null", kMissingNotice, true); }, nullptr,
       [](const Files& b) { return with(b, kActive, stored("null")); }},
      {"NullBackupForADamagedActive", {{kActive, "nul"}, {kBackup, " null "}},
       [](const fs::path& d) { return reply_of("null", damaged_notice(d), true); }, nullptr,
       [](const Files& b) { return with(with(b, kActive, stored("null")), kCorrupt, "nul"); }},
      {"StaleActiveTempRemoved", {{kActive, stored(kDoc)}, {kActiveTemp, "half a write"}, {kBackupTemp, "kept"}},
       [](const fs::path&) { return reply_of(kDoc, std::nullopt, false); }, nullptr,
       [](const Files& b) { return with(b, kActiveTemp, std::nullopt); }},
      {"StaleActiveTempRemovedWhenTheLoadFails", {{kActive, kTrailingComma}, {kActiveTemp, "half a write"}}, nullptr,
       [](const fs::path& d) {
         // The same failure as without the temporary file: removing the leftover does not depend
         // on the load succeeding.
         return "Vatdesk could not open the saved file and no valid backup is available. " +
                invalid(d, kActive, kTrailingComma);
       },
       [](const Files& b) { return with(b, kActiveTemp, std::nullopt); }},
  };
}

class LoadWorkbook : public ProgramFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadWorkbook, RepliesAndLeavesTheFiles) {
  const LoadCase& c = GetParam();
  for (const auto& [name, bytes] : c.before) write_file(file(name), bytes);
  auto reply = call("load_vat_workbook");
  if (c.reply) {
    ASSERT_TRUE(reply.ok()) << reply.error().dump();
    EXPECT_EQ(reply.value(), c.reply(dir.path()));
    EXPECT_EQ(reply.value().dump(), c.reply(dir.path()).dump());  // members in their order
  } else {
    ASSERT_FALSE(reply.ok()) << reply.value().dump();
    EXPECT_EQ(reply.error(), OrderedJson(c.error(dir.path())));
  }
  // The whole folder is compared, so a file that no row expects fails the test as well.
  EXPECT_EQ(folder_files(dir.path()), c.after(c.before));
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoadWorkbook, ::testing::ValuesIn(load_cases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProgramFixture, FirstAndSecondSaveKeepTheBackupOneBehind) {
  // There is no earlier document yet, so this save makes no backup.
  ASSERT_TRUE(call("save_vat_workbook", save_args(R"({"b":1,"a":{"d":2,"c":3}})")).ok());
  // The first save: only the active file, members sorted at every depth.
  EXPECT_EQ(folder_files(dir.path()), (Files{{kActive, "{\n  \"a\": {\n    \"c\": 3,\n    \"d\": 2\n  },\n  \"b\": 1\n}"}}));
  ASSERT_TRUE(call("save_vat_workbook", save_args(R"({"second":true})")).ok());
  EXPECT_EQ(folder_files(dir.path()),
            (Files{{kActive, stored(R"({"second":true})")}, {kBackup, stored(R"({"b":1,"a":{"d":2,"c":3}})")}}));
  // null is stored like any other document. The second document moves to the backup and the first
  // is gone from disk.
  ASSERT_TRUE(call("save_vat_workbook", save_args("null")).ok());
  EXPECT_EQ(folder_files(dir.path()), (Files{{kActive, "null"}, {kBackup, stored(R"({"second":true})")}}));
  // A stored null replies just like a first start: null workbook, no notice, not recovered.
  EXPECT_EQ(ok("load_vat_workbook"), reply_of("null", std::nullopt, false));
}

TEST_F(ProgramFixture, SaveRewritesTheBackupFromTheParsedDocument) {
  // A hand-edited active file (compact, keys out of order) reaches the backup sorted and pretty.
  write_file(file(kActive), R"({"z":1,"a":[1.5,-0,1e3]})");
  ASSERT_TRUE(call("save_vat_workbook", save_args(R"({"new":1})")).ok());
  // A byte copy would still have "z" first and sit on one line. The expected numbers pass through
  // stored too, so their written form is not fixed by hand here.
  EXPECT_EQ(read_file(file(kBackup)), stored(R"({"a":[1.5,-0,1e3],"z":1})"));
  EXPECT_EQ(read_file(file(kActive)), stored(R"({"new":1})"));
}

TEST_F(ProgramFixture, SaveOverADamagedActiveKeepsTheOlderBackup) {
  // Backing up this file would replace the last good document with a damaged one, so the save has
  // to skip that step and still succeed.
  write_file(file(kActive), kTrailingComma);
  write_file(file(kBackup), kBackupDoc);
  write_file(file(kActiveTemp), "stale");
  ASSERT_TRUE(call("save_vat_workbook", save_args(kDoc)).ok());
  // No backup from the damaged file, no damaged copy: the new document replaces it.
  EXPECT_EQ(folder_files(dir.path()), (Files{{kActive, stored(kDoc)}, {kBackup, kBackupDoc}}));
}

TEST_F(ProgramFixture, SaveWithoutActiveLeavesADamagedBackupAlone) {
  // With no active file there is nothing to back up, so the state of the backup does not matter to
  // the save.
  write_file(file(kBackup), "[1,");
  ASSERT_TRUE(call("save_vat_workbook", save_args(kDoc)).ok());
  EXPECT_EQ(folder_files(dir.path()), (Files{{kActive, stored(kDoc)}, {kBackup, "[1,"}}));
}

TEST_F(ProgramFixture, SaveStoresAnyValueAndKeepsNumbers) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: read as one, it would come back as
  // 9007199254740992. Integers therefore have to stay integers through both save and load.
  for (const char* value : {"null", "0", "\"text\"", "[]", "{}", R"([0.1,123456789012,-2.5e-7,9007199254740993])"}) {
    ASSERT_TRUE(call("save_vat_workbook", save_args(value)).ok()) << value;
    EXPECT_EQ(ok("load_vat_workbook")["workbook"], OrderedJson::parse(value)) << value;
  }
}

TEST_F(ProgramFixture, SaveWithoutTheWorkbookKeyTouchesNoFile) {
  write_file(file(kActive), stored(kDoc));
  const std::string error = error_of("save_vat_workbook", OrderedJson::object());
  EXPECT_NE(error.find("save_vat_workbook"), std::string::npos) << error;
  EXPECT_NE(error.find("workbook"), std::string::npos) << error;
  // No backup has appeared either, so the missing key is caught before the active file is backed
  // up.
  EXPECT_EQ(folder_files(dir.path()), (Files{{kActive, stored(kDoc)}}));
}

// Failures: something in the way of a write (a folder where a file should go) stops
// the command with its sentence and leaves the stored files whole.
TEST_F(ProgramFixture, StaleTempThatCannotBeRemovedStopsLoadAndSave) {
  write_file(file(kActive), stored(kDoc));
  // This makes the temporary path a folder with a file in it, which a plain remove refuses to
  // delete.
  write_file(file(kActiveTemp) / "inside", "x");
  const std::string load = error_of("load_vat_workbook");
  // rfind from position 0 matches only at the start, so the system's own wording after the prefix
  // is left open.
  EXPECT_EQ(load.rfind("Cannot remove stale Vatdesk temporary file '" + file(kActiveTemp).string() + "': ", 0), 0u) << load;
  const std::string save = error_of("save_vat_workbook", save_args("{}"));
  EXPECT_EQ(save.rfind("Cannot remove stale Vatdesk temporary file '" + file(kActiveTemp).string() + "': ", 0), 0u) << save;
  EXPECT_EQ(read_file(file(kActive)), stored(kDoc));
  // The save stopped at the leftover, before it wrote a backup from the valid active file.
  EXPECT_FALSE(fs::exists(file(kBackup)));
}

TEST_F(ProgramFixture, BackupWriteFailureStopsTheSave) {
  write_file(file(kActive), stored(kDoc));
  write_file(file(kBackup), kBackupDoc);
  // The folder blocks only the backup's temporary file. That one is not cleared beforehand, so the
  // failure is reported as a write error.
  fs::create_directories(file(kBackupTemp) / "inside");
  EXPECT_EQ(error_of("save_vat_workbook", save_args(R"({"new":1})")),
            "Cannot preserve the prior valid Vatdesk backup: Cannot write temp file: Is a directory");
  // The backup is written before the active file is replaced, so a failure at that step leaves
  // both documents as they were.
  EXPECT_EQ(read_file(file(kActive)), stored(kDoc));
  EXPECT_EQ(read_file(file(kBackup)), kBackupDoc);
}

TEST_F(ProgramFixture, ActiveWriteFailureLeavesNoTempFile) {
  // The active path is a folder: unreadable, so no backup; the rename over it fails.
  fs::create_directories(file(kActive) / "inside");
  write_file(file(kBackup), kBackupDoc);
  // The sentence names the replace step: the temporary file was written, and only the rename over
  // the folder failed.
  EXPECT_EQ(error_of("save_vat_workbook", save_args(R"({"new":1})")),
            "Failed to save Vatdesk state safely: Cannot replace file: Is a directory");
  EXPECT_EQ(read_file(file(kBackup)), kBackupDoc);
  // The failed write removed its own temporary file: no debris holds the disk's space.
  EXPECT_FALSE(fs::exists(file(kActiveTemp)));
  // The next load fails on the folder and recovers nothing over it.
  const std::string load = error_of("load_vat_workbook");
  // The backup is valid, so a recovery begins, but a folder cannot be preserved as the damaged
  // copy and the load stops there.
  EXPECT_EQ(load.rfind("Cannot preserve corrupt Vatdesk state before recovery: ", 0), 0u) << load;
  EXPECT_FALSE(fs::exists(file(kActiveTemp)));
  EXPECT_EQ(read_file(file(kBackup)), kBackupDoc);
}

TEST_F(ProgramFixture, UnreadableActiveAndBackupNameBothFailures) {
  // A folder cannot be read as a file, so these are read failures and not JSON errors.
  fs::create_directories(file(kActive) / "inside");
  fs::create_directories(file(kBackup) / "inside");
  const std::string error = error_of("load_vat_workbook");
  EXPECT_EQ(error.rfind("Vatdesk could not open the saved file or its backup. Active error: Failed to read Vatdesk state '" +
                            file(kActive).string() + "': ",
                        0),
            0u)
      << error;
  // Searched for anywhere, because system text of unknown length stands between the two errors.
  EXPECT_NE(error.find(" Backup error: Failed to read Vatdesk state '" + file(kBackup).string() + "': "), std::string::npos)
      << error;
}

TEST_F(ProgramFixture, DamagedCopyThatCannotBeMadeStopsTheRecovery) {
  write_file(file(kActive), kTrailingComma);
  write_file(file(kBackup), kBackupDoc);
  // The damaged copy has to exist before the active file is overwritten; otherwise the user's
  // damaged bytes would be lost. With this folder in its place the recovery must stop, even though
  // the backup is valid.
  fs::create_directories(file(kCorrupt) / "inside");
  const std::string error = error_of("load_vat_workbook");
  EXPECT_EQ(error.rfind("Cannot preserve corrupt Vatdesk state before recovery: ", 0), 0u) << error;
  EXPECT_EQ(read_file(file(kActive)), kTrailingComma);
  EXPECT_EQ(read_file(file(kBackup)), kBackupDoc);
}

TEST(WorkbookFile, SiblingNames) {
  EXPECT_EQ(vatdesk::state_file_path("/data/vatdesk-workbook.json", "bak"), fs::path("/data/vatdesk-workbook.json.bak"));
  EXPECT_EQ(vatdesk::state_file_path("/data/vatdesk-workbook.json", "corrupt"),
            fs::path("/data/vatdesk-workbook.json.corrupt"));
  // The bytes FF and FE never occur in UTF-8, so the file name is unusable and the default name
  // takes its place in the same folder.
  EXPECT_EQ(vatdesk::state_file_path("/data/\xFF\xFE", "bak"), fs::path("/data/vatdesk-workbook.json.bak"));
}

}  // namespace
