#pragma once
// assetdesk's native tests: the real program description in a context whose app data
// folder is a temporary folder (as the test host's --data-dir does), with queued
// dialog answers and a clock fixed at noon UTC on 15 June 2026 (that day in every
// time zone within twelve hours of UTC).

#include "lib/assetdesk_program.h"
#include "native/clock.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "shell/test_seams.h"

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

class ProgramFixture : public ::testing::Test {
 protected:
  tolvar::shell::Reply call(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    const auto* spec = program.find_command(name);
    if (spec == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return tolvar::fail_with(OrderedJson("no command"));
    }
    return spec->handler(ctx, args);
  }
  OrderedJson ok(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = call(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : OrderedJson();
  }
  std::string error_of(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }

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

  fs::path data() const { return dir.path() / "data"; }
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

  TempDir dir{"assetdesk-test"};
  tolvar::FixedClock clock{fixed_now()};
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::Program program = describe_assetdesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = data(), .clock = &clock}};
};

}  // namespace assetdesk::testing
