/*
 * Calls commands through a bridge and checks the exact reply or error sentence, the thread each
 * handler ran on and the order of the runs. A program declares the commands and their permissions,
 * a context is built from it, and the bridge takes both together with a test loop. Arguments go in
 * as JSON text and the answer comes to a callback, so the helpers pump the loop until that
 * callback has run. Handlers leave traces in counters and lists that the tests read afterwards,
 * which is how a refused call is shown not to have run. Tests that need other commands or limits
 * build a program of their own.
 */
#include "shell/bridge.h"
#include "shell/reply_text.h"
#include "native/testing/test_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tolvar::shell {
namespace {

using tolvar::testing::TestLoop;

// Holds the program most tests share, with the traces its handlers leave. The handlers capture
// this, so the object must stay where it was built.
struct Fixture {
  Program program{"bridge-test"};
  // Raised by echo and secret alone; the other handlers do not count their runs.
  int ran = 0;
  // Taken while the fixture is built, on the thread that later pumps the loop, so a handler can
  // tell whether it runs elsewhere.
  std::thread::id main_thread = std::this_thread::get_id();
  std::vector<std::string> order;

  Fixture() {
    // The comma expression counts the run and then returns the text. The command secret is
    // declared like the others but left out of the permission set below, so it exists and is still
    // refused.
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
        .command("view", [](Context&, std::string_view text) { return std::string(text); }, "text")
        .async_command("view_on_worker", [](Context&, std::string_view text) { return std::string(text); }, "text")
        .command("text_reply", [](Context&, std::string_view text) { return json_string_reply(text); }, "text")
        .permission_set("test-commands", {"echo", "sum", "bytes", "maybe", "sentence", "object", "throws", "record",
                                          "on_worker", "view", "view_on_worker", "text_reply"});
  }
};

// Where a callback leaves its reply. It is held by shared pointer, so a callback that runs after
// the waiting has been given up still writes to a living object.
struct Call {
  bool done = false;
  Reply reply = OrderedJson(nullptr);
};

// Keeps the parts in the order they need: program and loop first, then the context and the bridge
// that refer to them. Destruction runs the other way, so the bridge goes before what it uses.
class BridgeTest : public ::testing::Test {
 protected:
  Fixture f;
  TestLoop loop;
  Context context{f.program, {}};
  Bridge bridge{f.program, context, loop};

  // Sends one call and pumps the loop until it is answered. If no answer comes, the expectation
  // fails and the null value set at the start is returned.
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
    // After an unexpected success this gives null, so the caller's comparison fails too instead of
    // asking a good reply for its error.
    return r.ok() ? OrderedJson() : r.error();
  }
};

TEST_F(BridgeTest, NamesMatchExactlyAndNothingElseRuns) {
  EXPECT_EQ(call("echo", R"({"text":"a"})").value(), "a");
  // Near misses by case, by a trailing blank, by one letter less or more, and the empty name: a
  // match that folded case, trimmed or took a prefix would let one of them through.
  for (const char* name : {"Echo", "echo ", "ech", "echoo", "", "ECHO"}) {
    EXPECT_EQ(error_of(name, R"({"text":"a"})"), "Command " + std::string(name) + " not found.") << name;
  }
  // The one run is the correctly spelled call at the top.
  EXPECT_EQ(f.ran, 1);
}

TEST_F(BridgeTest, CommandOutsideThePermissionSetNeverRuns) {
  // The sentence differs from the one for an unknown name, so a command that exists but is not
  // permitted can be told apart.
  EXPECT_EQ(error_of("secret", "{}"), "Command secret is not allowed by this program's permissions.");
  EXPECT_EQ(f.ran, 0);
}

TEST_F(BridgeTest, ArgumentErrorsNameKeyAndCommand) {
  // Arguments are checked in the order they were declared, so sum with no keys at all names a, not
  // b. A negative number or a fraction for an unsigned parameter is refused and not wrapped or
  // rounded, and a byte array may hold 0 to 255, so 256 and -1 both fail.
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
  // Only echo among these commands counts its runs; a wrong argument must stop it before the
  // handler.
  EXPECT_EQ(f.ran, 0);
}

