// The workbook folder over real files: the listing, reading, recovery, saving with a
// backup, ids and deletion, each as the commands see it.
#include "../support.h"

#include "native/json_compact_text.h"
#include "workbooks/workbook_files.h"

using namespace taxdesk::testing;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// Calls the workbook folder's functions directly on a temporary folder, without the bridge or a
// clock, and checks their results, errors and stderr notices. Tests lay out the active file and
// its siblings (.bak for the previous record, .corrupt for preserved damage, .taxworkbook.tmp for
// an unfinished save), call one function and then compare the folder's contents. Valid records are
// written through put(), damaged ones as raw bytes. Most checks of an error compare only its
// beginning, because the rest comes from the parser or the system.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text closed by a line break becomes a line: "a\nb" gives just "a". A notice written
  // without its final line break would therefore be missing from the count.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Works in the temporary folder itself, with no Workbooks folder below it. GoogleTest builds a new
// fixture for each test, so no files pass from one test to the next.
class WorkbookFolder : public ::testing::Test {
 protected:
  fs::path file(std::string_view name) const { return dir.path() / name; }
  // Writes the layout that saving produces, so the bytes can be compared with a file the code
  // wrote. Damaged contents need write_file, since a Json value cannot hold them.
  void put(std::string_view name, const Json& value) { write_file(file(name), stored(value)); }
  TempDir dir{"taxdesk-folder"};
};

TEST_F(WorkbookFolder, ListingCountsUnreadableFilesAndPassesOverSiblings) {
  put("a.taxworkbook.json", file_json("a", "2026-01-01T00:00:00Z"));
  write_file(file("b.taxworkbook.json"), "{ not json");
  // The backup holds the id a-old, so it would show up as a second workbook if the listing took it
  // for an active file.
  put("a.taxworkbook.json.bak", file_json("a-old", "2025-01-01T00:00:00Z"));
  // A folder with a workbook's name matches the suffix but cannot be read, so it is skipped and
  // counted like damaged JSON, with a read error in place of a parse error.
  fs::create_directories(file("c.taxworkbook.json"));
  write_file(file("a.taxworkbook.tmp"), "{");
  write_file(file("d.taxworkbook.json.corrupt"), "{");
  // The suffix is matched by exact case. This file is a valid record, yet it is neither listed nor
  // counted as skipped.
  write_file(file("e.TAXWORKBOOK.JSON"), stored(file_json("e", "2026-01-01T00:00:00Z")));

  CaptureStderr();
  auto listing = taxdesk::list_workbooks(dir.path());
  const std::vector<std::string> notices = lines_of(GetCapturedStderr());
  ASSERT_TRUE(listing.ok()) << listing.error();
  ASSERT_EQ(listing->workbooks.size(), 1u);
  EXPECT_EQ(listing->workbooks[0].id, "a");
  // b and c only: the temporary file, the backup, the .corrupt copy and the upper-case name are
  // passed over without a count or a notice.
  EXPECT_EQ(listing->skipped_count, 2u);
  ASSERT_EQ(notices.size(), 2u);
  std::vector<std::string> sorted = notices;
  // Sorted because a directory is read in no fixed order. The two notices begin alike up to the
  // file name, so b comes before c.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted[0].rfind("Skipping unreadable tax workbook '" + file("b.taxworkbook.json").string() +
                                "': Cannot parse workbook JSON: ",
                            0),
            0u)
      << sorted[0];
  EXPECT_EQ(sorted[1].rfind("Skipping unreadable tax workbook '" + file("c.taxworkbook.json").string() +
                                "': Cannot read workbook: ",
                            0),
            0u)
      << sorted[1];
}

