// The five workbook commands through the real bridge and command table, over real
// files in a temporary app data folder, with a clock the test sets.
#include "../support.h"

#include "workbooks/workbook_record.h"

using namespace taxdesk::testing;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// Sends the create, save, load, list and delete commands through the fixture and compares their
// replies with the bytes found in the Workbooks folder. Ids and timestamps derive from the
// fixture's clock, so tests move `clock.millis` between calls to get new times and can then expect
// exact values. Damage is staged by writing broken files before a command runs; the checks then
// cover the reply, the stderr notice and the .bak and .corrupt siblings together. The helpers
// compare member order and number types, which plain JSON equality does not settle.
std::vector<std::string> keys_of(const OrderedJson& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Walks arrays and objects down to their leaves; a number written as 27.0 parses as floating point
// and fails, while texts, booleans and null pass. It is needed because JSON equality takes 0 and
// 0.0 as equal, so comparing values would not notice the difference.
bool all_numbers_whole(const Json& value) {
  if (value.is_number()) return value.is_number_integer();
  if (value.is_structured()) {
    for (const auto& item : value) {
      if (!all_numbers_whole(item)) return false;
    }
  }
  return true;
}

// The order in which create and save replies list their members. The stored file sorts the same
// members by name instead, so this list must not be used to check the file's order.
const std::vector<std::string> kFileMembers = {"id",        "entityName", "yearOfAssessment", "schemaVersion",
                                               "createdAt", "updatedAt",  "workbook"};

class WorkbookCommands : public ProgramFixture {};

TEST_F(WorkbookCommands, CreateWithNothingStoresTheNativeDefaultWorkbook) {
  const OrderedJson reply = ok("create_tax_workbook", {{"request", OrderedJson::object()}});
  EXPECT_EQ(keys_of(reply), kFileMembers);
  // The id is "tax-" and the clock's milliseconds, 1765764184567. The timestamps below come from
  // the same instant with the .567 dropped.
  EXPECT_EQ(reply["id"], "tax-1765764184567");
  EXPECT_EQ(reply["entityName"], "Demo");
  EXPECT_EQ(reply["yearOfAssessment"], "2026-02-28");
  EXPECT_EQ(reply["schemaVersion"], "v0.1.1");
  EXPECT_EQ(reply["createdAt"], "2025-12-15T02:03:04Z");
  EXPECT_EQ(reply["updatedAt"], "2025-12-15T02:03:04Z");
  const Json expected_workbook = Json::parse(R"({
    "disclaimerAccepted": true, "setupComplete": true, "companyName": "Demo", "responsiblePerson": "",
    "financialYearEnd": "2026-02-28", "taxRate": 27, "currentPage": "current",
    "currentTax": {
      "accountingProfit": 0, "assessedLossBroughtForward": 0,
      "assessedLossDeferredTax": {"recognitionOption": "review_required", "recognisedAssessedLossAmount": 0,
        "recognisedDta": 0, "unrecognisedAssessedLossAmount": 0, "unrecognisedDta": 0,
        "openingRecognisedAssessedLossAmount": 0, "openingRecognisedDta": 0,
        "openingUnrecognisedAssessedLossAmount": 0, "openingUnrecognisedDta": 0,
        "reconEffectOfUnrecognisedDta": 0, "preparerNote": ""},
      "cgt": {"accountingProfitOnDisposal": 0, "accountingLossOnDisposal": 0, "netCapitalGain": 0,
        "netCapitalLoss": 0, "inclusionRate": 80},
      "capitalDevelopment": {"openingBalance": 0, "currentYearAdditions": 0, "utilisedCurrentYear": 0,
        "farmingLimit": {"farmingIncome": 0, "farmingOperatingExpenses": 0,
          "otherFarmingDeductionsBeforeLimitedCapitalDevelopment": 0, "unlimitedCapitalDevelopmentDeductions": 0,
          "currentYearLimitedCapitalDevelopmentIncurred": 0, "broughtForwardQualifyingBalance": 0,
          "useAllowedDeduction": false}},
      "permanentDifferences": [], "temporaryDifferences": [],
      "taxBalance": {"openingTaxBalance": 0, "interest": 0, "priorYearRefundOrPayment": 0, "priorYearBalance": 0,
        "provisional1": 0, "provisional2": 0, "withholdingTax": 0}},
    "deferredTax": {"items": []}})");
  // Converted to the sorted Json type, so only the values are compared here and not the order in
  // which the reply lists them.
  EXPECT_EQ(Json(reply["workbook"]), expected_workbook);
  // Every number whole; the file lists members sorted at every depth.
  const std::string bytes = read_file(file("tax-1765764184567.taxworkbook.json"));
  EXPECT_TRUE(all_numbers_whole(Json::parse(bytes)));
  Json whole = Json(reply);
  // The file must hold the same record as the reply, byte for byte, once its members are sorted
  // and laid out by the shared writer.
  EXPECT_EQ(bytes, stored(whole));
  // These offsets check the sorting without relying on stored(), which uses the shared writer
  // itself. The last pair lies inside currentTax, two levels down, so sorting the outer members
  // alone would not be enough.
  EXPECT_LT(bytes.find("\"createdAt\""), bytes.find("\"entityName\""));
  EXPECT_LT(bytes.find("\"updatedAt\""), bytes.find("\"workbook\""));
  EXPECT_LT(bytes.find("\"workbook\""), bytes.find("\"yearOfAssessment\""));
  EXPECT_LT(bytes.find("\"accountingProfit\""), bytes.find("\"assessedLossBroughtForward\""));
}