TEST_F(BridgeTest, RepliesAndErrorsAreOneJsonValue) {
  // The signed parameter takes -5 and the unsigned one 7, which add up to 2.
  EXPECT_EQ(call("sum", R"({"a":-5,"b":7})").value(), 2);
  // The reply is the number of bytes; 0 and 255 are both ends of the accepted range.
  EXPECT_EQ(call("bytes", R"({"bytes":[0,255,7]})").value(), 3);
  // For an optional parameter a missing key and an explicit null mean the same, no value; a plain
  // string parameter refuses both.
  EXPECT_EQ(call("maybe", "{}").value(), "none");
  EXPECT_EQ(call("maybe", R"({"note":null})").value(), "none");
  EXPECT_EQ(call("maybe", R"({"note":"x"})").value(), "x");
  EXPECT_EQ(error_of("sentence", "{}"), "Cannot do that.");
  // An error may be an object as well as a sentence, and it keeps its members in the order
  // written.
  EXPECT_EQ(error_of("object", "{}"), (OrderedJson{{"code", "c"}, {"message", "m"}}));
  EXPECT_EQ(reply_envelope(call("object", "{}")), R"({"ok":false,"error":{"code":"c","message":"m"}})");
  // Characters outside ASCII stay as UTF-8 in the envelope and are not turned into escapes.
  EXPECT_EQ(reply_envelope(call("echo", R"({"text":"é"})")), R"({"ok":true,"value":"é"})");
}

TEST_F(BridgeTest, AStringReadAsAViewIsTheSentTextOnEitherThread) {
  // Two of these joined by an escaped tab make a text of 600,001 characters, with an escape to
  // undo in the middle of it.
  const std::string long_text(300000, 'x');
  const struct {
    std::string args;
    std::string text;
  } cases[] = {
      {R"({"text":""})", ""},
      {R"({"text":"a\"b\\c\n\u00e9\ud83d\ude00"})", "a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80"},
      {"{\"text\":\"" + long_text + "\\t" + long_text + "\"}", long_text + "\t" + long_text},
      // Another member of another kind: the arguments go through the general reader.
      {R"({"other":[1,{"a":2.5}],"text":"v"})", "v"},
  };
  // Both commands return a copy of the view they were given, so a view into text already released
  // would show up as a wrong reply.
  for (const auto& c : cases) {
    for (const char* command : {"view", "view_on_worker"}) {
      const Reply reply = call(command, c.args);
      ASSERT_TRUE(reply.ok()) << command << " " << c.args.substr(0, 60);
      EXPECT_EQ(reply.value(), c.text) << command << " " << c.args.substr(0, 60);
    }
  }
  EXPECT_EQ(error_of("view", R"({"text":null})"), "Invalid argument 'text' for command view: expected a string.");
  // A key given twice refuses the whole object, rather than letting the first or the last one win.
  EXPECT_EQ(error_of("view", R"({"text":"a","text":"b"})"),
            "Invalid arguments for command view: expected one JSON object.");
  // A task-pool command reads its arguments on its worker, with the same refusals.
  EXPECT_EQ(error_of("view_on_worker", R"({"text":"a","text":"b"})"),
            "Invalid arguments for command view_on_worker: expected one JSON object.");
  EXPECT_EQ(error_of("view_on_worker", "[1]"), "Invalid arguments for command view_on_worker: expected one JSON object.");
  EXPECT_EQ(error_of("view_on_worker", R"({"text":1})"),
            "Invalid argument 'text' for command view_on_worker: expected a string.");
}

// The window hands its argument text over; a task-pool command's long text is read on
// the worker, and main-loop commands answer as from invoke_text.
TEST_F(BridgeTest, ArgumentTextHandedOverIsReadWhereTheCommandRuns) {
  // Hands the string itself to the bridge, which then owns the text for as long as the command
  // needs it, and returns the reply envelope.
  const auto owned = [&](const std::string& command, std::string args) {
    std::string envelope;
    bool done = false;
    bridge.invoke_owned(command, std::move(args), [&](std::string text) {
      envelope = std::move(text);
      done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return done; })) << command;
    return envelope;
  };
  // At 8 MiB the text stays well below the 64 MiB that a command accepts by default.
  const std::string long_text(8u * 1024u * 1024u, 'q');
  EXPECT_EQ(owned("view_on_worker", R"({"text":")" + long_text + R"("})"), R"({"ok":true,"value":")" + long_text + R"("})");
  EXPECT_EQ(owned("view", R"({"text":"here"})"), R"({"ok":true,"value":"here"})");
  EXPECT_EQ(owned("view_on_worker", "{"),
            R"({"ok":false,"error":"Invalid arguments for command view_on_worker: expected one JSON object."})");
  // A name that is not found must still be answered when the text was handed over, although no
  // command will read it.
  EXPECT_EQ(owned("nothing", "{}"), R"({"ok":false,"error":"Command nothing not found."})");
}