// What saves cut off by a crash left goes when the folder is listed or a workbook is
// loaded; the workbooks, their backups and damaged copies stay.
TEST_F(WorkbookFolder, ListingAndLoadingRemoveLeftoverTemporaryFiles) {
  put("a.taxworkbook.json", file_json("a", "2026-01-01T00:00:00Z"));
  write_file(file("a.taxworkbook.tmp"), "{ half a save");
  write_file(file("b.taxworkbook.tmp"), "{ half a new workbook");
  write_file(file("a.taxworkbook.json.corrupt"), "{");
  // Listing clears the whole folder of such files, including the one of b, which has no workbook
  // beside it.
  ASSERT_TRUE(taxdesk::list_workbooks(dir.path()).ok());
  EXPECT_FALSE(fs::exists(file("a.taxworkbook.tmp")));
  EXPECT_FALSE(fs::exists(file("b.taxworkbook.tmp")));
  EXPECT_TRUE(fs::exists(file("a.taxworkbook.json.corrupt")));
  // The listing has just removed this file, so it is written again to show that loading clears it
  // too.
  write_file(file("a.taxworkbook.tmp"), "{ half a save");
  ASSERT_TRUE(taxdesk::read_workbook_with_recovery(dir.path(), "a").ok());
  EXPECT_FALSE(fs::exists(file("a.taxworkbook.tmp")));
  // A folder of that name is no leftover of a save: it stays, and the save names it.
  fs::create_directory(file("a.taxworkbook.tmp"));
  // Loading must still succeed with the folder in the way; clearing up is no condition for
  // reading.
  ASSERT_TRUE(taxdesk::read_workbook_with_recovery(dir.path(), "a").ok());
  EXPECT_TRUE(fs::is_directory(file("a.taxworkbook.tmp")));
}

TEST_F(WorkbookFolder, ListingIsNewestFirstAndKeepsTheFolderOrderForEqualTimes) {
  const std::vector<std::string> ids = {"p", "q", "r", "s", "t", "u"};
  // The same time for all six leaves the order among them to the folder alone.
  for (const std::string& id : ids) put(id + ".taxworkbook.json", file_json(id, "2026-01-01T00:00:00Z"));
  put("new.taxworkbook.json", file_json("new", "2026-01-02T00:00:00Z"));
  put("old.taxworkbook.json", file_json("old", "2026-01-01T00:00:00"));  // a prefix: smaller
  // The order in which a directory is read depends on the file system, so the expected order is
  // taken from the folder and not assumed to be alphabetical. The files are all written before
  // this walk, so the listing afterwards meets the same folder.
  std::vector<std::string> folder_order;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // None of the ids contains a dot, so the text before the first one is the id.
    const std::string id = name.substr(0, name.find('.'));
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) folder_order.push_back(id);
  }
  auto listing = taxdesk::list_workbooks(dir.path());
  ASSERT_TRUE(listing.ok()) << listing.error();
  std::vector<std::string> listed;
  for (const auto& summary : listing->workbooks) listed.push_back(summary.id);
  // Times are compared as text: 2026-01-02 is greatest and goes first, the six equal ones follow
  // in folder order, and the time without its Z is a prefix of theirs and goes last.
  std::vector<std::string> expected = {"new"};
  expected.insert(expected.end(), folder_order.begin(), folder_order.end());
  expected.push_back("old");
  EXPECT_EQ(listed, expected);
}

TEST_F(WorkbookFolder, NoFolderListsNothingAndCreatesNothing) {
  // The path is below the temporary folder and has not been created, as on a first start before
  // anything is saved.
  auto listing = taxdesk::list_workbooks(dir.path() / "Workbooks");
  ASSERT_TRUE(listing.ok()) << listing.error();
  EXPECT_TRUE(listing->workbooks.empty());
  EXPECT_EQ(listing->skipped_count, 0u);
  EXPECT_FALSE(fs::exists(dir.path() / "Workbooks"));
}

