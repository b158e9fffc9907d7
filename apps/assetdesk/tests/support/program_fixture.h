#pragma once
// assetdesk's native tests: the shared program fixture with the app data folder in
// "data" of its temporary folder and a clock at noon UTC on 15 June 2026 (that day in
// every time zone within twelve hours of UTC).

#include "lib/assetdesk_program.h"
#include "native/clock.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace assetdesk::testing {

namespace fs = std::filesystem;
using tolvar::OrderedJson;
using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

inline constexpr std::string_view kToday = "2026-06-15";
inline constexpr std::string_view kTomorrow = "2026-06-16";

inline std::chrono::system_clock::time_point fixed_now() {
  using namespace std::chrono;
  return sys_days{year{2026} / June / 15} + hours{12};
}

class ProgramFixture : public tolvar::testing::ProgramFixture {
 protected:
  ProgramFixture()
      : tolvar::testing::ProgramFixture({.describe = describe_assetdesk,
                                         .label = "assetdesk-test",
                                         .data_folder = "data",
                                         .clock_millis = tolvar::testing::millis_of(fixed_now())}) {}

  // The user picks `folder` (made first, as only an existing folder can be picked)
  // in the folder dialog, as the settings' Browse does.
  void choose_folder(const fs::path& folder) {
    fs::create_directories(folder);
    dialogs.enqueue(OrderedJson(folder.string()));
    tolvar::shell::OpenDialogOptions options;
    options.title = "Choose data storage folder";
    options.directory = true;
    auto chosen = ctx.open_dialog(options);
    ASSERT_TRUE(chosen.ok() && chosen->has_value()) << folder;
  }
  fs::path clients() const { return data() / "clients"; }
  fs::path backups() const { return data() / "backups"; }
  // Writes a register file into the clients folder and answers its path.
  fs::path put_register(const std::string& name, const std::string& text) {
    write_file(clients() / name, text);
    return clients() / name;
  }
  tolvar::Json read_json(const fs::path& path) {
    auto parsed = tolvar::parse_json_strict(read_file(path));
    EXPECT_TRUE(parsed.ok()) << path;
    return parsed.ok() ? *parsed : tolvar::Json();
  }
};

}  // namespace assetdesk::testing
