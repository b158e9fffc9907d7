#pragma once
// vatdesk's native tests: the real program description run in a context whose app
// data folder is a temporary folder (as the test host's --data-dir does), with save
// dialogs answered from a queue.

#include "lib/vatdesk_program.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vatdesk::testing {

namespace fs = std::filesystem;

using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

inline constexpr const char* kActive = "vatdesk-workbook.json";
inline constexpr const char* kBackup = "vatdesk-workbook.json.bak";
inline constexpr const char* kCorrupt = "vatdesk-workbook.json.corrupt";
inline constexpr const char* kActiveTemp = "vatdesk-workbook.tmp";
inline constexpr const char* kBackupTemp = "vatdesk-workbook.json.tmp";

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = read_file(entry.path());
  return files;
}

// The bytes the atomic write gives a value: pretty, two spaces, keys sorted.
inline std::string stored(std::string_view json) { return tolvar::write_json_pretty(tolvar::Json::parse(json)); }

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = program.start_up()(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  // Runs a command through its handler, as the bridge does once the name and the
  // permission have been checked.
  tolvar::shell::Reply call(const std::string& name, const tolvar::OrderedJson& args = tolvar::OrderedJson::object()) {
    const auto* spec = program.find_command(name);
    if (spec == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return tolvar::fail_with(tolvar::OrderedJson("no command"));
    }
    return spec->handler(ctx, args);
  }
  tolvar::OrderedJson ok(const std::string& name, const tolvar::OrderedJson& args = tolvar::OrderedJson::object()) {
    auto reply = call(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : tolvar::OrderedJson();
  }
  std::string error_of(const std::string& name, const tolvar::OrderedJson& args = tolvar::OrderedJson::object()) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }
  tolvar::OrderedJson save_args(std::string_view workbook_json) {
    return {{"workbook", tolvar::OrderedJson::parse(workbook_json)}};
  }

  fs::path file(std::string_view name) const { return dir.path() / name; }

  TempDir dir{"vatdesk-test"};
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::Program program = describe_vatdesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
};

}  // namespace vatdesk::testing