TEST_F(WorkbookFolder, StrictReading) {
  const std::string good = stored(file_json("x", "2026-01-01T00:00:00Z"));
  Json without_updated = file_json("x", "2026-01-01T00:00:00Z");
  without_updated.erase("updatedAt");
  Json number_id = file_json("x", "2026-01-01T00:00:00Z");
  number_id["id"] = 7;
  struct Case {
    std::string bytes;
    std::string error_start;  // empty: reads
  };
  // Beyond plain syntax errors, a byte order mark, text after the record, a repeated key, a
  // trailing comma and a byte that is not UTF-8 are refused, inside the workbook as well as around
  // it. The timestamps need only be texts: "t" reads.
  for (const Case& c : {
           Case{good, ""},
           Case{stored(file_json("x", "t", nullptr)), ""},
           Case{"\xEF\xBB\xBF" + good, "Cannot parse workbook JSON: "},
           Case{good + " {}", "Cannot parse workbook JSON: "},
           Case{R"({"id":"x","id":"y","entityName":"A","yearOfAssessment":"Y","schemaVersion":"v","createdAt":"c","updatedAt":"u","workbook":1})",
                "Cannot parse workbook JSON: "},
           Case{stored(without_updated), "Cannot parse workbook JSON: missing field `updatedAt`"},
           Case{stored(number_id), "Cannot parse workbook JSON: invalid type for `id`"},
           Case{"[]", "Cannot parse workbook JSON: "},
           // Inside the workbook, the same rules.
           Case{R"({"id":"x","entityName":"A","yearOfAssessment":"Y","schemaVersion":"v","createdAt":"c","updatedAt":"u","workbook":{"a":1,"a":2}})",
                "Cannot parse workbook JSON: "},
           Case{"{\"id\":\"x\",\"entityName\":\"A\",\"yearOfAssessment\":\"Y\",\"schemaVersion\":\"v\",\"createdAt\":\"c\",\"updatedAt\":\"u\",\"workbook\":\"\xFF\"}",
                "Cannot parse workbook JSON: "},
           Case{R"({"id":"x","entityName":"A","yearOfAssessment":"Y","schemaVersion":"v","createdAt":"c","updatedAt":"u","workbook":[1,]})",
                "Cannot parse workbook JSON: "},
           // A key written with an escape is the same key.
           Case{R"({"id":"x","entityName":"A","yearOfAssessment":"Y","schemaVersion":"v","createdAt":"c","updatedAt":"u","workbook":1})", ""},
           Case{R"({"id":"x","id":"y","entityName":"A","yearOfAssessment":"Y","schemaVersion":"v","createdAt":"c","updatedAt":"u","workbook":1})",
                "Cannot parse workbook JSON: "},
       }) {
    // Each round replaces the same file, so a result depends on that round's bytes alone.
    write_file(file("x.taxworkbook.json"), c.bytes);
    auto record = taxdesk::read_workbook_file(file("x.taxworkbook.json"));
    if (c.error_start.empty()) {
      EXPECT_TRUE(record.ok()) << c.bytes;
    } else {
      ASSERT_FALSE(record.ok()) << c.bytes;
      // A position of 0 means the message starts with the expected text; what follows may be the
      // parser's own wording.
      EXPECT_EQ(record.error().text.rfind(c.error_start, 0), 0u) << record.error().text;
    }
  }
  // Another schema version and a null workbook still read, as stored.
  Json other = file_json("x", "t", nullptr);
  other["schemaVersion"] = "v9";
  // A member the record does not know is passed over and does not make the file unreadable.
  other["extra"] = true;
  write_file(file("x.taxworkbook.json"), stored(other));
  auto record = taxdesk::read_workbook_file(file("x.taxworkbook.json"));
  ASSERT_TRUE(record.ok());
  EXPECT_EQ(record->schema_version, "v9");
  // The record keeps the workbook as JSON text, so a null workbook is the four letters "null" and
  // not an empty text.
  EXPECT_EQ(record->workbook_text, "null");

  // A file written by hand: its texts decoded, its workbook kept as written, and a
  // backup made from it holds the same values.
  write_file(file("x.taxworkbook.json"),
             "{\"workbook\":{\"b\":[1, 2.50],\"a\":\"\\u00e9\\n\"},\"id\":\"x\",\"entityName\":\"Caf\\u00e9\","
             "\"yearOfAssessment\":\"Y\",\"schemaVersion\":\"v\",\"createdAt\":\"c\",\"updatedAt\":\"u\",\"extra\":[]}\n");
  auto hand = taxdesk::read_workbook_file(file("x.taxworkbook.json"));
  ASSERT_TRUE(hand.ok()) << hand.error().text;
  EXPECT_EQ(hand->entity_name, "Caf\xC3\xA9");
  // Parsed before comparing, because the kept text still has b before a and the number written as
  // 2.50.
  EXPECT_EQ(Json::parse(hand->workbook_text), Json::parse(R"({"a":"\u00e9\n","b":[1,2.5]})"));
  // The written form has exactly the seven known members, so `extra` is dropped when the record is
  // stored again.
  EXPECT_EQ(Json::parse(taxdesk::stored_text(*hand)), (Json{{"id", "x"}, {"entityName", "Caf\xC3\xA9"}, {"yearOfAssessment", "Y"},
                                                         {"schemaVersion", "v"}, {"createdAt", "c"}, {"updatedAt", "u"},
                                                         {"workbook", Json::parse(R"({"a":"\u00e9\n","b":[1,2.5]})")}}));
  std::string reply;
  // Compacting removes only the space in [1, 2.50]. The member order, the zero in 2.50 and the
  // escapes stay as typed, which parsing and writing the workbook again would not preserve.
  tolvar::append_compact_text(reply, hand->workbook_text);
  EXPECT_EQ(reply, R"({"b":[1,2.50],"a":"\u00e9\n"})");
}