TEST_F(WorkbookCommands, CreateNamesTheRecordFromTheWorkbook) {
  struct Case {
    OrderedJson request;
    std::string entity;
    std::string year;
  };
  // A workbook in the request decides both names, and entityName counts only when the workbook is
  // absent or null. Names are trimmed, and a blank, missing or wrongly typed companyName falls
  // back to Demo. The year falls back to "Not set" when a workbook was given without a usable
  // financialYearEnd, but to 2026-02-28 when the default workbook is used.
  for (const Case& c : {
           Case{{{"entityName", "  Acme Farms \t"}}, "Acme Farms", "2026-02-28"},
           Case{{{"entityName", "   "}}, "Demo", "2026-02-28"},
           Case{{{"entityName", nullptr}, {"workbook", nullptr}}, "Demo", "2026-02-28"},
           Case{{{"entityName", "Ignored"}, {"workbook", {{"companyName", "  "}}}}, "Demo", "Not set"},
           Case{{{"workbook", {{"companyName", " Beta "}, {"financialYearEnd", " 2027-06-30 "}}}}, "Beta", "2027-06-30"},
           Case{{{"workbook", OrderedJson::array({1, 2})}}, "Demo", "Not set"},
           Case{{{"workbook", {{"companyName", 5}, {"financialYearEnd", 2026}}}}, "Demo", "Not set"},
       }) {
    const OrderedJson reply = ok("create_tax_workbook", {{"request", c.request}});
    EXPECT_EQ(reply["entityName"], c.entity) << c.request.dump();
    EXPECT_EQ(reply["yearOfAssessment"], c.year) << c.request.dump();
    // A null workbook is treated like an absent one, so it belongs to the other branch, where the
    // default workbook is built.
    if (c.request.contains("workbook") && !c.request["workbook"].is_null()) {
      // Stored exactly as received (blanks included).
      EXPECT_EQ(Json(reply["workbook"]), Json(c.request["workbook"]));
    } else {
      // The default workbook carries the resolved name, so "  Acme Farms \t" appears trimmed in
      // the workbook as well as in the record.
      EXPECT_EQ(reply["workbook"]["companyName"], c.entity);
    }
  }
}

