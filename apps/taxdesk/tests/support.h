#pragma once
// taxdesk's native tests: the real program description run in a context whose app
// data folder is a temporary folder (as the test host's --data-dir does), with a
// clock the test sets, save dialogs answered from a queue and commands sent through
// the real bridge.

#include "lib/taxdesk_program.h"
#include "native/clock.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/context.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace taxdesk::testing {

namespace fs = std::filesystem;

using tolvar::Json;
using tolvar::OrderedJson;
using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

// A clock the test moves; milliseconds since 1970.
class SetClock final : public tolvar::Clock {
 public:
  std::chrono::system_clock::time_point now() const override {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis.load()));
  }
  std::atomic<std::int64_t> millis{1'765'764'184'567};  // 2025-12-15T02:03:04.567Z
};

// Every file of a folder by name, with its bytes (folders as "<folder>").
inline std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : read_file(entry.path());
  }
  return files;
}

// The bytes the atomic write gives a value: pretty, two spaces, keys sorted.
inline std::string stored(const Json& value) { return tolvar::write_json_pretty(value); }

// A valid workbook file's JSON.
inline Json file_json(const std::string& id, const std::string& updated_at, Json workbook = Json::object()) {
  return Json{{"id", id},
              {"entityName", "Acme"},
              {"yearOfAssessment", "2026-02-28"},
              {"schemaVersion", "v0.1.1"},
              {"createdAt", "2025-01-01T00:00:00Z"},
              {"updatedAt", updated_at},
              {"workbook", std::move(workbook)}};
}

class ProgramFixture : public ::testing::Test {
 protected:
  tolvar::shell::Reply send(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    return tolvar::testing::invoke(bridge, loop, name, tolvar::write_json_compact(args));
  }
  OrderedJson ok(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = send(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : OrderedJson();
  }
  std::string error_of(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = send(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }
  // The save dialogs shown so far.
  std::vector<OrderedJson> dialogs_shown() const {
    std::vector<OrderedJson> shown;
    for (const auto& entry : recorder.list()) {
      if (entry["kind"] == "save_dialog") shown.push_back(entry);
    }
    return shown;
  }

  fs::path workbooks() const { return dir.path() / "Workbooks"; }
  fs::path file(std::string_view name) const { return workbooks() / name; }

  TempDir dir{"taxdesk-test"};
  SetClock clock;
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::Program program = describe_taxdesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path(), .clock = &clock}};
  tolvar::testing::TestLoop loop;
  tolvar::shell::Bridge bridge{program, ctx, loop};
};

}  // namespace taxdesk::testing
