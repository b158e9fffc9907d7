/*
 * Reads an HTTP request from a blocking byte source and turns the handler's response into bytes.
 * answer() parses the head, lets the gate refuse it, checks the declared length against the limit,
 * and then reads the body and calls the handler. That order matters because the body's memory is
 * allocated from the declared length. Parse and read failures travel as error results and become a
 * 400 reply in answer().
 */
#include "shell/testhost/http.h"

#include <algorithm>
#include <cctype>
#include <limits>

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
Result<std::string> read_line(const ReadBytes& read, std::size_t& budget) {
  std::string line;
  char c = 0;
  for (;;) {
    // Reads one byte at a time because there is no way to push bytes back: a larger read could
    // swallow the start of the body.
    if (read(&c, 1) == 0) return fail("connection closed");
    if (c == '\n') break;
    // The line feed costs nothing but a carriage return does, so a line that uses up the budget
    // exactly can still end.
    if (budget == 0) return fail("header too large");
    --budget;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char above 0x7F may be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

const std::string* HttpRequest::header(std::string_view name) const {
  // The comparison is exact, so `name` must be in lower case, as read_head() stores the names.
  // Repeated headers stay in the list, and the first one wins.
  for (const auto& [k, v] : headers) {
    if (k == name) return &v;
  }
  return nullptr;
}

namespace {

// The request line and the headers; the body is left unread.
Result<HttpRequest> read_head(const ReadBytes& read) {
  // One budget spans the request line and all the headers, so many short lines are bounded just
  // like one long line.
  std::size_t budget = kMaxHeaderBytes;
  auto first = read_line(read, budget);
  if (!first) return fail(first.error());
  HttpRequest request;
  const auto sp1 = first->find(' ');
  // Without a first space, npos + 1 wraps to 0 and this search is harmless; the check below
  // rejects the line. For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2
  // characters from 4.
  const auto sp2 = first->find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return fail("bad request line");
  request.method = first->substr(0, sp1);
  request.target = first->substr(sp1 + 1, sp2 - sp1 - 1);
  for (;;) {
    auto line = read_line(read, budget);
    if (!line) return fail(line.error());
    if (line->empty()) break;
    const auto colon = line->find(':');
    if (colon == std::string::npos) return fail("bad header line");
    request.headers.emplace_back(lower(line->substr(0, colon)), trim(line->substr(colon + 1)));
  }
  return request;
}

// The Content-Length, 0 without one.
Result<std::size_t> content_length(const HttpRequest& request) {
  const std::string* length = request.header("content-length");
  if (length == nullptr) return std::size_t{0};
  // std::stoull would accept a leading sign and wrap "-1" to a huge number, so anything but digits
  // is refused first.
  if (length->empty() || length->find_first_not_of("0123456789") != std::string::npos) return fail("bad content length");
  try {
    return static_cast<std::size_t>(std::stoull(*length));
  } catch (...) {
    // More digits than any length: far above the limit.
    return std::numeric_limits<std::size_t>::max();
  }
}

Status read_body(const ReadBytes& read, HttpRequest& request, std::size_t n) {
  // Allocates the whole length up front, so callers compare `n` with their limit before calling.
  request.body.resize(n);
  for (std::size_t got = 0; got < n;) {
    // A read may return fewer bytes than asked for, so the loop continues from where the last one
    // stopped.
    const std::size_t more = read(request.body.data() + got, n - got);
    if (more == 0) return fail("connection closed");
    got += more;
  }
  return {};
}

}  // namespace

Result<HttpRequest> read_request(const ReadBytes& read) {
  auto request = read_head(read);
  if (!request) return request;
  auto n = content_length(*request);
  if (!n) return fail(n.error());
  if (*n > kMaxBodyBytes) return fail("body too large");
  if (auto body = read_body(read, *request, *n); !body) return fail(body.error());
  return request;
}

std::string serialize_head(const HttpResponse& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  out += "Content-Type: " + response.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  for (const auto& [k, v] : response.headers) out += k + ": " + v + "\r\n";
  out += "\r\n";
  return out;
}

std::string serialize(const HttpResponse& response) { return serialize_head(response) + response.body; }

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%2F" passes with 2 < 3, while "%2" is refused. The
    // decoded value of "%2F" is 2 * 16 + 15 = 47, a slash.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_digit(text[i + 1]);
    const int low = hex_digit(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

HttpResponse answer(const ReadBytes& read, const RequestHandler& handler, const RequestGate& gate,
                    const BodyLimit& limit) {
  const auto bad = [](const std::string& reason) { return HttpResponse{400, "text/plain; charset=utf-8", {}, reason}; };
  auto request = read_head(read);
  if (!request) return bad(request.error());
  if (gate) {
    // The gate runs before Content-Length is even parsed, so its refusal takes precedence over a
    // 400 for a bad length.
    if (auto refused = gate(*request)) return std::move(*refused);
  }
  auto n = content_length(*request);
  if (!n) return bad(n.error());
  // A body of exactly the limit is still read. The handler runs in both cases and must check
  // refused_body_bytes to tell an unread body from an empty one.
  if (*n > (limit ? limit(*request) : kMaxBodyBytes)) {
    request->refused_body_bytes = *n;
  } else if (auto body = read_body(read, *request, *n); !body) {
    return bad(body.error());
  }
  return handler(*request);
}

std::string exchange(const ReadBytes& read, const RequestHandler& handler, const RequestGate& gate,
                     const BodyLimit& limit) {
  return serialize(answer(read, handler, gate, limit));
}

}  // namespace tolvar::shell::testhost