TEST_F(WorkbookCommands, CreationsInOneMillisecondOrAfterTheClockWentBackGetNewIds) {
  const std::string first = ok("create_tax_workbook", {{"request", OrderedJson::object()}})["id"];
  // The clock has not moved, so 567 is already in use and the id takes the next free millisecond,
  // 568.
  const std::string second = ok("create_tax_workbook", {{"request", OrderedJson::object()}})["id"];
  clock.millis -= 1;  // set back
  const std::string third = ok("save_tax_workbook", {{"request", {{"workbook", OrderedJson::object()}}}})["id"];
  EXPECT_EQ(first, "tax-1765764184567");
  EXPECT_EQ(second, "tax-1765764184568");
  EXPECT_EQ(third, "tax-1765764184566");
  // The clock still stands at 566. That id now exists, and so do 567 and 568 from before the clock
  // was set back, so the search goes on to 569. Checking only the latest id given out would not be
  // enough.
  const std::string fourth = ok("save_tax_workbook", {{"request", {{"workbook", OrderedJson::object()}}}})["id"];
  EXPECT_EQ(fourth, "tax-1765764184569");
  // Four files for four records: no creation wrote over an earlier one, and none left a backup or
  // temporary file behind.
  EXPECT_EQ(folder_files(workbooks()).size(), 4u);
}

TEST_F(WorkbookCommands, SaveKeepsThePreviousRecordAsTheBackupAndTheCreationTime) {
  const OrderedJson created = ok("save_tax_workbook", {{"request", {{"workbook", {{"companyName", "One"}}}}}});
  EXPECT_EQ(created["createdAt"], created["updatedAt"]);
  const std::string id = created["id"];
  const std::string active = id + ".taxworkbook.json";
  // Read before the second save, because that save replaces the file and these bytes are what its
  // backup must contain.
  const std::string first_bytes = read_file(file(active));
  // 61 seconds carry 02:03:04 over the minute to 02:04:05, so an updatedAt left at the old value
  // cannot pass.
  clock.millis += 61'000;
  const OrderedJson saved = ok("save_tax_workbook", {{"request", {{"id", id}, {"workbook", {{"companyName", "Two"}}}}}});
  EXPECT_EQ(keys_of(saved), kFileMembers);
  EXPECT_EQ(saved["createdAt"], "2025-12-15T02:03:04Z");
  EXPECT_EQ(saved["updatedAt"], "2025-12-15T02:04:05Z");
  EXPECT_EQ(saved["entityName"], "Two");
  // The backup is the previous file byte for byte, not a record written anew from parsed values.
  EXPECT_EQ(read_file(file(active + ".bak")), first_bytes);
  EXPECT_EQ(read_file(file(active)), stored(Json(saved)));
  // Loading returns what the save replied and adds no recoveryNotice, since the active file was
  // readable.
  EXPECT_EQ(ok("load_tax_workbook", {{"id", id}}), saved);
  // A save with an id that has no file creates it.
  const OrderedJson fresh = ok("save_tax_workbook", {{"request", {{"id", "my_book-2"}, {"workbook", 1}}}});
  // With no earlier record to take a creation time from, both times are the time of this save. For
  // the same reason there is nothing to back up, so no .bak appears. The workbook is the bare
  // number 1, which shows that any JSON value is accepted there.
  EXPECT_EQ(fresh["createdAt"], fresh["updatedAt"]);
  EXPECT_TRUE(fs::exists(file("my_book-2.taxworkbook.json")));
  EXPECT_FALSE(fs::exists(file("my_book-2.taxworkbook.json.bak")));
}

TEST_F(WorkbookCommands, SaveOverADamagedFileWithABackupRestoresItFirst) {
  fs::create_directories(workbooks());
  write_file(file("tax-1.taxworkbook.json"), "{broken");
  // file_json sets createdAt to 2025-01-01, a time the test clock does not produce, so finding it
  // in the reply shows that the backup was read.
  write_file(file("tax-1.taxworkbook.json.bak"), stored(file_json("tax-1", "2024-02-02T00:00:00Z")));
  CaptureStderr();
  const OrderedJson saved = ok("save_tax_workbook", {{"request", {{"id", "tax-1"}, {"workbook", {{"companyName", "New"}}}}}});
  const std::string err = GetCapturedStderr();
  // The creation time survives the damage because the save continues from the restored record
  // instead of starting a new one.
  EXPECT_EQ(saved["createdAt"], "2025-01-01T00:00:00Z");
  EXPECT_EQ(read_file(file("tax-1.taxworkbook.json.corrupt")), "{broken");
  // The restored record became the backup of this save.
  EXPECT_EQ(read_file(file("tax-1.taxworkbook.json.bak")), stored(file_json("tax-1", "2024-02-02T00:00:00Z")));
  EXPECT_NE(err.find("Tax workbook 'tax-1' was damaged; restored the last valid backup"), std::string::npos) << err;
}

