// The register list: which files appear, their display names, year-end months and
// order.
#include "support/program_fixture.h"

#include <sys/stat.h>
#include <utime.h>

namespace assetdesk::testing {
namespace {

using ListRegisters = ProgramFixture;

std::vector<std::string> names_of(const OrderedJson& list) {
  std::vector<std::string> names;
  for (const auto& s : list) names.push_back(s["displayName"].get<std::string>());
  return names;
}

TEST_F(ListRegisters, AMissingOrEmptyFolderListsNothing) {
  EXPECT_FALSE(fs::exists(clients()));
  EXPECT_EQ(ok("list_registers"), OrderedJson::array());
  EXPECT_TRUE(fs::is_directory(clients()));
  EXPECT_EQ(ok("list_registers"), OrderedJson::array());
}

TEST_F(ListRegisters, OnlyReadableJsonRegistersAppear) {
  const std::string doc = R"({"registerSettings":{"companyName":"Kept"},"assets":[{},{}]})";
  put_register("kept.json", doc);
  put_register("kept.json.tmp", doc);
  put_register("kept.tmp", doc);
  put_register("capitals.JSON", doc);
  put_register("notes.txt", doc);
  put_register("damaged.json", R"({"assets": [)");
  put_register("blank.json", "  \n");
  put_register("twice.json", R"({"a":1,"a":2})");
  put_register("latin1.json", "{\"companyName\":\"Caf\xE9\"}");
  fs::create_directories(clients() / "folder.json");
  const OrderedJson list = ok("list_registers");
  ASSERT_EQ(list.size(), 1u) << list.dump();
  EXPECT_EQ(list[0]["filename"], "kept.json");
  EXPECT_EQ(list[0]["path"], (clients() / "kept.json").string());
  EXPECT_EQ(list[0]["assetCount"], 2);
}

TEST_F(ListRegisters, SummariesCarryTheFieldsInOrder) {
  const fs::path path = put_register("abc.json", R"({"companyName":" Top Name ","assets":{}})");
  struct utimbuf times {1700000000, 1700000000};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  const OrderedJson list = ok("list_registers");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].dump(),
            R"({"path":")" + path.string() +
                R"(","filename":"abc.json","companyName":" Top Name ","displayName":"Top Name","assetCount":0,"fyEndMonth":null,"lastModified":"2023-11-14T22:13:20Z"})");
}

TEST_F(ListRegisters, YearEndMonthComesFromTheSettingsWhenWhole) {
  struct Case {
    const char* document;
    OrderedJson month;
  };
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
  put_register("abc_trading.json", R"({"registerSettings":{"companyName":"ABC Trading"}})");
  put_register("abc_trading_2.json", R"({"registerSettings":{"companyName":"  abc trading "}})");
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