// Text lent by another owner (the window's buffer out of the script engine) is read in
// place and released exactly once: a task-pool command's on its worker, after its
// arguments are read; a main-loop command's once it has been read; a refused call's at
// once. The replies are those of the same text handed over as a string.
TEST_F(BridgeTest, LentArgumentTextIsReadInPlaceAndReleasedOnce) {
  // One call and where its text should be let go. The second case is not valid JSON and is still
  // released on the worker, because that is where the arguments are read.
  struct Case {
    std::string command;
    std::string args;
    bool released_off_main_loop;
  };
  const std::string long_text(4u * 1024u * 1024u, 'w');
  const std::vector<Case> cases = {
      {"view_on_worker", R"({"text":")" + long_text + R"("})", true},
      {"view_on_worker", "{", true},
      {"view", R"({"text":"here"})", false},
      {"nothing", "{}", false},
  };
  for (const auto& c : cases) {
    const auto run = [&](ArgumentText text) {
      std::string envelope;
      bool done = false;
      bridge.invoke_owned(c.command, std::move(text), [&](std::string e) {
        envelope = std::move(e);
        done = true;
      });
      EXPECT_TRUE(loop.pump_until([&] { return done; })) << c.command;
      return envelope;
    };
    // Stands for the foreign owner of the bytes. The count is atomic because the release may
    // happen on a worker while this thread waits.
    struct Lender {
      std::string bytes;
      std::atomic<int> releases{0};
      std::thread::id released_on;
    };
    auto lender = std::make_shared<Lender>();
    lender->bytes = c.args;
    const std::string_view lent(lender->bytes);
    // This pointer frees nothing: its deleter only notes the release. The deleter holds the lender
    // as well, so the bytes live at least until the last holder lets go.
    std::shared_ptr<const void> keep(lender.get(), [lender](const void*) {
      // The thread is noted before the count goes up, so once the count is read as 1 this plain
      // field can be read too.
      lender->released_on = std::this_thread::get_id();
      ++lender->releases;
    });
    // Moving the pointer in gives up the test's own hold, so the release depends on the bridge
    // alone.
    const std::string from_lent = run(ArgumentText(lent, std::move(keep)));
    EXPECT_EQ(from_lent, run(ArgumentText(std::string(c.args)))) << c.command;
    // A count of 0 would mean the text is still held after the reply; 2 would mean the owner was
    // told twice.
    EXPECT_EQ(lender->releases.load(), 1) << c.command;
    EXPECT_EQ(lender->released_on != f.main_thread, c.released_off_main_loop) << c.command;
  }
}

// A reply text written with the envelope's room is sent as the same bytes as the string
// value it stands for, escapes included.
TEST_F(BridgeTest, AStringReplyTextIsTheEnvelopeOfItsValue) {
  // Returns the raw envelope text, since the bytes are compared here and not the value they stand
  // for.
  const auto envelope = [&](const std::string& command, const std::string& args) {
    std::string text;
    bool done = false;
    bridge.invoke_text(command, args, [&](std::string e) {
      text = std::move(e);
      done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return done; }));
    return text;
  };
  const std::string long_text(200000, 'b');
  // The values are an empty string, one with quotes, a backslash, control characters and a
  // two-byte character, a long one with a single quote in its middle, and 5000 newlines, which
  // take at least twice their length once escaped.
  for (const std::string& value : {std::string(), std::string("q\" b\\ \x01\x1f\b\f\n\r\t \xC3\xA9"),
                                   long_text + "\"" + long_text, std::string(5000, '\n')}) {
    const std::string args = write_json_compact(OrderedJson{{"text", value}});
    // The text_reply command writes its JSON text itself while view returns a plain string; both
    // must give the envelope that reply_envelope makes from the value.
    const std::string sent = envelope("text_reply", args);
    EXPECT_EQ(sent, envelope("view", args)) << value.substr(0, 40);
    EXPECT_EQ(sent, reply_envelope(Reply(OrderedJson(value)))) << value.substr(0, 40);
  }
}