TEST_F(WorkbookCommands, SaveOverADamagedFileWithoutAValidBackupKeepsItsBytes) {
  for (const bool bad_backup : {false, true}) {
    SCOPED_TRACE(bad_backup ? "damaged backup" : "no backup");
    // Both rounds use one temporary folder, so the .corrupt copy and the saved file of the first
    // must go before the second begins.
    fs::remove_all(workbooks());
    fs::create_directories(workbooks());
    // The control byte 01 and the byte FF, which is not valid UTF-8, would be changed or refused
    // by a copy made through parsed text. The preserved file has to be a copy of the raw bytes.
    const std::string damaged = std::string("{\"id\":\"tax-1\",\x01\xFF truncated");
    write_file(file("tax-1.taxworkbook.json"), damaged);
    if (bad_backup) write_file(file("tax-1.taxworkbook.json.bak"), "also broken");
    CaptureStderr();
    const OrderedJson saved = ok("save_tax_workbook", {{"request", {{"id", "tax-1"}, {"workbook", {{"a", 1}}}}}});
    const std::string err = GetCapturedStderr();
    // Neither file yielded a record, so there is no creation time to keep and the save counts as a
    // new one.
    EXPECT_EQ(saved["createdAt"], saved["updatedAt"]);
    EXPECT_EQ(read_file(file("tax-1.taxworkbook.json.corrupt")), damaged);
    EXPECT_EQ(read_file(file("tax-1.taxworkbook.json")), stored(Json(saved)));
    if (bad_backup) {
      // The unreadable active file must not take the backup's place. A damaged backup stays as it
      // was, and a missing one stays missing.
      EXPECT_EQ(read_file(file("tax-1.taxworkbook.json.bak")), "also broken");
    } else {
      EXPECT_FALSE(fs::exists(file("tax-1.taxworkbook.json.bak")));
    }
    // Compared whole, so any further line on stderr fails the test as well. The notice names the
    // path of the copy, which is where the user can find the old bytes.
    EXPECT_EQ(err, "Tax workbook 'tax-1' was damaged and no valid backup is available; preserved the damaged file as '" +
                       file("tax-1.taxworkbook.json.corrupt").string() + "' before saving over it.\n");
  }
}

TEST_F(WorkbookCommands, SaveStopsWhenTheDamagedFileCannotBeKept) {
  fs::create_directories(workbooks());
  write_file(file("tax-1.taxworkbook.json"), "{broken");
  // A non-empty folder where the copy would go.
  write_file(file("tax-1.taxworkbook.json.corrupt") / "inside", "x");
  // The command fails before it writes, since saving now would destroy the only copy of the
  // damaged bytes. Only the start of the message is checked because the rest is the reason for the
  // failed copy.
  const std::string error = error_of("save_tax_workbook", {{"request", {{"id", "tax-1"}, {"workbook", {{"a", 1}}}}}});
  EXPECT_EQ(error.rfind("Cannot preserve the damaged workbook before recovery: ", 0), 0u) << error;
  EXPECT_EQ(read_file(file("tax-1.taxworkbook.json")), "{broken");
  EXPECT_FALSE(fs::exists(file("tax-1.taxworkbook.json.bak")));
}

