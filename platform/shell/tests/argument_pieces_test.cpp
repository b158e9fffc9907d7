// Long argument texts joined from pieces: the command receives what it would receive
// in one piece, in the same place in arrival order, under the same limits.
#include "shell/argument_pieces.h"
#include "native/testing/test_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tolvar::shell {
namespace {

using tolvar::testing::TestLoop;

// UTF-16 units of a UTF-8 text, as the page counts them.
double units_of(std::string_view utf8) {
  // Continuation bytes (10xxxxxx) add nothing; each other byte counts its character once, or twice
  // from 0xF0 up, where UTF-16 needs a surrogate pair. "é😀" is 6 bytes and gives 1 + 2 = 3.
  double n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

// Cuts a UTF-8 text into pieces of about `size` UTF-16 units, never inside a character.
std::vector<std::string> cut(const std::string& text, std::size_t size) {
  // The cut falls before the character that would take the piece over size: "ab😀" at size 3 gives
  // "ab" and "😀", since 2 + 2 is more than 3.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  double units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    const double width = c >= 0xF0 ? 2 : 1;
    // The test i > start keeps a first character wider than size from cutting off an empty piece,
    // so at size 1 an emoji still goes out whole, as 2 units.
    if (units + width > static_cast<double>(size) && i > start) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
      units = 0;
    }
    units += width;
  }
  // The rest is the last piece. An empty text gives one empty piece, so a caller's loop runs at
  // least once.
  pieces.push_back(text.substr(start));
  return pieces;
}

// Collects the answers to one call's pieces in the order they come; the first that is not empty is
// the call's reply or its refusal. The callbacks share ownership, so an answer that comes after
// its sender has returned still has a place to land.
struct Answers {
  std::vector<std::string> envelopes;  // "" for a piece taken
};

// Sends the same text in pieces and whole through one bridge, so that the two replies can be
// compared. The members built in SetUp wait until the commands are declared; they are destroyed in
// reverse order, the pieces before the bridge they use and the bridge before the loop.
class ArgumentPiecesTest : public ::testing::Test {
 protected:
  Program program{"pieces-test"};
  std::vector<std::string> order;
  TestLoop loop;
  std::unique_ptr<Context> context;
  std::unique_ptr<Bridge> bridge;
  std::unique_ptr<ArgumentPieces> pieces;

  void SetUp() override {
    // The commands keep, tag and look note their argument in order, which shows what ran and when;
    // keep_on_worker leaves it alone because it runs off the main thread. The command hidden is
    // missing from the permission set and small takes 40 bytes at most, so both can be refused.
    program.command("keep", [this](Context&, std::string_view text) { return order.push_back(std::string(text)), std::string(text); }, "text")
        .async_command("keep_on_worker", [](Context&, std::string_view text) { return std::string(text); }, "text")
        .command("tag", [this](Context&, std::string tag) { order.push_back(tag); }, "tag")
        .command("look", [this](Context&, std::string tag) { return order.push_back(tag), true; }, "tag")
        .command("hidden", [](Context&) { return 1; })
        .command("small", [](Context&, std::string_view text) { return text.size(); }, "text")
        .max_argument_bytes("small", 40)
        .reads_only({"look"})
        .permission_set("pieces", {"keep", "keep_on_worker", "tag", "look", "small"});
    context = std::make_unique<Context>(program, Platform{});
    bridge = std::make_unique<Bridge>(program, *context, loop);
    // The last test of this fixture picks its text sizes to pass this bound with the fourth piece
    // it sends.
    pieces = std::make_unique<ArgumentPieces>(program, *bridge, 64 * 1024);
  }