TEST_F(WorkbookFolder, RecoveryFromTheBackup) {
  const std::string damaged = "{\"id\": \"tax-1\", trailing";
  const std::string backup = stored(file_json("tax-1", "2026-01-01T00:00:00Z", Json{{"companyName", "Backup Co"}}));
  struct Case {
    const char* name;
    std::optional<std::string> active;  // none: missing
    std::optional<std::string> bak;
    std::string error_start;            // empty: recovered
    std::string notice;                 // the one stderr line of a recovery
  };
  const std::string corrupt = file("tax-1.taxworkbook.json.corrupt").string();
  const std::string bak_path = file("tax-1.taxworkbook.json.bak").string();
  // Recovery needs a valid backup; how a failure reads depends on what is there. A damaged file
  // without a backup reports its own error, two damaged files report that the backup is unreadable
  // too, a damaged backup alone gives its parse error, and with neither file the workbook is not
  // found.
  for (const Case& c : {
           Case{"damaged, valid backup", damaged, backup, "",
                "Tax workbook 'tax-1' was damaged; restored the last valid backup and preserved the damaged file as '" + corrupt + "'."},
           Case{"missing, valid backup", std::nullopt, backup, "",
                "Tax workbook 'tax-1' was missing; restored the last valid backup from '" + bak_path + "'."},
           Case{"damaged, no backup", damaged, std::nullopt,
                "Tax workbook 'tax-1' could not be opened and no valid backup is available. Cannot parse workbook JSON: ", ""},
           Case{"damaged, damaged backup", damaged, std::string("[1,"),
                "Tax workbook 'tax-1' could not be opened and its backup is also unreadable. Active error: Cannot parse "
                "workbook JSON: ",
                ""},
           Case{"missing, damaged backup", std::nullopt, std::string("nope"), "Cannot parse workbook JSON: ", ""},
           Case{"neither", std::nullopt, std::nullopt, "Tax workbook 'tax-1' was not found.", ""},
       }) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so it is emptied first; a .corrupt copy or restored file from
    // the previous case would change the outcome.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.active) write_file(file("tax-1.taxworkbook.json"), *c.active);
    if (c.bak) write_file(file("tax-1.taxworkbook.json.bak"), *c.bak);
    // Taken after the files are laid out and before the call, so that a failed recovery can be
    // compared with it.
    const auto before = folder_files(dir.path());

    CaptureStderr();
    auto record = taxdesk::read_workbook_with_recovery(dir.path(), "tax-1");
    const std::string err = GetCapturedStderr();
    if (c.error_start.empty()) {
      ASSERT_TRUE(record.ok()) << record.error();
      EXPECT_EQ(Json::parse(record->workbook_text), (Json{{"companyName", "Backup Co"}}));
      EXPECT_EQ(err, c.notice + "\n");
      auto after = folder_files(dir.path());
      // The backup is copied into place and not moved, so afterwards both files hold its bytes and
      // the backup can serve again.
      EXPECT_EQ(after["tax-1.taxworkbook.json"], backup);
      EXPECT_EQ(after["tax-1.taxworkbook.json.bak"], backup);
      if (c.active) {
        EXPECT_EQ(after["tax-1.taxworkbook.json.corrupt"], *c.active);
      } else {
        // A missing file leaves no bytes to preserve, so no .corrupt file may appear.
        EXPECT_EQ(after.count("tax-1.taxworkbook.json.corrupt"), 0u);
      }
    } else {
      ASSERT_FALSE(record.ok());
      EXPECT_EQ(record.error().rfind(c.error_start, 0), 0u) << record.error();
      EXPECT_EQ(err, "");
      // A failed recovery changes nothing: the damaged file keeps its name and bytes, and no
      // .corrupt copy is made.
      EXPECT_EQ(folder_files(dir.path()), before);
    }
  }
}