TEST_F(WorkbookCommands, RefusalsTouchNoFile) {
  struct Case {
    std::string command;
    OrderedJson args;
    std::string error;
  };
  // A missing `request` and a missing field inside it have different messages. The id is checked
  // for being empty before its characters are checked, and a well-formed id without a file is
  // reported as not found.
  for (const Case& c : {
           Case{"save_tax_workbook", {{"request", {{"id", "tax-1"}}}},
                "Invalid argument 'request' for command save_tax_workbook: missing field `workbook`."},
           Case{"save_tax_workbook", OrderedJson::object(), "Invalid argument 'request' for command save_tax_workbook: the key is missing."},
           Case{"save_tax_workbook", {{"request", {{"id", 5}, {"workbook", 1}}}},
                "Invalid argument 'request' for command save_tax_workbook: invalid type for `id`: expected a string."},
           Case{"save_tax_workbook", {{"request", {{"id", ""}, {"workbook", 1}}}}, "Workbook id is required."},
           Case{"save_tax_workbook", {{"request", {{"id", "a/b"}, {"workbook", 1}}}}, "Workbook id contains unsupported characters."},
           Case{"load_tax_workbook", OrderedJson::object(), "Invalid argument 'id' for command load_tax_workbook: the key is missing."},
           Case{"load_tax_workbook", {{"id", "tax-9"}}, "Tax workbook 'tax-9' was not found."},
           Case{"delete_tax_workbook", {{"id", "tax-9"}}, "Tax workbook 'tax-9' was not found."},
           Case{"create_tax_workbook", {{"request", {{"entityName", 3}}}},
                "Invalid argument 'request' for command create_tax_workbook: invalid type for `entityName`: expected a string."},
           Case{"rename_tax_workbook", OrderedJson::object(), "Command rename_tax_workbook not found."},
       }) {
    EXPECT_EQ(error_of(c.command, c.args), c.error) << c.command << " " << c.args.dump();
  }
  // Even the Workbooks folder must not appear, so a refused save and a load or delete of an
  // unknown id leave the disk as they found it.
  EXPECT_FALSE(fs::exists(workbooks()));
}

TEST_F(WorkbookCommands, ListingLoadingAndDeleting) {
  // The listing of a folder that does not exist yet is an empty success, with all three members
  // present.
  EXPECT_EQ(ok("get_tax_workbooks"),
            (OrderedJson{{"workbooks", OrderedJson::array()}, {"skippedCount", 0}, {"unreadable", OrderedJson::array()}}));
  const std::string older = ok("create_tax_workbook", {{"request", {{"entityName", "Older"}}}})["id"];
  // Stored times stop at the second, so the records must be at least a second apart for their
  // order to be certain. With equal times the folder's own order would decide.
  clock.millis += 2000;
  const std::string newer = ok("create_tax_workbook", {{"request", {{"entityName", "Newer"}}}})["id"];
  const OrderedJson listing = ok("get_tax_workbooks");
  EXPECT_EQ(keys_of(listing), (std::vector<std::string>{"workbooks", "skippedCount", "unreadable"}));
  ASSERT_EQ(listing["workbooks"].size(), 2u);
  EXPECT_EQ(listing["workbooks"][0]["id"], newer);
  // A summary has the file's members except `workbook`, so the listing does not carry the contents
  // of each workbook.
  EXPECT_EQ(keys_of(listing["workbooks"][0]),
            (std::vector<std::string>{"id", "entityName", "yearOfAssessment", "schemaVersion", "createdAt", "updatedAt"}));
  EXPECT_EQ(listing["workbooks"][1]["entityName"], "Older");
  EXPECT_EQ(ok("delete_tax_workbook", {{"id", older}}), OrderedJson(nullptr));
  EXPECT_EQ(ok("get_tax_workbooks")["workbooks"].size(), 1u);
}

TEST_F(WorkbookCommands, TimestampsAreUtcToTheSecond) {
  using std::chrono::system_clock;
  struct Case {
    std::int64_t seconds;
    std::string text;
  };
  // The cases sit on calendar edges. 2000 is divisible by 400 and has a 29 February; 2100 is not,
  // so one second after 28 February 23:59:59 is 1 March.
  for (const Case& c : {Case{0, "1970-01-01T00:00:00Z"}, Case{951782400, "2000-02-29T00:00:00Z"},
                        Case{4107542399, "2100-02-28T23:59:59Z"}, Case{4107542400, "2100-03-01T00:00:00Z"},
                        Case{7258118399, "2199-12-31T23:59:59Z"}}) {
    EXPECT_EQ(taxdesk::utc_timestamp(system_clock::time_point(std::chrono::seconds(c.seconds))), c.text);
  }
  // Times before 1970 are held at 0, so a badly set clock cannot put a minus sign into an id.
  EXPECT_EQ(taxdesk::unix_millis(system_clock::time_point(std::chrono::milliseconds(-5))), 0);
}

