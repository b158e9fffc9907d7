#include "shell/bridge.h"
#include "native/testing/test_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tolvar::shell {
namespace {

using tolvar::testing::TestLoop;

struct Fixture {
  Program program{"bridge-test"};
  int ran = 0;
  std::thread::id main_thread = std::this_thread::get_id();
  std::vector<std::string> order;

  Fixture() {
    program.command("echo", [this](Context&, std::string text) { return ++ran, text; }, "text")
        .command("sum", [](Context&, std::int64_t a, std::uint64_t b) { return a + static_cast<std::int64_t>(b); }, "a", "b")
        .command("bytes", [](Context&, Bytes b) { return b.size(); }, "bytes")
        .command("maybe", [](Context&, std::optional<std::string> note) { return note.value_or("none"); }, "note")
        .command("secret", [this](Context&) { return ++ran, 1; })
        .command("sentence", [](Context&) -> Status { return fail("Cannot do that."); })
        .command("object", [](Context&) -> Reply { return fail_with(OrderedJson{{"code", "c"}, {"message", "m"}}); })
        .command("throws", [](Context&) -> int { throw std::runtime_error("broken"); })
        .command("record", [this](Context&, std::string tag) { order.push_back(tag); }, "tag")
        .async_command("on_worker", [this](Context&) { return std::this_thread::get_id() != main_thread; })
        .permission_set("test-commands",
                        {"echo", "sum", "bytes", "maybe", "sentence", "object", "throws", "record", "on_worker"});
  }
};

struct Call {
  bool done = false;
  Reply reply = OrderedJson(nullptr);
};

class BridgeTest : public ::testing::Test {
 protected:
  Fixture f;
  TestLoop loop;
  Context context{f.program, {}};
  Bridge bridge{f.program, context, loop};

  Reply call(const std::string& name, const std::string& args) {
    auto result = std::make_shared<Call>();
    bridge.invoke(name, args, [result](const Reply& r) {
      result->reply = r;
      result->done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return result->done; })) << name;
    return result->reply;
  }
  OrderedJson error_of(const std::string& name, const std::string& args) {
    Reply r = call(name, args);
    EXPECT_FALSE(r.ok()) << name << " " << args;
    return r.ok() ? OrderedJson() : r.error();
  }
};

TEST_F(BridgeTest, NamesMatchExactlyAndNothingElseRuns) {
  EXPECT_EQ(call("echo", R"({"text":"a"})").value(), "a");
  for (const char* name : {"Echo", "echo ", "ech", "echoo", "", "ECHO"}) {
    EXPECT_EQ(error_of(name, R"({"text":"a"})"), "Command " + std::string(name) + " not found.") << name;
  }
  EXPECT_EQ(f.ran, 1);
}

TEST_F(BridgeTest, CommandOutsideThePermissionSetNeverRuns) {
  EXPECT_EQ(error_of("secret", "{}"), "Command secret is not allowed by this program's permissions.");
  EXPECT_EQ(f.ran, 0);
}

TEST_F(BridgeTest, ArgumentErrorsNameKeyAndCommand) {
  struct Case {
    const char* command;
    const char* args;
    const char* expected;
  } cases[] = {
      {"echo", "{}", "Invalid argument 'text' for command echo: the key is missing."},
      {"echo", R"({"text":5})", "Invalid argument 'text' for command echo: expected a string."},
      {"sum", R"({"b":1})", "Invalid argument 'a' for command sum: the key is missing."},
      {"sum", "{}", "Invalid argument 'a' for command sum: the key is missing."},
      {"sum", R"({"a":1,"b":-1})",
       "Invalid argument 'b' for command sum: expected an integer from 0 to 18446744073709551615."},
      {"sum", R"({"a":1,"b":1.5})",
       "Invalid argument 'b' for command sum: expected an integer from 0 to 18446744073709551615."},
      {"bytes", R"({"bytes":[1,256]})",
       "Invalid argument 'bytes' for command bytes: expected an array of integers from 0 to 255."},
      {"bytes", R"({"bytes":[-1]})",
       "Invalid argument 'bytes' for command bytes: expected an array of integers from 0 to 255."},
      {"echo", "[1]", "Invalid arguments for command echo: expected one JSON object."},
      {"echo", "{", "Invalid arguments for command echo: expected one JSON object."},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.command, c.args), c.expected) << c.command << " " << c.args;
  EXPECT_EQ(f.ran, 0);
}

TEST_F(BridgeTest, RepliesAndErrorsAreOneJsonValue) {
  EXPECT_EQ(call("sum", R"({"a":-5,"b":7})").value(), 2);
  EXPECT_EQ(call("bytes", R"({"bytes":[0,255,7]})").value(), 3);
  EXPECT_EQ(call("maybe", "{}").value(), "none");
  EXPECT_EQ(call("maybe", R"({"note":null})").value(), "none");
  EXPECT_EQ(call("maybe", R"({"note":"x"})").value(), "x");
  EXPECT_EQ(error_of("sentence", "{}"), "Cannot do that.");
  EXPECT_EQ(error_of("object", "{}"), (OrderedJson{{"code", "c"}, {"message", "m"}}));
  EXPECT_EQ(reply_envelope(call("object", "{}")), R"({"ok":false,"error":{"code":"c","message":"m"}})");
  EXPECT_EQ(reply_envelope(call("echo", R"({"text":"é"})")), R"({"ok":true,"value":"é"})");
}

TEST_F(BridgeTest, AnExceptionEndsOnlyThatCommand) {
  EXPECT_EQ(error_of("throws", "{}"), "Command throws ended unexpectedly: broken");
  EXPECT_EQ(call("echo", R"({"text":"still here"})").value(), "still here");
}

TEST_F(BridgeTest, SyncCommandsRunInArrivalOrderAndAsyncOnAWorker) {
  int replies = 0;
  for (const char* tag : {"1", "2", "3"}) {
    bridge.invoke("record", std::string(R"({"tag":")") + tag + "\"}", [&](const Reply&) { ++replies; });
  }
  EXPECT_TRUE(loop.pump_until([&] { return replies == 3; }));
  EXPECT_EQ(f.order, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(call("on_worker", "{}").value(), true);
}

TEST_F(BridgeTest, AsyncReplyIsDeliveredOnTheMainLoop) {
  std::thread::id replied_on;
  bool done = false;
  bridge.invoke("on_worker", "{}", [&](const Reply&) {
    replied_on = std::this_thread::get_id();
    done = true;
  });
  EXPECT_FALSE(done);  // the reply waits for the main loop
  EXPECT_TRUE(loop.pump_until([&] { return done; }));
  EXPECT_EQ(replied_on, std::this_thread::get_id());
}

TEST(BridgeServices, DialogsOnlyForProgramsThatDeclareThem) {
  Program plain("plain");
  EXPECT_TRUE(service_commands(plain).empty());
  Program with("with");
  with.uses({Service::SaveDialog, Service::Opener});
  std::vector<std::string> names;
  for (const auto& s : service_commands(with)) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"dialog:save", "opener:open"}));
}

}  // namespace
}  // namespace tolvar::shell
