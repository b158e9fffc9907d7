#pragma once
// A program's native tests: its real description run in a context whose app data
// folder is a temporary folder (as the test host's --data-dir does), with dialogs
// answered from a queue, what they showed recorded, a clock the test sets where the
// program asks for one, and commands run straight through their handler or sent
// through the real bridge. For tests that link the shell.

#include "native/clock.h"
#include "native/json_writer.h"
#include "native/testing/temp_dir.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/context.h"
#include "shell/program.h"
#include "shell/reply_samples.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::testing {

// A clock the test moves; milliseconds since 1970.
class SetClock final : public tolvar::Clock {
 public:
  explicit SetClock(std::int64_t start_millis = 0) : millis(start_millis) {}
  std::chrono::system_clock::time_point now() const override {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis.load()));
  }
  std::atomic<std::int64_t> millis;
};

// Milliseconds since 1970 of a time point, for `ProgramSetup::clock_millis`.
inline std::int64_t millis_of(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// How a program's fixture builds its context.
struct ProgramSetup {
  tolvar::shell::Program (*describe)() = nullptr;
  // The temporary folder's name prefix.
  std::string_view label = "tolvar-test";
  // The app data folder inside the temporary folder; the temporary folder itself when empty.
  std::filesystem::path data_folder = {};
  // The clock's start; without one the context reads the system clock.
  std::optional<std::int64_t> clock_millis = std::nullopt;
  // Save and open dialogs answered from `dialogs`; without them the context has none.
  bool queued_dialogs = true;
  // What the program asks the opener to open recorded in `recorder`; without it the context has none.
  bool recording_opener = false;
  // Runs the program's start-up hook before each test.
  bool start_up = false;
  // ok() and error_of() send through the bridge rather than calling the handler.
  bool through_bridge = false;
};

class ProgramFixture : public ::testing::Test {
 protected:
  explicit ProgramFixture(ProgramSetup setup) : setup_(setup) {}

  void SetUp() override {
    if (!setup_.start_up) return;
    auto started = program.start_up()(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  // Runs a command through its handler, as the bridge does once the name and the
  // permission have been checked.
  tolvar::shell::Reply call(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    const auto* spec = program.find_command(name);
    if (spec == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return tolvar::fail_with(OrderedJson("no command"));
    }
    auto reply = spec->handler(ctx, args);
    if (tolvar::shell::reply_samples_wanted() && reply.ok()) {
      tolvar::shell::keep_reply_sample(program.name(), name, tolvar::shell::reply_envelope(reply));
    }
    return reply;
  }
  // Sends a command as the page does: its name and argument text through the bridge.
  tolvar::shell::Reply send(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    // Made on first use: a bridge starts worker threads that live until the process ends.
    if (!bridge_) bridge_.emplace(program, ctx, loop);
    return invoke(*bridge_, loop, name, tolvar::write_json_compact(args));
  }
  OrderedJson ok(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = run(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : OrderedJson();
  }
  std::string error_of(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = run(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }
  // What the dialogs, opener and process start recorded of one kind ("save_dialog", …), in order.
  std::vector<OrderedJson> recorded(std::string_view kind) const {
    std::vector<OrderedJson> found;
    for (const auto& entry : recorder.list()) {
      if (entry["kind"] == kind) found.push_back(entry);
    }
    return found;
  }

  std::filesystem::path data() const { return setup_.data_folder.empty() ? dir.path() : dir.path() / setup_.data_folder; }

 private:
  tolvar::shell::Reply run(const std::string& name, const OrderedJson& args) {
    return setup_.through_bridge ? send(name, args) : call(name, args);
  }
  ProgramSetup setup_;

 protected:
  TempDir dir{setup_.label};
  SetClock clock{setup_.clock_millis.value_or(0)};
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::RecordingOpener opener{recorder};
  tolvar::shell::Program program = setup_.describe();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = setup_.queued_dialogs ? &dialogs : nullptr,
                                                              .opener = setup_.recording_opener ? &opener : nullptr,
                                                              .data_dir_override = data(),
                                                              .clock = setup_.clock_millis ? &clock : nullptr}};
  TestLoop loop;

 private:
  std::optional<tolvar::shell::Bridge> bridge_;
};

}  // namespace tolvar::testing
