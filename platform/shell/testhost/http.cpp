#include "shell/testhost/http.h"

#include <algorithm>
#include <cctype>

namespace tolvar::shell::testhost {
namespace {

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    default: return "Internal Server Error";
  }
}

// One CRLF- (or LF-) terminated line, without the terminator.
Result<std::string> read_line(GInputStream* input, std::size_t& budget) {
  std::string line;
  char c = 0;
  for (;;) {
    gsize got = 0;
    if (!g_input_stream_read_all(input, &c, 1, &got, nullptr, nullptr) || got == 0) return fail("connection closed");
    if (c == '\n') break;
    if (budget == 0) return fail("header too large");
    --budget;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

const std::string* HttpRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (k == name) return &v;
  }
  return nullptr;
}

Result<HttpRequest> read_request(GInputStream* input) {
  GBufferedInputStream* buffered = G_BUFFERED_INPUT_STREAM(g_buffered_input_stream_new(input));
  std::size_t budget = kMaxHeaderBytes;
  auto finish = [&](Result<HttpRequest> r) {
    g_object_unref(buffered);
    return r;
  };
  GInputStream* in = G_INPUT_STREAM(buffered);
  auto first = read_line(in, budget);
  if (!first) return finish(fail(first.error()));
  HttpRequest request;
  const auto sp1 = first->find(' ');
  const auto sp2 = first->find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return finish(fail("bad request line"));
  request.method = first->substr(0, sp1);
  request.target = first->substr(sp1 + 1, sp2 - sp1 - 1);
  for (;;) {
    auto line = read_line(in, budget);
    if (!line) return finish(fail(line.error()));
    if (line->empty()) break;
    const auto colon = line->find(':');
    if (colon == std::string::npos) return finish(fail("bad header line"));
    request.headers.emplace_back(lower(line->substr(0, colon)), trim(line->substr(colon + 1)));
  }
  if (const std::string* length = request.header("content-length")) {
    std::size_t n = 0;
    try {
      n = std::stoull(*length);
    } catch (...) {
      return finish(fail("bad content length"));
    }
    if (n > kMaxBodyBytes) return finish(fail("body too large"));
    request.body.resize(n);
    gsize got = 0;
    if (n > 0 && (!g_input_stream_read_all(in, request.body.data(), n, &got, nullptr, nullptr) || got != n)) {
      return finish(fail("connection closed"));
    }
  }
  return finish(std::move(request));
}

std::string serialize(const HttpResponse& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  out += "Content-Type: " + response.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  for (const auto& [k, v] : response.headers) out += k + ": " + v + "\r\n";
  out += "\r\n";
  out += response.body;
  return out;
}

}  // namespace tolvar::shell::testhost