  // Sends one piece; the answer lands in `into` when it comes.
  void send(const std::string& command, const std::string& call, double offset, double total, const std::string& text,
            std::shared_ptr<Answers> into) {
    // The length is given beside a function that makes the text. That function holds its own copy,
    // so it stays valid however long after this call it is used.
    pieces->take({command, call, offset, total, units_of(text)}, [text] { return ArgumentText(text); },
                 [into](std::string envelope) { into->envelopes.push_back(std::move(envelope)); });
  }
  // Sends a whole text in pieces, as the page does, each once the one before is answered
  // (a refusal ends it); gives the call's reply envelope.
  std::string send_all(const std::string& command, const std::string& call, const std::string& text, std::size_t size) {
    auto answers = std::make_shared<Answers>();
    const double total = units_of(text);
    double at = 0;
    for (const auto& piece : cut(text, size)) {
      // Counting before the send makes the pump wait for the answer to this piece, not settle for
      // an earlier one.
      const std::size_t before = answers->envelopes.size();
      send(command, call, at, total, piece, answers);
      EXPECT_TRUE(loop.pump_until([&] { return answers->envelopes.size() > before; }));
      // An empty envelope means the piece was taken. One with text ends the call: a refusal at any
      // piece, or the reply after the last.
      if (!answers->envelopes.back().empty()) return answers->envelopes.back();
      // Offsets count UTF-16 units and not bytes, so a piece holding one "é" moves the place by 1.
      at += units_of(piece);
    }
    // Reached when each piece was merely taken; no reply envelope reads like this, so a comparison
    // with whole() fails.
    return "(no reply)";
  }
  // The yardstick for the tests: the same arguments sent to the bridge in one text.
  std::string whole(const std::string& command, const std::string& text) {
    std::string out;
    bool done = false;
    bridge->invoke_text(command, text, [&](std::string envelope) { out = std::move(envelope), done = true; });
    EXPECT_TRUE(loop.pump_until([&] { return done; }));
    return out;
  }
};

// The text goes in as it stands, so it must already be escaped for JSON. The frame around it adds
// 11 bytes, 9 before and 2 after.
std::string args_of(const std::string& text) { return R"({"text":")" + text + R"("})"; }

