// Ordinary files read exactly as they always did: seeded random good settings and
// registers answer their own values, with no notice, state "ok", no backup offered,
// no damaged copy and nothing written beside them but the settings' backup.
#include "support/program_fixture.h"

#include "native/testing/xorshift.h"

namespace assetdesk::testing {
namespace {

using OrdinaryFiles = ProgramFixture;

// Joins one to three words with single spaces, for example "Karoo Ltd". The generator is passed by
// reference so that each call moves the shared sequence on. The modulus 10 is the length of kWords
// and must change with it, or the index could run past the end. The accented words put multi-byte
// UTF-8 into the registers.
std::string word(tolvar::testing::XorShift& random) {
  static const char* const kWords[] = {"Acme", "Karoo", "Farming", "(Pty)", "Ltd", "Trust", "Ñandu", "Öko", "CC", "Holdings"};
  std::string text;
  for (std::uint64_t n = 1 + random.next() % 3; n > 0; --n) text += std::string(text.empty() ? "" : " ") + kWords[random.next() % 10];
  return text;
}

TEST_F(OrdinaryFiles, GoodSettingsAndRegistersReadAsTheyAre) {
  // The fixed seed gives the same files on each run, so a failing round number can be reproduced.
  // An added or moved draw changes the values that follow it.
  tolvar::testing::XorShift random(48);
  for (int round = 0; round < 40; ++round) {
    // The keys stand in the order the program answers them, because the reply is compared as
    // dumped text; that comparison would also fail on an added recoveryNotice.
    OrderedJson config = {{"storageDirectory", nullptr},
                          {"theme", random.next() % 2 ? "light" : "system"},
                          {"defaultCurrency", "ZAR"},
                          {"totalRegistersCreated", random.next() % 100000},
                          {"eulaAccepted", random.next() % 2 == 0},
                          {"eulaVersionAccepted", random.next() % 2 ? OrderedJson("1.0") : OrderedJson(nullptr)}};
    write_file(data() / "app_config.json", config.dump());
    EXPECT_EQ(ok("get_app_config").dump(), config.dump()) << round;

    // Registers left from the round before would otherwise raise the list above this round's
    // count.
    fs::remove_all(clients());
    std::vector<std::string> names;
    const std::uint64_t count = 1 + random.next() % 4;
    for (std::uint64_t i = 0; i < count; ++i) {
      OrderedJson assets = OrderedJson::array();
      // Draws 0 to 5 assets, so empty arrays are covered too.
      for (std::uint64_t a = random.next() % 6; a > 0; --a) assets.push_back({{"code", "A" + std::to_string(a)}});
      const std::string name = "r" + std::to_string(i) + ".json";
      put_register(name, OrderedJson({{"registerSettings", {{"companyName", word(random)}, {"financialYearEnd", 1 + random.next() % 12}}},
                                      {"assets", assets}})
                             .dump());
      names.push_back(name);
    }
    const OrderedJson list = ok("list_registers");
    ASSERT_EQ(list.size(), count) << round;
    for (const OrderedJson& entry : list) {
      const tolvar::Json stored = read_json(clients() / entry["filename"].get<std::string>());
      EXPECT_EQ(entry["state"], "ok");
      EXPECT_EQ(entry["backupAvailable"], false);
      EXPECT_EQ(entry["assetCount"], stored["assets"].size());
      // The stored name is checked and not displayName, since two registers can draw the same
      // words and would then gain their stems.
      EXPECT_EQ(entry["companyName"], stored["registerSettings"]["companyName"]);
      EXPECT_EQ(entry["fyEndMonth"], stored["registerSettings"]["financialYearEnd"]);
    }
    for (const std::string& name : names) EXPECT_FALSE(fs::exists(clients() / (name + ".corrupt")));
    EXPECT_FALSE(fs::exists(data() / "app_config.json.corrupt"));
    // Checked after both commands have run, so a rewrite by either the settings read or the
    // listing would show.
    EXPECT_EQ(read_file(data() / "app_config.json"), config.dump()) << "the read writes nothing over the settings";
  }
}

}  // namespace
}  // namespace assetdesk::testing