TEST_F(BridgeTest, AnExceptionEndsOnlyThatCommand) {
  // The text after the colon is the exception's own message.
  EXPECT_EQ(error_of("throws", "{}"), "Command throws ended unexpectedly: broken");
  // A second call shows that the bridge goes on serving after the exception was caught.
  EXPECT_EQ(call("echo", R"({"text":"still here"})").value(), "still here");
}

TEST_F(BridgeTest, SyncCommandsRunInArrivalOrderAndAsyncOnAWorker) {
  int replies = 0;
  for (const char* tag : {"1", "2", "3"}) {
    // All three are sent before the loop is pumped, so the order checked below is the bridge's
    // doing and not that of a caller waiting for each reply.
    bridge.invoke("record", std::string(R"({"tag":")") + tag + "\"}", [&](const Reply&) { ++replies; });
  }
  EXPECT_TRUE(loop.pump_until([&] { return replies == 3; }));
  EXPECT_EQ(f.order, (std::vector<std::string>{"1", "2", "3"}));
  // The handler compares its thread with the main one and answers true when they differ.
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
  // The handler ran on a worker, yet the callback is called on this thread, which pumps the loop;
  // callbacks in these tests can therefore write to local variables without a lock.
  EXPECT_EQ(replied_on, std::this_thread::get_id());
}

// A handler that wrote its own JSON text: the text reaches the page as written
// ("1.50" would come back as "1.5" if the bridge read it into a tree and wrote it
// again), and in-process callers read the same value.
TEST(BridgeReplyText, WrittenTextIsSplicedAsItStands) {
  Program program("text");
  program.command("written", [](Context&) { return JsonText{R"({"z":1.50,"a":[true,null,"\u00e9"]})"}; })
      .command("roomy", [](Context&) {
        // Room for the envelope: wrapped in its own buffer, with the same bytes.
        JsonText text{R"({"z":1.50,"a":[true,null,"\u00e9"]})"};
        // Reserving changes the capacity and not the text, so this command must answer exactly as
        // written does.
        text.text.reserve(text.text.size() + kReplyEnvelopeBytes);
        return text;
      })
      .command("tree", [](Context&) { return OrderedJson{{"z", 1.5}}; })
      .command("refused", [](Context&) -> Result<JsonText, OrderedJson> {
        return fail_with(OrderedJson{{"code", "c"}, {"message", "m"}});
      });
  TestLoop loop;
  Context context{program, {}};
  Bridge bridge{program, context, loop};
  // Waits for the raw envelope, because reading it into a tree would hide the difference between
  // 1.50 and 1.5.
  const auto envelope = [&](const std::string& name) {
    std::string out;
    bool done = false;
    bridge.invoke_text(name, "{}", [&](std::string text) {
      out = std::move(text);
      done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return done; })) << name;
    return out;
  };
  EXPECT_EQ(envelope("written"), R"({"ok":true,"value":{"z":1.50,"a":[true,null,"\u00e9"]}})");
  EXPECT_EQ(envelope("roomy"), R"({"ok":true,"value":{"z":1.50,"a":[true,null,"\u00e9"]}})");
  // A handler that returns a tree has its number written by the JSON writer, so no trailing zero
  // appears.
  EXPECT_EQ(envelope("tree"), R"({"ok":true,"value":{"z":1.5}})");
  EXPECT_EQ(envelope("refused"), R"({"ok":false,"error":{"code":"c","message":"m"}})");

  Context direct{program, {}};
  // Calling the handler directly, without a bridge, gives a tree even though the command wrote
  // text.
  const Reply tree = program.find_command("written")->handler(direct, OrderedJson::object());
  ASSERT_TRUE(tree.ok());
  EXPECT_EQ(tree.value()["z"], 1.5);
  // Here the escape has been read: the expected literal is the character itself, while the
  // envelope above still carries its six-character escape.
  EXPECT_EQ(tree.value()["a"][2], "\u00e9");
}