// Texts of one- to four-byte characters, as JSON arguments.
std::string mixed_text(std::mt19937& random, std::size_t characters) {
  // The newline and quote entries are two-character JSON escapes, so a cut can fall between the
  // backslash and what follows it; the pieces make valid JSON only once joined.
  static const std::vector<std::string> alphabet = {"a", "Z", "7", " ", "\\n", "\\\"", "é", "R", "—", "€", "😀", "𝄞", "中"};
  std::string text;
  for (std::size_t i = 0; i < characters; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

TEST_F(ArgumentPiecesTest, EveryCommandReceivesWhatItWouldReceiveInOnePiece) {
  // The fixed seed gives the same texts and sizes on each run, so a failure can be repeated.
  std::mt19937 random(53);
  for (int round = 0; round < 40; ++round) {
    const std::string args = args_of(mixed_text(random, 1 + random() % 3000));
    const std::size_t size = 1 + random() % 700;
    for (const char* command : {"keep", "keep_on_worker"}) {
      // Round and command together make a call name that is not used twice.
      const std::string call = std::to_string(round) + command;
      EXPECT_EQ(send_all(command, call, args, size), whole(command, args)) << command << " piece size " << size;
    }
  }
  // Finished calls must leave no entry and no bytes behind, or they would use up the bound shared
  // by later calls.
  EXPECT_EQ(pieces->waiting_calls(), 0u);
  EXPECT_EQ(pieces->waiting_bytes(), 0u);
}

TEST_F(ArgumentPiecesTest, AFourByteCharacterAtEveryPlaceOfACut) {
  // The prefix shifts the emoji against the 4-unit cuts. With none, two pieces use up 8 of the
  // frame's 9 opening units; the third is the quote and one emoji, 3 units, as a second emoji
  // would make 5.
  for (std::size_t prefix = 0; prefix < 6; ++prefix) {
    const std::string args = args_of(std::string(prefix, 'x') + "😀😀😀😀😀😀😀😀");
    EXPECT_EQ(send_all("keep", "c" + std::to_string(prefix), args, 4), whole("keep", args)) << prefix;
  }
}

TEST_F(ArgumentPiecesTest, ACallKeepsItsPlaceFromItsFirstPiece) {
  const std::string first = args_of(std::string(300, 'A'));
  const std::string second = args_of(std::string(200, 'C'));
  const auto a = std::make_shared<Answers>();
  const auto c = std::make_shared<Answers>();
  // The frame makes the first text 311 units, so it is cut into 100, 100, 100 and 11; the second
  // is 211 units in three pieces.
  const auto a_pieces = cut(first, 100);
  const auto c_pieces = cut(second, 100);
  std::vector<std::string> short_replies;
  auto short_call = [&](const std::string& name, const std::string& tag) {
    bridge->invoke_text(name, R"({"tag":")" + tag + R"("})", [&](std::string e) { short_replies.push_back(std::move(e)); });
  };
  // A's first piece, then b, then C's first piece, then a read d, then the rest of both.
  send("keep", "A", 0, units_of(first), a_pieces[0], a);
  short_call("tag", "b");
  send("keep", "C", 0, units_of(second), c_pieces[0], c);
  short_call("look", "d");
  // One answer each shows that both first pieces were taken, though neither call can run yet.
  ASSERT_TRUE(loop.pump_until([&] { return a->envelopes.size() == 1 && c->envelopes.size() == 1; }));
  EXPECT_TRUE(order.empty()) << "nothing runs before the call that came first";
  double at = units_of(a_pieces[0]);
  // The step raises i first, so a_pieces[i - 1] is the piece just sent and at moves past it to the
  // start of the next. These pieces go out without waiting for answers.
  for (std::size_t i = 1; i < a_pieces.size(); ++i, at += units_of(a_pieces[i - 1])) send("keep", "A", at, units_of(first), a_pieces[i], a);
  at = units_of(c_pieces[0]);
  for (std::size_t i = 1; i < c_pieces.size(); ++i, at += units_of(c_pieces[i - 1])) send("keep", "C", at, units_of(second), c_pieces[i], c);
  ASSERT_TRUE(loop.pump_until([&] { return short_replies.size() == 2 && !a->envelopes.back().empty() && !c->envelopes.back().empty(); }));
  // Though all of C was sent before the loop ran again, b still comes ahead of it. The read d
  // waits for C, which may change something.
  EXPECT_EQ(order, (std::vector<std::string>{std::string(300, 'A'), "b", std::string(200, 'C'), "d"}));
}

TEST_F(ArgumentPiecesTest, RefusalsAreTheSentencesOfATextInOnePiece) {
  // Over the limit by length, told at the first piece; by bytes, once joined.
  const std::string long_ascii = args_of(std::string(60, 'x'));
  const std::string long_bytes = args_of("ééééééééééééééééé");  // 28 UTF-16 units, 45 bytes
  // Guards the choice of text: under 40 units it passes a check by length, so only the byte count
  // of the joined text can refuse it.
  EXPECT_LT(units_of(long_bytes), 40);
  struct Case {
    const char* command;
    std::string args;
  } cases[] = {{"small", long_ascii}, {"small", long_bytes}, {"hidden", long_ascii}, {"nothing", long_ascii}};
  for (const auto& c : cases) {
    // The size in the call name keeps the two calls to small apart: 71 bytes in one, 45 in the
    // other.
    EXPECT_EQ(send_all(c.command, std::string("r") + c.command + std::to_string(c.args.size()), c.args, 8), whole(c.command, c.args))
        << c.command;
  }
  // Not an object, on both kinds of command.
  for (const char* command : {"keep", "keep_on_worker"}) {
    // An array is valid JSON but no argument object, which can be told only after the pieces are
    // joined.
    EXPECT_EQ(send_all(command, std::string("n") + command, "[\"" + std::string(50, 'q') + "\"]", 8), whole(command, "[\"" + std::string(50, 'q') + "\"]"));
  }
  EXPECT_EQ(pieces->waiting_calls(), 0u);
  EXPECT_EQ(pieces->waiting_bytes(), 0u);
}

TEST_F(ArgumentPiecesTest, PiecesOutOfTurnAreRefusedAndEndTheirCall) {
  const std::string invalid = R"({"ok":false,"error":"Invalid call: expected a command and its arguments."})";
  struct Case {
    const char* what;
    std::string command;
    double offset;
    double total;
  } cases[] = {
      {"a later piece of an unknown call", "keep", 5, 20},
      {"a piece past the whole", "keep", 5, 7},
      {"an offset that skips", "keep", 9, 20},
      {"another total", "keep", 5, 21},
      {"another command", "tag", 5, 20},
      {"a fraction", "keep", 5.5, 20},
  };
  for (const auto& c : cases) {
    const auto answers = std::make_shared<Answers>();
    const bool known = std::string(c.what) != "a later piece of an unknown call";
    // The opening piece holds 5 units, so the one turn that would be accepted next is offset 5
    // with the same command and total. An offset of 9 would leave units 5 to 8 unsent.
    if (known) send("keep", c.what, 0, 20, "{\"tex", answers);
    send(c.command, c.what, c.offset, c.total, "t\":\"x", answers);
    // A call that was begun has two answers, the empty one for its first piece and the refusal; an
    // unknown call has the refusal alone.
    ASSERT_TRUE(loop.pump_until([&] { return answers->envelopes.size() == (known ? 2u : 1u); })) << c.what;
    EXPECT_EQ(answers->envelopes.back(), invalid) << c.what;
    // The refusal also drops the text already taken, so the call cannot be carried on with a
    // correct piece.
    EXPECT_EQ(pieces->waiting_calls(), 0u) << c.what;
  }
  // The main-loop queue was not left waiting behind any of them.
  EXPECT_EQ(whole("tag", R"({"tag":"after"})"), R"({"ok":true,"value":null})");
}

TEST_F(ArgumentPiecesTest, CallsGivenUpLeaveNothingAndHoldNoOneUp) {
  const std::string args = args_of(std::string(500, 'h'));
  const auto pieces_of = cut(args, 100);
  for (const bool page_gone : {true, false}) {
    // The round before ended with two full runs of keep, which left their texts in this list.
    order.clear();
    const auto held = std::make_shared<Answers>();
    send("keep", "half", 0, units_of(args), pieces_of[0], held);
    send("keep", "half", units_of(pieces_of[0]), units_of(args), pieces_of[1], held);
    bool tagged = false;
    bridge->invoke_text("tag", R"({"tag":"later"})", [&](std::string) { tagged = true; });
    ASSERT_TRUE(loop.pump_until([&] { return held->envelopes.size() == 2; }));
    EXPECT_FALSE(tagged) << "a later main-loop call waits for the half-sent one";
    EXPECT_EQ(pieces->waiting_calls(), 1u);
    EXPECT_GT(pieces->waiting_bytes(), 0u);
    if (page_gone) {
      // Drops the waiting calls all at once, as when the page that sent them has gone.
      pieces->clear();
    } else {
      // An offset of -1 with an empty text gives up this one call by its name.
      send("keep", "half", -1, units_of(args), "", held);
    }
    ASSERT_TRUE(loop.pump_until([&] { return tagged; }));
    EXPECT_EQ(order, std::vector<std::string>{"later"}) << "the half-sent call never ran";
    EXPECT_EQ(pieces->waiting_calls(), 0u);
    EXPECT_EQ(pieces->waiting_bytes(), 0u);
    // Its next piece finds no call.
    send("keep", "half", units_of(pieces_of[0]) + units_of(pieces_of[1]), units_of(args), pieces_of[2], held);
    // The count is a lower bound because giving up by offset may add an answer of its own before
    // the refusal.
    ASSERT_TRUE(loop.pump_until([&] { return held->envelopes.size() >= 3 && !held->envelopes.back().empty(); }));
    EXPECT_EQ(held->envelopes.back(), R"({"ok":false,"error":"Invalid call: expected a command and its arguments."})");
    // The same call name may begin again.
    EXPECT_EQ(send_all("keep", "half", args, 100), whole("keep", args));
  }
}

TEST_F(ArgumentPiecesTest, TextWaitingOverAllCallsIsBounded) {
  // 64 KiB may wait in all: two calls of 40 KB each cannot both wait.
  const std::string big = args_of(std::string(40000, 'w'));
  // The text is 40011 units, cut into 20000, 20000 and 11.
  const auto big_pieces = cut(big, 20000);
  const auto one = std::make_shared<Answers>();
  const auto two = std::make_shared<Answers>();
  send("keep_on_worker", "one", 0, units_of(big), big_pieces[0], one);
  send("keep_on_worker", "two", 0, units_of(big), big_pieces[0], two);
  send("keep_on_worker", "one", units_of(big_pieces[0]), units_of(big), big_pieces[1], one);
  // Waiting text grows from 20000 to 40000 to 60000 bytes with the first three pieces; this fourth
  // would make 80000, more than 65536.
  send("keep_on_worker", "two", units_of(big_pieces[0]), units_of(big), big_pieces[1], two);
  ASSERT_TRUE(loop.pump_until([&] { return one->envelopes.size() == 2 && two->envelopes.size() == 2; }));
  EXPECT_EQ(two->envelopes.back(),
            R"({"ok":false,"error":"Invalid call: too much argument text is waiting for its remaining pieces; try again once other work has ended."})");
  // The refused call gives its text back and the other one stays, still able to finish with its
  // last 11 bytes.
  EXPECT_EQ(pieces->waiting_calls(), 1u);
  const double at = units_of(big_pieces[0]) + units_of(big_pieces[1]);
  send("keep_on_worker", "one", at, units_of(big), big_pieces[2], one);
  ASSERT_TRUE(loop.pump_until([&] { return one->envelopes.size() == 3; }));
  EXPECT_EQ(one->envelopes.back(), whole("keep_on_worker", big));
  EXPECT_EQ(pieces->waiting_bytes(), 0u);
}

}  // namespace
}  // namespace tolvar::shell
