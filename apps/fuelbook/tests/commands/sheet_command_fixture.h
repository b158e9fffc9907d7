#pragma once
// The print, PDF and export commands' tests: the real program description run in a
// context whose data folder is a temporary folder (as the test host's --data-dir
// does), with dialogs answered from a queue and the opener recorded.

#include "lib/fuelbook_program.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fuelbook::testing {

namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

// Every entry below `dir`, as paths relative to it.
inline std::set<std::string> entries_below(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(entry.path(), dir).string());
  return names;
}

class SheetCommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    auto started = program.start_up()(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  // Runs a command through its handler, as the bridge does once the name and the
  // permission have been checked.
  tolvar::shell::Reply call(const std::string& name, const tolvar::OrderedJson& args) {
    const auto* spec = program.find_command(name);
    if (spec == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return tolvar::fail_with(tolvar::OrderedJson("no command"));
    }
    return spec->handler(ctx, args);
  }
  tolvar::OrderedJson ok(const std::string& name, const tolvar::OrderedJson& args) {
    auto reply = call(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : tolvar::OrderedJson();
  }
  std::string error_of(const std::string& name, const tolvar::OrderedJson& args) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }
  // What the opener was asked to open, in order.
  std::vector<std::string> opened_paths() const {
    std::vector<std::string> paths;
    for (const auto& entry : recorder.list()) {
      if (entry["kind"] == "open_path") paths.push_back(entry["path"].get<std::string>());
    }
    return paths;
  }

  TempDir dir{"fuelbook-sheet-test"};
  fs::path data = dir.path() / "data";
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::RecordingOpener opener{recorder};
  tolvar::shell::Program program = describe_fuelbook();
  tolvar::shell::Context ctx{program,
                             tolvar::shell::Platform{.dialogs = &dialogs, .opener = &opener, .data_dir_override = data}};
};

}  // namespace fuelbook::testing