// Bytes that are not UTF-8 (a command name from the address, a quoted file name or
// cell) are shown as U+FFFD, so the page can always read the reply.
TEST(BridgeReplyText, EveryReplyIsWellFormedUtf8) {
  Program program("utf8");
  // The stray byte sits inside the handler's own sentence, so the repair has to cover error texts
  // and not only arguments.
  program.command("quote", [](Context&, std::string text) -> Status { return fail("Cell holds \xFF" + text + "."); }, "text")
      .command("written", [](Context&) { return JsonText{"\"a\xFF" "b\xC3\""}; });
  TestLoop loop;
  Context context{program, {}};
  Bridge bridge{program, context, loop};
  const auto envelope = [&](const std::string& name, const std::string& args) {
    std::string out;
    bool done = false;
    bridge.invoke_text(name, args, [&](std::string text) {
      out = std::move(text);
      done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return done; })) << name;
    return out;
  };
  // U+FFFD written as its three UTF-8 bytes.
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(envelope("\xFF", "{}"), R"({"ok":false,"error":"Command )" + fffd + R"( not found."})");
  EXPECT_EQ(envelope("quote", R"({"text":"ok"})"), R"({"ok":false,"error":"Cell holds )" + fffd + R"(ok."})");
  // The byte 0xC3 opens a two-byte character, but the closing quote follows. It is replaced alone
  // and the quote is kept, or the JSON string would not end.
  EXPECT_EQ(envelope("written", "{}"), R"({"ok":true,"value":"a)" + fffd + "b" + fffd + R"("})");
  // Each of the two bytes is replaced by itself, since 0xC0 cannot begin a character and 0xAF can
  // only continue one.
  EXPECT_EQ(reply_envelope(fail_with(OrderedJson("\xC0\xAF"))), R"({"ok":false,"error":")" + fffd + fffd + R"("})");
}

TEST_F(BridgeTest, ArgumentsAboveTheLimitAreRefusedUnread) {
  // The frame counts as well: the text is the limit plus 11 bytes, and the sentence reports that
  // whole size.
  std::string huge = R"({"text":")" + std::string(kMaxArgumentBytes, 'a') + R"("})";
  EXPECT_EQ(error_of("echo", huge),
            "Invalid arguments for command echo: " + std::to_string(huge.size()) +
                " bytes, more than the 64 MiB a command accepts.");
  EXPECT_EQ(f.ran, 0);
}

// A command may declare a longer or a shorter limit of its own; the others keep 64 MiB,
// and a refused call never runs its handler.
TEST(BridgeArgumentLimit, EachCommandIsHeldToItsOwnLimit) {
  Program program("limits");
  // Counts the runs of all three commands, so refused calls can be told from served ones at the
  // end.
  int ran = 0;
  program.command("small", [&](Context&, std::string_view t) { return ++ran, t.size(); }, "text")
      .async_command("large", [&](Context&, std::string_view t) { return ++ran, t.size(); }, "text")
      .command("plain", [&](Context&, std::string_view t) { return ++ran, t.size(); }, "text")
      .max_argument_bytes("small", 1000)
      .max_argument_bytes("large", 80u * 1024u * 1024u);
  EXPECT_EQ(program.argument_limit("small"), 1000u);
  EXPECT_EQ(program.argument_limit("plain"), kMaxArgumentBytes);
  // Asking for the limit of a name that was not declared gives the default and no error.
  EXPECT_EQ(program.argument_limit("unknown"), kMaxArgumentBytes);
  TestLoop loop;
  Context context{program, {}};
  Bridge bridge{program, context, loop};
  const auto call = [&](const std::string& name, const std::string& args) {
    auto out = std::make_shared<Call>();
    bridge.invoke(name, args, [out](const Reply& r) {
      out->reply = r;
      out->done = true;
    });
    EXPECT_TRUE(loop.pump_until([&] { return out->done; })) << name;
    return out->reply;
  };
  // Builds arguments of exactly total bytes: the head takes 9 and the end 2, so 1000 leaves 989
  // letters. A total below 11 would wrap the unsigned subtraction.
  const auto args_of = [](std::size_t total) {
    const std::string head = R"({"text":")";
    return head + std::string(total - head.size() - 2, 'a') + R"("})";
  };
  // Exactly 1000 bytes is still accepted, and 1001 is the first size refused. The reply is the
  // length of the text without its frame, 989.
  EXPECT_EQ(call("small", args_of(1000)).value(), 1000 - 11);
  EXPECT_EQ(call("small", args_of(1001)).error(),
            "Invalid arguments for command small: 1001 bytes, more than the 1000 bytes this command accepts.");
  const std::size_t above_default = kMaxArgumentBytes + 1024;
  // This size is more than the default allows, so it passes only through the command's own limit;
  // plain refuses the same bytes just below.
  EXPECT_EQ(call("large", args_of(above_default)).value(), above_default - 11);
  EXPECT_EQ(call("plain", args_of(above_default)).error(),
            "Invalid arguments for command plain: " + std::to_string(above_default) +
                " bytes, more than the 64 MiB a command accepts.");
  const std::size_t above_large = 80u * 1024u * 1024u + 1;
  // A limit of whole mebibytes is named in MiB and the limit of 1000 in bytes. Both say "this
  // command", where the default limit says "a command".
  EXPECT_EQ(call("large", args_of(above_large)).error(),
            "Invalid arguments for command large: " + std::to_string(above_large) +
                " bytes, more than the 80 MiB this command accepts.");
  // The two runs are small at 1000 bytes and large above the default; the three refused calls add
  // none.
  EXPECT_EQ(ran, 2);
}

