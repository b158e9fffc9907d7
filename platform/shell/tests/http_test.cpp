/*
 * Exercises the test host's HTTP layer without a socket: requests come from in-memory byte
 * sources, and replies are checked as structs or serialized text. A request passes from head to
 * gate, then body limit, then body, then handler, and the tests fix which of these steps still
 * happen after a refusal. Malformed input, response framing and percent-decoding of paths are
 * covered as well.
 */
#include "shell/testhost/http.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvar::shell::testhost {
namespace {

// The request read from `raw`, handed over a few bytes at a time as a socket would.
Result<HttpRequest> parse(const std::string& raw) {
  // At most seven bytes per call, so line ends and the blank line after the headers can fall
  // across two reads. Once raw is used up the source returns 0, which the reader takes as a closed
  // connection.
  std::size_t at = 0;
  return read_request([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, raw.size() - at, std::size_t{7}});
    std::copy_n(raw.data() + at, n, buffer);
    at += n;
    return n;
  });
}

// A connection that hands over `raw` as fast as it is read.
ReadBytes feed(const std::string& raw) {
  // The lambda keeps its own copy of raw, because callers pass temporaries that are gone before
  // the reading starts. It is mutable so that the position advances from call to call.
  return [raw, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
    const std::size_t n = std::min(size, raw.size() - at);
    std::copy_n(raw.data() + at, n, buffer);
    at += n;
    return n;
  };
}

TEST(TesthostHttp, ReadsLineHeadersAndBody) {
  // Content-Length counts bytes: the é takes two in UTF-8, which makes the body 13 bytes. The word
  // after it lies beyond that length and must not end up in the body.
  auto r = parse("POST /invoke/echo HTTP/1.1\r\nHost: 127.0.0.1:5\r\nX-Tolvar-Token:  abc \r\n"
                 "Content-Length: 13\r\n\r\n{\"text\":\"é\"}trailing");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->method, "POST");
  EXPECT_EQ(r->target, "/invoke/echo");
  ASSERT_NE(r->header("x-tolvar-token"), nullptr);
  EXPECT_EQ(*r->header("x-tolvar-token"), "abc");
  EXPECT_EQ(*r->header("host"), "127.0.0.1:5");
  EXPECT_EQ(r->body, "{\"text\":\"é\"}");
  EXPECT_EQ(r->header("X-Tolvar-Token"), nullptr);  // names are kept in lower case
}

