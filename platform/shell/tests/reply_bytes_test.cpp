// Replies that are bytes: the store that keeps them under one-time tokens, and the
// bridge that puts them there (or, without a store, sends them as Base64).
#include "shell/bridge.h"
#include "shell/reply_bytes.h"
#include "native/base64.h"
#include "native/testing/test_loop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace tolvar::shell {
namespace {

using tolvar::testing::TestLoop;
using namespace std::chrono_literals;

// Every byte value, several times over, so a text conversion anywhere would show.
std::string all_byte_values(std::size_t size) {
  std::string bytes(size, '\0');
  // 31 is odd, so 256 steps of it reach every byte value, and i / 251 keeps the blocks from
  // repeating: byte 0 is 0, while byte 256 is (7936 + 1) & 0xff = 1. Data shifted by a whole block
  // would therefore differ.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
  return bytes;
}

TEST(ReplyByteStore, HandsEachReplyOverOnceAndOnlyForItsToken) {
  ReplyByteStore store;
  const std::string bytes = all_byte_values(70'000);
  const std::string token = store.put(bytes);
  const std::string other = store.put("other");
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
  EXPECT_NE(token, other);

  // Near misses of a real token. None may match, and none may use up the reply it resembles: the
  // real token still has to work after the loop.
  struct Case {
    const char* why;
    std::string token;
  };
  const Case unknown[] = {
      {"empty", ""},
      {"a prefix of a real token", token.substr(0, 63)},
      {"a real token and more", token + "0"},
      {"in capitals", [&] { std::string t = token; for (auto& c : t) c = static_cast<char>(std::toupper(c)); return t; }()},
      {"a path beside it", "../" + token},
      {"never given", std::string(64, '0')},
  };
  for (const auto& c : unknown) EXPECT_EQ(store.take(c.token), std::nullopt) << c.why;

  EXPECT_EQ(store.take(token), bytes);
  EXPECT_EQ(store.take(token), std::nullopt) << "a token is used once";
  // Taking a reply removes it at once, so only "other" is left.
  EXPECT_EQ(store.waiting(), 1u);
  EXPECT_EQ(store.take(other), "other");
  EXPECT_EQ(store.waiting(), 0u);
}

TEST(ReplyByteStore, TokensDoNotRepeat) {
  ReplyByteStore store;
  std::set<std::string> tokens;
  // The set drops duplicates, so it reaches 2000 entries only if each token is new.
  for (int i = 0; i < 2000; ++i) tokens.insert(store.put("x"));
  EXPECT_EQ(tokens.size(), 2000u);
}

TEST(ReplyByteStore, DropsEverythingWhenThePageGoes) {
  ReplyByteStore store;
  const std::string first = store.put("one");
  const std::string second = store.put(all_byte_values(1 << 20));
  // Clearing drops the replies and makes their tokens worthless, whatever the size of what was
  // kept.
  store.clear();
  EXPECT_EQ(store.waiting(), 0u);
  EXPECT_EQ(store.take(first), std::nullopt);
  EXPECT_EQ(store.take(second), std::nullopt);
  // The store goes on for the next page.
  const std::string third = store.put("three");
  EXPECT_EQ(store.take(third), "three");
}

TEST(ReplyByteStore, DropsWhatWaitedTooLong) {
  auto now = std::make_shared<ReplyByteStore::Clock::time_point>();
  // The store reads the time through this function, which shares the time point with the test.
  // Moving *now lets time pass without sleeping.
  ReplyByteStore store(10s, [now] { return *now; });
  const std::string early = store.put("early");
  *now += 6s;
  // Stored at 6 s, so its own 10 s run until 16 s, whatever happens to the first reply.
  const std::string later = store.put("later");
  *now += 4s;  // the first has waited its 10 s
  // Exactly 10 s counts as expired: the limit itself is already too late.
  EXPECT_EQ(store.take(early), std::nullopt);
  EXPECT_EQ(store.waiting(), 1u);
  *now += 5s;
  EXPECT_EQ(store.take(later), "later") << "9 s is within its time";
  const std::string last = store.put("last");
  *now += 10s;
  // "last" came in at 15 s and it is now 25 s. The count must fall without anyone asking for the
  // token, so this is checked before take().
  store.drop_expired();
  EXPECT_EQ(store.waiting(), 0u);
  EXPECT_EQ(store.take(last), std::nullopt);
}

TEST(EnvelopeForPage, ALongReplyTextWaitsInTheStoreWhole) {
  ReplyByteStore store;
  // Just under the length, and empty (a piece taken), the envelope goes as it is.
  const std::string shorter = R"({"ok":true,"value":")" + std::string(kLongReplyBytes - 23, 'a') + "\"}";
  ASSERT_EQ(shorter.size(), kLongReplyBytes - 1);
  EXPECT_EQ(envelope_for_page(shorter, store), shorter);
  EXPECT_EQ(envelope_for_page("", store), "");
  EXPECT_EQ(store.waiting(), 0u);

  // From the length on it is kept byte for byte, characters beyond ASCII included, and
  // the page is told its token and size.
  for (const std::size_t size : {kLongReplyBytes, 3 * kLongReplyBytes + 5}) {
    // Filled to exactly `size` bytes, with 2 kept back for the closing quotation mark and brace.
    // "é" takes two bytes in UTF-8, so it goes in only where two still fit; otherwise a one-byte
    // "R" does. The opening is 21 bytes, a multiple of 7, so the first character added is already
    // an "é".
    std::string envelope = R"({"ok":false,"error":")";
    while (envelope.size() + 2 < size) envelope += envelope.size() % 7 == 0 && envelope.size() + 4 <= size ? "é" : "R";
    envelope += "\"}";
    ASSERT_EQ(envelope.size(), size);
    const std::string sent = envelope_for_page(envelope, store);
    auto parsed = OrderedJson::parse(sent);
    EXPECT_EQ(parsed.size(), 3u) << sent;
    // The outer envelope says ok although the kept one is an error: it only tells that the text
    // can be fetched. The page learns the real outcome from the kept text.
    EXPECT_TRUE(parsed["ok"].get<bool>());
    EXPECT_EQ(parsed["size"], size);
    const std::string token = parsed["text"].get<std::string>();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(store.take(token), envelope);
    EXPECT_EQ(store.take(token), std::nullopt);
  }
}