TEST_F(WorkbookFolder, IdsAreTrimmedCheckedAndQuotedAsGiven) {
  put("tax-1.taxworkbook.json", file_json("tax-1", "2026-01-01T00:00:00Z"));
  auto opened = taxdesk::read_workbook_with_recovery(dir.path(), " tax-1 ");
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened->id, "tax-1");
  // The lookup uses the trimmed id, but the message quotes the id as it was passed, with its space
  // and tab.
  EXPECT_EQ(taxdesk::read_workbook_with_recovery(dir.path(), " tax-2\t").error(), "Tax workbook ' tax-2\t' was not found.");
  struct Case {
    std::string id;
    std::string error;
  };
  // Slashes and dots are refused, so an id cannot lead out of the folder. A space inside an id is
  // refused, although spaces around it are trimmed. The last case is U+2003, a Unicode space:
  // trimming removes it, so the id counts as empty and not as holding an unsupported character.
  for (const Case& c : {Case{"a/b", "Workbook id contains unsupported characters."},
                        Case{"../tax-1", "Workbook id contains unsupported characters."},
                        Case{"tax 1", "Workbook id contains unsupported characters."},
                        Case{"t\xC3\xA9", "Workbook id contains unsupported characters."},
                        Case{"", "Workbook id is required."},
                        Case{"   ", "Workbook id is required."},
                        Case{"\xE2\x80\x83", "Workbook id is required."}}) {
    EXPECT_EQ(taxdesk::read_workbook_with_recovery(dir.path(), c.id).error(), c.error) << c.id;
    // Deleting applies the same rules as reading, with the same messages.
    EXPECT_EQ(taxdesk::delete_workbook(dir.path(), c.id).error(), c.error) << c.id;
  }
}

TEST_F(WorkbookFolder, DeleteRemovesTheFileAndBackupButKeepsTheDamagedCopy) {
  put("tax-1.taxworkbook.json", file_json("tax-1", "2026-01-01T00:00:00Z"));
  put("tax-1.taxworkbook.json.bak", file_json("tax-1", "2025-01-01T00:00:00Z"));
  write_file(file("tax-1.taxworkbook.json.corrupt"), "damaged");
  write_file(file("tax-1.taxworkbook.tmp"), "left over");
  ASSERT_TRUE(taxdesk::delete_workbook(dir.path(), "tax-1").ok());
  // Deleting leaves the temporary file alone; clearing those is part of listing and loading. The
  // .corrupt copy stays because it may be the only trace of the damaged contents.
  EXPECT_EQ(folder_files(dir.path()), (std::map<std::string, std::string>{{"tax-1.taxworkbook.json.corrupt", "damaged"},
                                                                           {"tax-1.taxworkbook.tmp", "left over"}}));
  // Only a backup left: not found, and the backup stays.
  put("tax-2.taxworkbook.json.bak", file_json("tax-2", "2025-01-01T00:00:00Z"));
  // The active file decides whether there is something to delete. Its backup is kept, so loading
  // tax-2 could still restore it.
  EXPECT_EQ(taxdesk::delete_workbook(dir.path(), "tax-2").error(), "Tax workbook 'tax-2' was not found.");
  EXPECT_TRUE(fs::exists(file("tax-2.taxworkbook.json.bak")));
}

TEST_F(WorkbookFolder, NewIdsNeverNameAStoredWorkbook) {
  EXPECT_EQ(taxdesk::unused_workbook_id(dir.path(), 1000), "tax-1000");
  put("tax-1000.taxworkbook.json", file_json("tax-1000", "t"));
  // A backup without its workbook also reserves the id, since loading that id would bring the old
  // record back.
  put("tax-1001.taxworkbook.json.bak", file_json("tax-1001", "t"));
  // 1000 is taken by a workbook and 1001 by a backup, so the search upward ends at 1002.
  EXPECT_EQ(taxdesk::unused_workbook_id(dir.path(), 1000), "tax-1002");
  // The search starts at the given number and not after the highest id in use, so 999 is free and
  // is returned as it is.
  EXPECT_EQ(taxdesk::unused_workbook_id(dir.path(), 999), "tax-999");
}

}  // namespace