TEST(TesthostHttp, RefusesMalformedOrOversizedRequests) {
  // The value alone is kMaxHeaderBytes long, so together with the request line and header name the
  // head is sure to exceed the limit.
  const std::string huge_header = "GET / HTTP/1.1\r\nX: " + std::string(kMaxHeaderBytes, 'a') + "\r\n\r\n";
  struct Case {
    std::string raw;
    const char* error;
  } cases[] = {
      {"GARBAGE\r\n\r\n", "bad request line"},
      {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", "bad header line"},
      {"POST / HTTP/1.1\r\nContent-Length: ten\r\n\r\n", "bad content length"},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", "body too large"},
      {"POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nshort", "connection closed"},
      {"GET / HTTP/1.1\r\nHost: x", "connection closed"},
      {huge_header, "header too large"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.raw);
    ASSERT_FALSE(r.ok()) << c.raw.substr(0, 40);
    EXPECT_EQ(r.error(), c.error) << c.raw.substr(0, 40);
  }
}

TEST(TesthostHttp, ResponsesCloseTheConnection) {
  const std::string bytes = serialize({403, "text/plain; charset=utf-8", {{"X-Extra", "1"}}, "Refused"});
  EXPECT_EQ(bytes.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u);
  EXPECT_NE(bytes.find("Content-Length: 7\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Connection: close\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("X-Extra: 1\r\n"), std::string::npos);
  // Eleven characters are the blank line's four plus the seven of the body, so nothing may stand
  // between the headers and the body or follow it.
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "\r\n\r\nRefused");
}

TEST(TesthostHttp, AnExchangeAnswersTheRequestOrRefusesWhatCannotBeRead) {
  std::vector<std::string> seen;
  const RequestHandler handler = [&](const HttpRequest& r) {
    seen.push_back(r.method + " " + r.target + " " + r.body);
    return HttpResponse{200, "application/json", {}, "{\"ok\":true}"};
  };
  const std::string ok = exchange(feed("POST /invoke/x HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"), handler);
  EXPECT_EQ(ok.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(ok.substr(ok.size() - 11), "{\"ok\":true}");
  EXPECT_EQ(seen, std::vector<std::string>{"POST /invoke/x {}"});

  // A request that cannot be parsed becomes a 400 whose body is the parser's own error text, here
  // 16 characters long.
  const std::string refused = exchange(feed("GARBAGE\r\n\r\n"), handler);
  EXPECT_EQ(refused.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u);
  EXPECT_NE(refused.find("Content-Type: text/plain; charset=utf-8\r\n"), std::string::npos);
  EXPECT_EQ(refused.substr(refused.size() - 16), "bad request line");
  EXPECT_EQ(seen.size(), 1u);  // the handler never saw it
}

// The body limit is decided from the request's head: a body up to it is read, a longer
// one reaches the handler unread with its declared length.
TEST(TesthostHttp, TheBodyLimitComesFromTheRequestsHead) {
  std::vector<std::pair<std::string, std::size_t>> seen;
  const RequestHandler handler = [&](const HttpRequest& r) {
    seen.emplace_back(r.body, r.refused_body_bytes);
    return HttpResponse{};
  };
  // The limit depends on the target, which works because it is asked with the head already parsed.
  // Three bytes are allowed for the short target and kMaxBodyBytes for others.
  const BodyLimit limit = [](const HttpRequest& head) -> std::size_t {
    return head.target == "/invoke/short" ? 3 : kMaxBodyBytes;
  };
  // Three bytes meet the limit of 3 exactly and are read; four exceed it, so the handler gets an
  // empty body and refused_body_bytes of 4. The same four bytes pass on the other target. The last
  // call gives no limit, and 67108865, one more than 64 * 1024 * 1024, is refused by the default.
  answer(feed("POST /invoke/short HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"), handler, {}, limit);
  answer(feed("POST /invoke/short HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd"), handler, {}, limit);
  answer(feed("POST /invoke/other HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd"), handler, {}, limit);
  answer(feed("POST /invoke/other HTTP/1.1\r\nContent-Length: 67108865\r\n\r\n"), handler);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"abc", 0}, {"", 4}, {"abcd", 0}, {"", 67108865}};
  EXPECT_EQ(seen, expected);
}

TEST(TesthostHttp, AGateRefusesFromTheHeadAndNoBodyIsRead) {
  // A declared 60 MB body that never arrives: a refusal must come from the head alone.
  const std::string head = "POST /invoke/x HTTP/1.1\r\nHost: evil\r\nContent-Length: 60000000\r\n\r\n";
  struct Case {
    const char* name;
    bool refuse;
    int status;
  } cases[] = {{"refused by the gate", true, 403}, {"let in, the body cut short", false, 400}};
  for (const auto& c : cases) {
    std::size_t at = 0;
    std::size_t asked_after_head = 0;  // bytes asked for once the head was read
    // Serves the head and then returns 0 like a closed connection, recording any request for more.
    // The count stays 0 only if the reader stops at the blank line and the gate's refusal ends the
    // exchange there.
    const ReadBytes read = [&](char* buffer, std::size_t size) {
      if (at >= head.size()) {
        asked_after_head += size;
        return std::size_t{0};
      }
      const std::size_t n = std::min(size, head.size() - at);
      std::copy_n(head.data() + at, n, buffer);
      at += n;
      return n;
    };
    int handled = 0;
    const RequestHandler handler = [&](const HttpRequest&) {
      ++handled;
      return HttpResponse{200, "application/json", {}, "{}"};
    };
    const RequestGate gate = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
      // The gate runs before the body is read, so it can judge by the request line and headers but
      // not by content.
      EXPECT_TRUE(r.body.empty()) << c.name;
      if (!c.refuse) return std::nullopt;
      return HttpResponse{403, "text/plain; charset=utf-8", {}, "Refused"};
    };
    const HttpResponse response = answer(read, handler, gate);
    EXPECT_EQ(response.status, c.status) << c.name;
    // The handler runs in neither case: the gate answers 403 in one, and in the other the missing
    // body gives a 400 first.
    EXPECT_EQ(handled, 0) << c.name;
    if (c.refuse) {
      EXPECT_EQ(asked_after_head, 0u) << c.name;
      EXPECT_EQ(response.body, "Refused") << c.name;
    } else {
      EXPECT_GT(asked_after_head, 0u) << c.name;
    }
  }
}

// Hex digits may be in either case and a plus sign stays a plus. An escape that is cut short, has
// a non-hex digit or decodes to a null byte gives nullopt, which is distinct from the empty string
// that empty input gives. Decoding does not resolve dot segments: %2F..%2F comes out as /../, so a
// caller that maps the result to a file must deal with them.
TEST(TesthostHttp, PercentDecodingOfPaths) {
  const struct {
    const char* text;
    std::optional<std::string> decoded;
  } cases[] = {
      {"get_companies", "get_companies"},
      {"dialog%3Asave", "dialog:save"},
      {"dialog%3asave", "dialog:save"},
      {"/fonts/a%20b.woff2", "/fonts/a b.woff2"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"a+b", "a+b"},
      {"%2F..%2F", "/../"},
      {"", ""},
      {"%", std::nullopt},
      {"abc%4", std::nullopt},
      {"%G0", std::nullopt},
      {"%0g", std::nullopt},
      {"nul%00byte", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace tolvar::shell::testhost