TEST(BridgeArgumentLimit, ALimitForAnUndeclaredCommandIsRefusedAtValidation) {
  Program program("limits");
  // The limit is set before the command is declared. The chain goes on all the same, and the
  // mistake is reported by validate().
  program.max_argument_bytes("later", 10).command("later", [](Context&) { return 1; });
  EXPECT_EQ(program.validate().error(), "max_argument_bytes names later, which is not declared before it");
}

// Members are found by hashing: an object of 100,000 keys reads in linear time.
TEST_F(BridgeTest, AnArgumentObjectOfManyKeysIsServed) {
  std::string args = "{";
  // Each member ends with a comma, which is valid only because the text member follows as the last
  // one.
  for (int i = 0; i < 100000; ++i) args += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  args += R"("text":"found"})";
  EXPECT_EQ(call("echo", args).value(), "found");
  std::string twice = args;
  // Puts a second k99999 directly after the opening brace, almost the whole object away from the
  // first, so a check of neighbouring keys would miss it.
  twice.insert(1, R"("k99999":0,)");
  EXPECT_EQ(error_of("echo", twice), "Invalid arguments for command echo: expected one JSON object.");
}

// Commands declared read-only run on workers beside each other; one that may change
// something still starts only after every earlier call, and holds back those after it.
TEST(BridgeReads, ReadsRunBesideEachOtherAndKeepTheirPlaceAroundChanges) {
  // Holds back long_read until the test opens it, which fixes the order of the replies without
  // relying on timing.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
  } gate;
  std::vector<std::string> events;
  // Needed because the two reads note their names from workers, possibly at the same time.
  std::mutex events_mutex;
  const auto note = [&](std::string e) {
    std::lock_guard<std::mutex> g(events_mutex);
    events.push_back(std::move(e));
  };
  Program program("reads");
  program
      .command("long_read", [&](Context&) {
        std::unique_lock<std::mutex> lock(gate.mutex);
        // The limit of ten seconds lets the handler end even if the gate is not opened, so a
        // failing run does not hang on it.
        gate.changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate.open; });
        note("long_read");
        return 0;
      })
      .command("short_read", [&](Context&) { note("short_read"); return 1; })
      .command("change", [&](Context&) { note("change"); return 2; })
      .reads_only({"long_read", "short_read"});
  TestLoop loop;
  Context context{program, {}};
  Bridge bridge{program, context, loop};
  std::vector<std::string> replies;
  const auto send = [&](const std::string& name) {
    // Replies are collected without a lock because the callbacks run on the main loop. The name is
    // captured by value, as the callback may outlive this call.
    bridge.invoke(name, "{}", [&replies, name](const Reply& r) {
      EXPECT_TRUE(r.ok()) << name;
      replies.push_back(name);
    });
  };
  send("long_read");
  send("short_read");
  send("change");
  send("short_read");
  // The short read answers while the long one still waits; the change waits for it.
  EXPECT_TRUE(loop.pump_until([&] { return replies.size() == 1; }));
  // The one reply is from the read that was sent second. The second short_read was sent as well,
  // but it stays behind the change.
  EXPECT_EQ(replies, std::vector<std::string>{"short_read"});
  {
    // Opening the gate under its mutex keeps the change from falling between the handler's check
    // and its wait, where the wake-up would be lost.
    std::lock_guard<std::mutex> g(gate.mutex);
    gate.open = true;
  }
  gate.changed.notify_all();
  EXPECT_TRUE(loop.pump_until([&] { return replies.size() == 4; }));
  // The last short_read could have answered at once, but it was sent after the change and so must
  // see its effect.
  EXPECT_EQ(replies, (std::vector<std::string>{"short_read", "long_read", "change", "short_read"}));
  // The handlers ran in the order of the replies, so the change itself waited and not just its
  // answer.
  EXPECT_EQ(events, (std::vector<std::string>{"short_read", "long_read", "change", "short_read"}));
}

