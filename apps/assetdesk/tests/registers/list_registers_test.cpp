// The register list: which files appear, their display names, year-end months and
// order.
#include "support/program_fixture.h"

#include <chrono>
#include <map>
#include <sys/stat.h>
#include <utime.h>

namespace assetdesk::testing {
namespace {

using ListRegisters = ProgramFixture;

// Keeps the list's own order, so one comparison checks both the display names and the sorting.
std::vector<std::string> names_of(const OrderedJson& list) {
  std::vector<std::string> names;
  for (const auto& s : list) names.push_back(s["displayName"].get<std::string>());
  return names;
}

TEST_F(ListRegisters, AMissingOrEmptyFolderListsNothing) {
  EXPECT_FALSE(fs::exists(clients()));
  // The first call finds no folder, answers an empty array rather than an error or null, and
  // creates the folder. The second call then covers a folder that exists but is empty.
  EXPECT_EQ(ok("list_registers"), OrderedJson::array());
  EXPECT_TRUE(fs::is_directory(clients()));
  EXPECT_EQ(ok("list_registers"), OrderedJson::array());
}

// Readable registers are "ok"; a register file that does not read is listed
// "damaged" (never left out); other names and folders are not registers.
TEST_F(ListRegisters, JsonRegistersAppearWithTheirState) {
  // The same good text goes under five file names, so the name alone decides which of them is
  // listed. "capitals.JSON" is left out: the extension is matched with its case.
  const std::string doc = R"({"registerSettings":{"companyName":"Kept"},"assets":[{},{}]})";
  put_register("kept.json", doc);
  put_register("kept.json.tmp", doc);
  put_register("kept.tmp", doc);
  put_register("capitals.JSON", doc);
  put_register("notes.txt", doc);
  put_register("damaged.json", R"({"assets": [)");
  put_register("blank.json", "  \n");
  // A repeated key makes a document unreadable here, as does the lone 0xE9 byte in the next file,
  // which is not valid UTF-8. Neither is quietly repaired.
  put_register("twice.json", R"({"a":1,"a":2})");
  put_register("latin1.json", "{\"companyName\":\"Caf\xE9\"}");
  fs::create_directories(clients() / "folder.json");
  const OrderedJson list = ok("list_registers");
  // Keyed by file name so the check does not depend on list order. Comparing whole maps also fails
  // on an unexpected extra file, such as the folder named folder.json.
  std::map<std::string, std::string> states;
  for (const auto& s : list) states[s["filename"].get<std::string>()] = s["state"].get<std::string>();
  EXPECT_EQ(states, (std::map<std::string, std::string>{{"kept.json", "ok"},
                                                        {"damaged.json", "damaged"},
                                                        {"blank.json", "damaged"},
                                                        {"twice.json", "damaged"},
                                                        {"latin1.json", "damaged"}}))
      << list.dump();
  for (const auto& s : list) {
    if (s["filename"] == "kept.json") {
      EXPECT_EQ(s["path"], (clients() / "kept.json").string());
      EXPECT_EQ(s["assetCount"], 2);
    } else {
      // Without a backup to read from, a damaged register still gets a count of 0 instead of a
      // missing field.
      EXPECT_EQ(s["assetCount"], 0);
      EXPECT_EQ(s["backupAvailable"], false);
    }
  }
  EXPECT_FALSE(fs::exists(clients() / "kept.tmp")) << "a cut-off write's leftover is swept";
}

// A damaged register with a good backup shows the backup's company and can be
// restored; a register whose file is gone while its backup reads is listed
// "missing", unless it was removed in the program.
TEST_F(ListRegisters, DamagedAndMissingRegistersShowTheirBackup) {
  const std::string backup = R"({"registerSettings":{"companyName":"Acme","financialYearEnd":2},"assets":[{},{},{}]})";
  put_register("acme.json", "{\"assets\": [");
  write_file(backups() / "acme.json", backup);
  write_file(backups() / "lost.json", R"({"registerSettings":{"companyName":"Lost Ltd"},"assets":[{}]})");
  // This backup parses, but it is an array and not an object, so it does not bring up a "missing"
  // entry; the cut-off one after it does not either.
  write_file(backups() / "notes.json", "[1, 2]");
  write_file(backups() / "broken.json", "{");
  const std::string removed = ok("create_register", {{"companyName", "Removed"}});
  // The order is create, back up, delete: the backup is made while the register exists, so its
  // absence from the list below comes from the recorded removal and not from a lack of backup.
  ok("backup_active_register", {{"filename", "removed.json"}, {"data", {{"assets", OrderedJson::array()}}}});
  ok("delete_register", {{"path", removed}});

  const OrderedJson list = ok("list_registers");
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["displayName"], "Acme");
  EXPECT_EQ(list[0]["state"], "damaged");
  EXPECT_EQ(list[0]["backupAvailable"], true);
  // The damaged file yields no figures of its own, so the name, the 3 assets and month 2 are all
  // taken from the backup.
  EXPECT_EQ(list[0]["assetCount"], 3);
  EXPECT_EQ(list[0]["fyEndMonth"], 2);
  EXPECT_EQ(list[1]["displayName"], "Lost Ltd");
  EXPECT_EQ(list[1]["state"], "missing");
  EXPECT_EQ(list[1]["path"], (clients() / "lost.json").string());
  EXPECT_EQ(list[1]["backupAvailable"], true);

