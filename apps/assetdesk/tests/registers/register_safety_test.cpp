// What keeps a register safe from a request that makes no sense: values that are not
// registers are never saved or backed up, every save first keeps the register as it
// stood as its backup, and a path holding a control character reaches no file.
#include "support/program_fixture.h"

#include "native/json_writer.h"
#include "native/path_check.h"
#include "native/testing/xorshift.h"
#include "registers/register_validation.h"

#include <cstdint>

namespace assetdesk::testing {
namespace {

using RegisterSafety = ProgramFixture;

// Already in the form the writer produces, with sorted keys and two-space indent, so it compares
// equal whether a backup copies the bytes or writes the document anew.
const std::string kGood = "{\n  \"assets\": [],\n  \"companyName\": \"Good\"\n}";

TEST_F(RegisterSafety, ValuesThatAreNotRegistersAreNeitherSavedNorBackedUp) {
  const fs::path path = put_register("abc.json", kGood);
  // Both files are filled beforehand, so a wrong write to either one shows as changed bytes.
  write_file(backups() / "abc.json", kGood);
  // One value or more of each JSON kind other than an object, including the empty list, which
  // could be mistaken for an empty register.
  for (const char* value : {"null", "5", "\"text\"", "[]", "[1,2]", "true", "-0.5"}) {
    const OrderedJson data = OrderedJson::parse(value);
    EXPECT_EQ(error_of("save_register", {{"path", path.string()}, {"data", data}}), kRegisterNotAnObject) << value;
    EXPECT_EQ(error_of("backup_active_register", {{"filename", "abc.json"}, {"data", data}}), kRegisterNotAnObject)
        << value;
    EXPECT_EQ(read_file(path), kGood) << value;
    EXPECT_EQ(read_file(backups() / "abc.json"), kGood) << value;
  }
  // An object can still break a register rule: the backup command applies the same validation as
  // saving, and the good backup survives the refusal.
  EXPECT_EQ(error_of("backup_active_register", {{"filename", "abc.json"}, {"data", {{"assets", 1}}}}),
            "Register is invalid: \"assets\" must be a list.");
  EXPECT_EQ(read_file(backups() / "abc.json"), kGood);
}

// Ordinary registers, saved one after another: each save writes the document exactly
// as before, and the backup holds the register as it stood before that save.
TEST_F(RegisterSafety, EverySaveKeepsTheRegisterAsItStoodAsItsBackup) {
  const fs::path path = put_register("abc.json", kGood);
  // The fixed seed makes all 40 rounds repeat exactly, so a failing round number can be run again.
  tolvar::testing::XorShift random(0x853C49E6748FEA9BULL);
  const auto next = [&random] { return random.next(); };
  std::string before = kGood;
  for (int round = 0; round < 40; ++round) {
    tolvar::Json document = tolvar::Json::object();
    document["schemaVersion"] = 1;
    document["registerSettings"] = {{"companyName", "Co " + std::to_string(next() % 1000)}};
    tolvar::Json assets = tolvar::Json::array();
    // Gives 0 to 3 assets. The counter is unsigned, so the loop stops on a > 0; a test for a >= 0
    // would never end.
    for (std::uint64_t a = next() % 4; a > 0; --a) {
      // The values stay inside the validation rules: cost runs from 0 to 999.99 (12345 becomes
      // 123.45) and useful life from 1 to 20, since 0 would be refused.
      assets.push_back({{"name", "Asset " + std::to_string(next() % 100)},
                        {"cost", static_cast<double>(next() % 100000) / 100.0},
                        {"usefulLife", 1 + next() % 20}});
    }
    document["assets"] = std::move(assets);
    ok("save_register", {{"path", path.string()}, {"data", OrderedJson(document)}});
    EXPECT_EQ(read_file(path), tolvar::write_json_pretty(document)) << round;
    // Round 0 must leave kGood in the backup, round 1 the document of round 0, and so on: the
    // backup is one save behind the register.
    EXPECT_EQ(read_file(backups() / "abc.json"), before) << round;
    before = read_file(path);
  }
  EXPECT_FALSE(fs::exists(clients() / "abc.tmp"));
  EXPECT_FALSE(fs::exists(backups() / "abc.tmp"));
}

TEST_F(RegisterSafety, ADamagedRegisterNeverDisplacesTheGoodBackup) {
  // The register is cut off in the middle of its list. Saving over it must work, but its text must
  // not replace the backup, which is then the last readable copy.
  const fs::path path = put_register("abc.json", "{\"assets\": [");
  write_file(backups() / "abc.json", kGood);
  ok("save_register", {{"path", path.string()}, {"data", {{"assets", OrderedJson::array()}}}});
  EXPECT_EQ(read_file(backups() / "abc.json"), kGood);
  EXPECT_EQ(read_file(path), "{\n  \"assets\": []\n}");
}

TEST_F(RegisterSafety, ABackupThatCannotBeKeptStopsTheSave) {
  const fs::path path = put_register("abc.json", kGood);
  // A folder that is not empty stands under the backup's name, so no file can be put in its place
  // and keeping the backup fails.
  fs::create_directories(backups() / "abc.json" / "inside");
  const std::string error = error_of("save_register", {{"path", path.string()}, {"data", {{"assets", OrderedJson::array()}}}});
  // rfind with position 0 tests only the start of the text, because the rest depends on the
  // system's own error message.
  EXPECT_EQ(error.rfind("Cannot keep the previous register as its backup: ", 0), 0u) << error;
  // The register is unchanged because the backup step comes before the register is written; the
  // reverse order would lose the old text here.
  EXPECT_EQ(read_file(path), kGood);
}

TEST_F(RegisterSafety, PathsWithControlCharactersReachNoFile) {
  const fs::path path = put_register("project.json", kGood);
  write_file(backups() / "project.json", kGood);
  const std::string refused(tolvar::kControlCharacterInPath);
  const OrderedJson doc = {{"assets", OrderedJson::array()}};
  // The first tail needs its length of 6, one NUL and five letters, or the string would end at the
  // NUL and be empty. Passed to a C file call, project.json followed by NUL would open
  // project.json itself. The last tail is U+0085, a control character that takes two bytes in
  // UTF-8.
  for (const std::string& tail : {std::string("\0.evil", 6), std::string("\n"), std::string("\x1b[2J"),
                                 std::string("\x7f"), std::string("\xC2\x85")}) {
    const std::string named = path.string() + tail;
    EXPECT_EQ(error_of("load_register", {{"path", named}}), refused);
    EXPECT_EQ(error_of("save_register", {{"path", named}, {"data", doc}}), refused);
    EXPECT_EQ(error_of("delete_register", {{"path", named}}), refused);
    EXPECT_EQ(error_of("restore_register_from_backup", {{"registerPath", named}}), refused);
    // This command takes a file name and not a path, yet must give the same refusal.
    EXPECT_EQ(error_of("backup_active_register", {{"filename", "project.json" + tail}, {"data", doc}}), refused);
    EXPECT_EQ(read_file(path), kGood);
    EXPECT_EQ(read_file(backups() / "project.json"), kGood);
  }
}

}  // namespace
}  // namespace assetdesk::testing