TEST(BridgeReads, OnlyDeclaredMainLoopCommandsCanBeReads) {
  Program unknown("unknown");
  // The command b was not declared at all; as with limits, validate() names it.
  unknown.command("a", [](Context&) { return 1; }).reads_only({"b"});
  EXPECT_EQ(unknown.validate().error(), "reads_only names b, which is not declared before it");
  Program async("async");
  // Marking a command as a read moves it to workers, which has no meaning for one that already
  // runs there.
  async.async_command("a", [](Context&) { return 1; }).reads_only({"a"});
  EXPECT_EQ(async.validate().error(), "reads_only names a, which already runs on the task pool");
}

TEST(BridgeArguments, AJsonParameterIsTheArgumentWhereItStands) {
  // A handler's `const OrderedJson&` is the value in the argument tree, not a copy of it;
  // one taken by value is a copy of its own, as ever.
  const OrderedJson* seen = nullptr;
  OrderedJson copied;
  Program program("json-arguments");
  // Parameters are matched by key and not by position: the arguments below give tag before doc.
  program.command("by_reference", [&](Context&, const OrderedJson& doc, std::string tag) {
    seen = &doc;
    return tag + ":" + std::to_string(doc.size());
  }, "doc", "tag");
  program.command("by_value", [&](Context&, OrderedJson doc) {
    seen = &doc;
    // The parameter ends with the call, so its content is moved out to be compared afterwards.
    copied = std::move(doc);
    return 1;
  }, "doc");
  Context context(program, {});
  const OrderedJson args = OrderedJson::parse(R"({"tag":"t","doc":{"rows":[1,2,3],"name":"x"}})");
  struct Form {
    const char* name;
    std::function<Reply(Context&, const OrderedJson&)> run;
  };
  const CommandSpec& spec = *program.find_command("by_reference");
  // The same command can be run in two ways, one giving a tree and one giving JSON text that is
  // read back here. Both have to pass the argument without copying it.
  for (const Form& form : {Form{"tree", spec.handler},
                           Form{"text", [&](Context& c, const OrderedJson& a) -> Reply {
                                  auto text = spec.wire(c, a);
                                  if (!text.ok()) return fail_with(text.error());
                                  return json_text_value(text.value());
                                }}}) {
    // Cleared before each form, so that an address left by the first cannot pass for the second.
    seen = nullptr;
    // The document has two members, rows and name, which gives the 2 after the tag.
    EXPECT_EQ(form.run(context, args).value(), "t:2") << form.name;
    // Equal addresses prove that the handler saw the object inside args; a copy with equal content
    // would fail here.
    EXPECT_EQ(seen, &args.at("doc")) << form.name;
  }
  EXPECT_EQ(spec.handler(context, OrderedJson::parse(R"({"tag":"t"})")).error(),
            argument_error("by_reference", "doc", "the key is missing"));
  ASSERT_TRUE(program.find_command("by_value")->handler(context, args).ok());
  EXPECT_NE(seen, &args.at("doc"));
  // The copy has the content of the argument, and args is const, so moving from the parameter left
  // the caller's tree whole.
  EXPECT_EQ(copied, args.at("doc"));
}

TEST(BridgeServices, DialogsOnlyForProgramsThatDeclareThem) {
  Program plain("plain");
  EXPECT_TRUE(service_commands(plain).empty());
  Program with("with");
  // Each declared service adds its own command, and the names are expected in the order given
  // here.
  with.uses({Service::SaveDialog, Service::Opener});
  std::vector<std::string> names;
  for (const auto& s : service_commands(with)) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"dialog:save", "opener:open"}));
}

}  // namespace
}  // namespace tolvar::shell
