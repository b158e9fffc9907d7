// Saving a register: the document written pretty with sorted keys, and every
// validation rule, each refusal leaving the file's bytes as they were.
#include "support/program_fixture.h"

namespace assetdesk::testing {
namespace {

using SaveRegister = ProgramFixture;

// Written on one line, unlike the pretty form, so even a save of the same content would change the
// bytes and be noticed.
const std::string kStored = "{\"stored\": \"before\"}";

TEST_F(SaveRegister, WritesSortedPrettyJson) {
  const fs::path path = put_register("abc.json", kStored);
  // Keys are sorted at each level, not just the top one: "c" comes before "d" and "cost" before
  // "name". 1.50 is written as 1.5, empty containers stay on one line, and a cost of 0 is allowed.
  ok("save_register", {{"path", path.string()},
                       {"data", OrderedJson::parse(R"({"z":1.50,"assets":[{"name":"Desk","cost":0}],"a":{"d":[],"c":{}}})")}});
  EXPECT_EQ(read_file(path),
            "{\n  \"a\": {\n    \"c\": {},\n    \"d\": []\n  },\n  \"assets\": [\n    {\n      \"cost\": 0,\n"
            "      \"name\": \"Desk\"\n    }\n  ],\n  \"z\": 1.5\n}");
  EXPECT_FALSE(fs::exists(clients() / "abc.tmp"));
}

TEST_F(SaveRegister, EveryRuleRefusesWithItsSentenceAndWritesNothing) {
  // The fixture's clock stands on 2026-06-15, so tomorrow is the nearest date that counts as the
  // future.
  const std::string today(kToday), tomorrow(kTomorrow);
  struct Case {
    std::string assets;  // the assets list
    std::string error;
  };
  // An asset is named in the sentence by its code, else by its name, else by its place counted
  // from 1. In the fourth row the first asset passes, as its blank code does not matter, and the
  // second is refused because 7 is not text. Numbers are shown in short form, so -5.0 reads as -5.
  // The future rule for purchase and available for use dates is tried on assets marked as manual
  // or not imported, but the one for disposal on an imported asset too.
  const std::vector<Case> cases = {
      {R"({"not":"a list"})", "Register is invalid: \"assets\" must be a list."},
      {R"([{"code":"A1","name":"Desk"},{"cost":5}])", "Asset #2 is missing a name."},
      {R"([{"code":"ABC1","name":"  "}])", "Asset ABC1 is missing a name."},
      {R"([{"code":" ","name":"  Chair "}, {"name":7}])", "Asset #2 is missing a name."},
      {R"([{"code":"C1","name":"Chair","cost":-0.01}])", "Asset C1 has a negative cost. Cost cannot be less than zero."},
      {R"([{"name":"Chair","usefulLife":0}])", "Asset Chair has a useful life of 0. Useful life must be greater than zero."},
      {R"([{"name":"Chair","usefulLife":-5}])", "Asset Chair has a useful life of -5. Useful life must be greater than zero."},
      {R"([{"name":"Chair","usefulLife":-0.5}])", "Asset Chair has a useful life of -0.5. Useful life must be greater than zero."},
      {R"([{"name":"Chair","usefulLife":-5.0}])", "Asset Chair has a useful life of -5. Useful life must be greater than zero."},
      {R"([{"name":"Chair","purchaseDate":"2026-02-30"}])", "Asset Chair has an invalid purchase date. Use YYYY-MM-DD."},
      {R"([{"name":"Chair","availableForUseDate":"2026/01/05"}])", "Asset Chair has an invalid available for use date. Use YYYY-MM-DD."},
      {R"([{"name":"Chair","disposalDate":"2026-01-05x"}])", "Asset Chair has an invalid disposal date. Use YYYY-MM-DD."},
      {R"([{"name":"Chair","origin":"manual","purchaseDate":")" + tomorrow + R"("}])", "Asset Chair has a purchase date in the future."},
      {R"([{"name":"Chair","isImported":false,"availableForUseDate":")" + tomorrow + R"("}])",
       "Asset Chair has an available for use date in the future."},
      {R"([{"name":"Chair","purchaseDate":"2026-03-02","availableForUseDate":"2026-03-01"}])",
       "Asset Chair has an available for use date before its purchase date."},
      {R"([{"name":"Chair","origin":"imported","disposalDate":")" + tomorrow + R"("}])", "Asset Chair has a disposal date in the future."},
      {R"([{"name":"Chair","purchaseDate":"2026-03-02","disposalDate":"2026-03-01"}])",
       "Asset Chair has a disposal date before its purchase date."},
      {R"([{"name":"Chair","availableForUseDate":"2026-03-02","disposalDate":"2026-03-01"}])",
       "Asset Chair has a disposal date before its available for use date."},
  };
  // One file serves all cases; since no refusal may write, each case still finds the first text.
  const fs::path path = put_register("abc.json", kStored);
  for (const Case& c : cases) {
    // The list is set into the text of a document, so the first row makes "assets" an object and
    // reaches the list rule.
    const OrderedJson data = OrderedJson::parse(R"({"assets":)" + c.assets + "}");
    EXPECT_EQ(error_of("save_register", {{"path", path.string()}, {"data", data}}), c.error) << c.assets;
    EXPECT_EQ(read_file(path), kStored) << c.assets;
  }
}

TEST_F(SaveRegister, PassesWhatTheRulesAllow) {
  // A year after the fixed clock, so it lies in the future whatever the time zone.
  const std::string today(kToday), tomorrow(kTomorrow), next_year = "2027-06-15";
  // The near misses of the rules above. A useful life of 0.5 is above zero, and the text "0" is
  // not held to the number rule. Null and empty dates count as absent. A future purchase date
  // passes when the origin is imported or not given. Purchase and disposal on the same day pass,
  // as only an earlier disposal is refused. Dates with blanks or short parts, such as "26-1-5",
  // are accepted.
  const std::vector<std::string> passing = {
      R"([])",
      R"([{"name":"Chair","cost":0,"usefulLife":0.5}])",
      R"([{"name":"Chair","cost":null,"usefulLife":"0"}])",
      R"([{"name":"Imported","origin":"imported","purchaseDate":")" + next_year + R"("}])",
      R"([{"name":"No origin","purchaseDate":")" + next_year + R"("}])",
      R"([{"name":"Bought today","origin":"manual","purchaseDate":")" + today + R"(","disposalDate":")" + today + R"("}])",
      R"([{"name":"Loose date","purchaseDate":" 2026- 1- 5","availableForUseDate":"","disposalDate":null}])",
      R"([{"name":"Short year","purchaseDate":"26-1-5"}])",
  };
  const fs::path path = put_register("abc.json", kStored);
  for (const std::string& assets : passing) {
    // The fixture's ok is the whole check here: no row may be refused, while the written text is
    // left to the first test.
    ok("save_register", {{"path", path.string()}, {"data", OrderedJson::parse(R"({"assets":)" + assets + "}")}});
  }
  // The list rule applies only when "assets" is present, so a document without it can be saved.
  ok("save_register", {{"path", path.string()}, {"data", OrderedJson::parse(R"({"no":"assets"})")}});
  // A value that is not an object is no register (register_safety_test.cpp).
  EXPECT_EQ(error_of("save_register", {{"path", path.string()}, {"data", OrderedJson::parse(R"([1,2])")}}),
            "Register is invalid: the document must be an object.");
}

TEST_F(SaveRegister, WritesOnlyAnExistingFileInsideTheClientsFolder) {
  const OrderedJson data = OrderedJson::parse(R"({"assets":[]})");
  // The clients folder is made first, so that only the register file itself is missing.
  fs::create_directories(clients());
  // Saving never creates a register, so a path with no file is refused while it is being resolved.
  // Only the start of the sentence is compared, as the rest is the system's text.
  const std::string missing = error_of("save_register", {{"path", (clients() / "new.json").string()}, {"data", data}});
  EXPECT_EQ(missing.rfind("Cannot resolve register path: ", 0), 0u) << missing;
  EXPECT_FALSE(fs::exists(clients() / "new.json"));
  // The file has to exist, or the path would fail to resolve before its folder is looked at.
  const fs::path outside = dir.path() / "outside.json";
  write_file(outside, kStored);
  EXPECT_EQ(error_of("save_register", {{"path", outside.string()}, {"data", data}}),
            "Register path is outside the clients directory.");
  EXPECT_EQ(read_file(outside), kStored);
  // Validation comes first: an invalid document is refused with its own sentence.
  EXPECT_EQ(error_of("save_register", {{"path", outside.string()}, {"data", OrderedJson::parse(R"({"assets":1})")}}),
            "Register is invalid: \"assets\" must be a list.");
}

}  // namespace
}  // namespace assetdesk::testing
