#include "shell/testhost/http.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvar::shell::testhost {
namespace {

// The request read from `raw`, handed over a few bytes at a time as a socket would.
Result<HttpRequest> parse(const std::string& raw) {
  std::size_t at = 0;
  return read_request([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, raw.size() - at, std::size_t{7}});
    std::copy_n(raw.data() + at, n, buffer);
    at += n;
    return n;
  });
}

TEST(TesthostHttp, ReadsLineHeadersAndBody) {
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
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "\r\n\r\nRefused");
}

}  // namespace
}  // namespace tolvar::shell::testhost