// A damaged workbook and a missing one, each with a good backup, are listed by name
// with their backups; opening one restores the backup, keeps the damaged bytes and
// says so in the reply. A damaged one without a backup is listed without one.
TEST_F(WorkbookCommands, UnreadableWorkbooksAreListedWithTheirBackupsAndRestoredOnLoad) {
  fs::create_directories(workbooks());
  write_file(workbooks() / "damaged.taxworkbook.json", "{ \"id\": \"damaged\", trunc");
  write_file(workbooks() / "damaged.taxworkbook.json.bak", stored(file_json("damaged", "2026-01-05T00:00:00Z")));
  write_file(workbooks() / "gone.taxworkbook.json.bak", stored(file_json("gone", "2026-01-06T00:00:00Z")));
  write_file(workbooks() / "lost.taxworkbook.json", "not json");
  // The listing reports what it skips on stderr. Each capture must be ended before the next
  // begins, as GoogleTest allows only one at a time.
  CaptureStderr();
  const OrderedJson listing = ok("get_tax_workbooks");
  GetCapturedStderr();
  // Only damaged and lost count as skipped, because they are files that could not be read. The
  // missing workbook is known only from its backup, so it appears among the three unreadable
  // entries without raising this count.
  EXPECT_EQ(listing["skippedCount"], 2);
  ASSERT_EQ(listing["unreadable"].size(), 3u);
  // The indexes expect damaged, gone, lost, which is also the order of their ids.
  const OrderedJson& damaged = listing["unreadable"][0];
  EXPECT_EQ(keys_of(damaged), (std::vector<std::string>{"id", "fileName", "missing", "error", "backup"}));
  EXPECT_EQ(damaged["id"], "damaged");
  EXPECT_EQ(damaged["fileName"], "damaged.taxworkbook.json");
  EXPECT_EQ(damaged["missing"], false);
  EXPECT_EQ(damaged["error"].get<std::string>().rfind("Cannot parse workbook JSON: ", 0), 0u);
  EXPECT_EQ(damaged["backup"]["entityName"], "Acme");
  EXPECT_EQ(damaged["backup"]["updatedAt"], "2026-01-05T00:00:00Z");
  EXPECT_EQ(listing["unreadable"][1]["id"], "gone");
  EXPECT_EQ(listing["unreadable"][1]["missing"], true);
  EXPECT_EQ(listing["unreadable"][1]["backup"]["updatedAt"], "2026-01-06T00:00:00Z");
  EXPECT_EQ(listing["unreadable"][2]["id"], "lost");
  // The member is present with null, so each entry keeps the same shape whether or not a backup
  // can be offered.
  EXPECT_TRUE(listing["unreadable"][2]["backup"].is_null());

  CaptureStderr();
  const OrderedJson restored = ok("load_tax_workbook", {{"id", "damaged"}});
  GetCapturedStderr();
  EXPECT_EQ(restored["updatedAt"], "2026-01-05T00:00:00Z");
  const std::string notice = restored["recoveryNotice"];
  // The notice travels in the reply as well as on stderr, so the page can tell the user that older
  // contents were opened.
  EXPECT_EQ(notice.rfind("Tax workbook 'damaged' was damaged; restored the last valid backup", 0), 0u) << notice;
  EXPECT_EQ(read_file(workbooks() / "damaged.taxworkbook.json.corrupt"), "{ \"id\": \"damaged\", trunc");
  CaptureStderr();
  const OrderedJson missing = ok("load_tax_workbook", {{"id", "gone"}});
  GetCapturedStderr();
  EXPECT_EQ(missing["recoveryNotice"].get<std::string>().rfind("Tax workbook 'gone' was missing; restored", 0), 0u);
  // Restored, both now list as workbooks and load without a notice.
  const OrderedJson after = ok("get_tax_workbooks");
  EXPECT_EQ(after["workbooks"].size(), 2u);
  // Only lost remains, having no backup to restore from. The .corrupt copy of damaged is not
  // listed as an unreadable workbook.
  EXPECT_EQ(after["unreadable"].size(), 1u);
  // The first load put a valid active file in place, so this one needs no recovery and has nothing
  // to report.
  EXPECT_FALSE(ok("load_tax_workbook", {{"id", "damaged"}}).contains("recoveryNotice"));
}

}  // namespace