// A program with bytes replies, through the real bridge.
class BytesReplyTest : public ::testing::Test {
 protected:
  // The program and the loop are declared before the context and the bridge made from them, so
  // they are destroyed after both.
  Program program{"bytes-reply-test"};
  TestLoop loop;
  std::unique_ptr<Context> context;
  std::unique_ptr<Bridge> bridge;
  ReplyByteStore store;

  void SetUp() override {
    // The same bytes come from a direct command and from an async one, so both ways to a reply are
    // covered. "missing" and "text" stand for replies that must not reach the store. The last
    // argument names the JSON member that fills `size`.
    program.command("file", [](Context&, std::uint64_t size) { return ReplyBytes{all_byte_values(size)}; }, "size")
        .async_command("file_on_worker",
                       [](Context&, std::uint64_t size) -> Result<ReplyBytes> { return ReplyBytes{all_byte_values(size)}; },
                       "size")
        .async_command("missing", [](Context&) -> Result<ReplyBytes> { return fail("The file is gone."); })
        .command("text", [](Context&) { return std::string("plain"); });
    context = std::make_unique<Context>(program, Platform{});
    bridge = std::make_unique<Bridge>(program, *context, loop);
  }

  // Sends one request as text and runs the loop until its reply arrives, since an async command
  // answers later. The callback shares ownership of `out`, so a reply that comes after the wait
  // has given up still has a place to go. In that case the check fails and the result is empty.
  std::string envelope_of(const std::string& name, const std::string& args) {
    auto out = std::make_shared<std::optional<std::string>>();
    bridge->invoke_text(name, args, [out](std::string envelope) { *out = std::move(envelope); });
    EXPECT_TRUE(loop.pump_until([&] { return out->has_value(); })) << name;
    return out->value_or("");
  }
};

TEST_F(BytesReplyTest, KeptInTheStoreAndNamedByToken) {
  // This call alone makes the bridge use tokens; the Base64 test below leaves it out.
  bridge->keep_bytes_in(&store);
  struct Case {
    const char* command;
    std::size_t size;
  };
  // An empty reply gets a token too, so the page handles every size the same way. 3 << 20 is
  // 3,145,728 bytes.
  for (const Case& c : {Case{"file", 0}, Case{"file", 1}, Case{"file", 3 << 20}, Case{"file_on_worker", 5'000'001}}) {
    const std::string envelope = envelope_of(c.command, R"({"size":)" + std::to_string(c.size) + "}");
    auto parsed = OrderedJson::parse(envelope);
    ASSERT_TRUE(parsed["ok"].get<bool>()) << envelope;
    ASSERT_FALSE(parsed.contains("value")) << envelope;
    EXPECT_EQ(parsed["size"], c.size);
    const std::string token = parsed["bytes"].get<std::string>();
    // The parsed members were checked above; this holds the exact text to what bytes_envelope()
    // builds.
    EXPECT_EQ(envelope, bytes_envelope(token, c.size));
    EXPECT_EQ(store.take(token), all_byte_values(c.size)) << c.command << " " << c.size;
    EXPECT_EQ(store.take(token), std::nullopt);
  }
  // Errors and other replies are envelopes as ever; nothing is kept for them.
  EXPECT_EQ(envelope_of("missing", "{}"), R"({"ok":false,"error":"The file is gone."})");
  EXPECT_EQ(envelope_of("text", "{}"), R"({"ok":true,"value":"plain"})");
  // The argument has the wrong type, so the command fails. Searching backwards from position 0 can
  // match only at the start, which makes this a prefix check that leaves the wording open.
  EXPECT_EQ(envelope_of("file", R"({"size":"ten"})").rfind(R"({"ok":false,)", 0), 0u);
  EXPECT_EQ(store.waiting(), 0u);
}

TEST_F(BytesReplyTest, OneBase64StringWithoutAStore) {
  // 100,003 is 3 × 33,334 + 1, so one byte is left over and the text ends in "==".
  const std::string bytes = all_byte_values(100'003);
  const OrderedJson args{{"size", bytes.size()}};
  EXPECT_EQ(envelope_of("file_on_worker", args.dump()), R"({"ok":true,"value":")" + base64_encode(bytes) + "\"}");
  // The tree form native callers use says the same.
  const Reply reply = program.find_command("file")->handler(*context, args);
  ASSERT_TRUE(reply.ok());
  // The handler called directly gives the Base64 text itself, with no envelope around it.
  EXPECT_EQ(reply.value(), base64_encode(bytes));
  // A command that returns an ordinary string must not be marked as giving bytes, or its reply
  // would be treated as a file.
  EXPECT_FALSE(program.find_command("text")->bytes);
}

}  // namespace
}  // namespace tolvar::shell