  // Removing the lost register only records it; its backup stays.
  ok("delete_register", {{"path", (clients() / "lost.json").string()}});
  EXPECT_TRUE(fs::exists(backups() / "lost.json"));
  ASSERT_EQ(ok("list_registers").size(), 1u);
  // A new register of a removed one's name is listed again once its file is lost.
  const std::string again = ok("create_register", {{"companyName", "Removed"}});
  EXPECT_EQ(again, removed);
  fs::remove(again);
  ASSERT_EQ(ok("list_registers").size(), 2u);
}

TEST_F(ListRegisters, SummariesCarryTheFieldsInOrder) {
  // The stored name keeps its outer spaces in companyName while displayName is trimmed. An
  // "assets" value that is an object instead of an array counts as 0.
  const fs::path path = put_register("abc.json", R"({"companyName":" Top Name ","assets":{}})");
  struct utimbuf times {1700000000, 1700000000};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  const OrderedJson list = ok("list_registers");
  ASSERT_EQ(list.size(), 1u);
  // Compared as text, so the order of the keys is part of what is checked, and adding a field to
  // the summary changes this string.
  EXPECT_EQ(list[0].dump(),
            R"({"path":")" + path.string() +
                R"(","filename":"abc.json","companyName":" Top Name ","displayName":"Top Name","assetCount":0,"fyEndMonth":null,"lastModified":"2023-11-14T22:13:20Z","state":"ok","backupAvailable":false})");
}

TEST_F(ListRegisters, LastModifiedIsTheFilesWriteTimeInUtcToTheSecond) {
  struct Case {
    std::chrono::milliseconds since_epoch;
    const char* text;
  };
  using std::chrono::milliseconds;
  // 1700000000999 ms still gives second 20, so the time is cut and not rounded. 4102444800 s is
  // beyond a signed 32-bit count (2147483647), and one day before 1970 is held at the epoch.
  const Case cases[] = {
      {milliseconds(1700000000000), "2023-11-14T22:13:20Z"},
      {milliseconds(1700000000999), "2023-11-14T22:13:20Z"},  // parts of a second dropped
      {milliseconds(1709251199000), "2024-02-29T23:59:59Z"},  // leap day
      {milliseconds(4102444800000), "2100-01-01T00:00:00Z"},
      {milliseconds(0), "1970-01-01T00:00:00Z"},
      {milliseconds(-86400000), "1970-01-01T00:00:00Z"},  // before 1970: the epoch
  };
  const fs::path path = put_register("abc.json", R"({"companyName":"Acme","assets":[]})");
  for (const Case& c : cases) {
    const auto at = std::chrono::sys_time<milliseconds>(c.since_epoch);
    // The file system call takes a file_clock time, whose epoch may differ from the system
    // clock's, so the instant is converted rather than passed as a raw count.
    fs::last_write_time(path, std::chrono::file_clock::from_sys(at));
    const OrderedJson list = ok("list_registers");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["lastModified"], c.text) << c.since_epoch.count();
  }
}

TEST_F(ListRegisters, YearEndMonthComesFromTheSettingsWhenWhole) {
  struct Case {
    const char* document;
    OrderedJson month;
  };
  // The settings' value wins when it is a whole number that is not negative: 6 beats 2, but 6.5,
  // -1 and null fall through to the top-level field. Both spellings of the keys are read. The text
  // "6" is not converted, and an array document is listed with no month.
  const Case cases[] = {
      {R"({"registerSettings":{"financialYearEnd":6},"fyEndMonth":2})", 6},
      {R"({"registerSettings":{"financialYearEnd":6.5},"fyEndMonth":2})", 2},
      {R"({"registerSettings":{"financialYearEnd":-1},"fyEndMonth":2})", 2},
      {R"({"register_settings":{"financial_year_end":9},"fy_end_month":2})", 9},
      {R"({"registerSettings":{"financialYearEnd":null},"fy_end_month":3})", 3},
      {R"({"fyEndMonth":"6"})", nullptr},
      {R"([1,2])", nullptr},
  };
  for (const Case& c : cases) {
    fs::remove_all(clients());
    put_register("r.json", c.document);
    const OrderedJson list = ok("list_registers");
    ASSERT_EQ(list.size(), 1u) << c.document;
    EXPECT_EQ(list[0]["fyEndMonth"], c.month) << c.document;
  }
}

TEST_F(ListRegisters, SharedCompanyNamesGainTheStemAndTheListIsSorted) {
  // These two names match once trimmed and compared without case, so both gain their file stem,
  // not just the second. Sorting ignores case as well: by plain byte order "Beta" would come
  // before "abc trading".
  put_register("abc_trading.json", R"({"registerSettings":{"companyName":"ABC Trading"}})");
  put_register("abc_trading_2.json", R"({"registerSettings":{"companyName":"  abc trading "}})");
  // An empty settings name falls back to the top-level one, giving "zeta". The next file has no
  // other name to fall back to, so its stem "blank_name" is shown.
  put_register("zulu.json", R"({"registerSettings":{"companyName":""},"companyName":"zeta"})");
  put_register("blank_name.json", R"({"registerSettings":{"companyName":"  "}})");
  put_register("snake.json", R"({"register_settings":{"company_name":"Beta"}})");
  const OrderedJson list = ok("list_registers");
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"ABC Trading (abc_trading)", "abc trading (abc_trading_2)",
                                                      "Beta", "blank_name", "zeta"}));
  // The company name as stored; the settings' blank name counts as none.
  for (const auto& s : list) {
    if (s["filename"] == "blank_name.json") {
      EXPECT_EQ(s["companyName"], "  ");
    }
    if (s["filename"] == "zulu.json") {
      EXPECT_EQ(s["companyName"], "zeta");
    }
  }
}

}  // namespace
}  // namespace assetdesk::testing
