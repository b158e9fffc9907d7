#pragma once
// Just enough HTTP/1.1 for the test host: one request per connection, read with
// blocking calls on the connection's own thread, answered with Connection: close.

#include "native/result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvar::shell::testhost {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  // A Content-Length above kMaxBodyBytes: that length, and the body left unread.
  std::size_t refused_body_bytes = 0;
  // The first header of that (lower-case) name, or nullptr.
  const std::string* header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

inline constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// The largest body read (the bridge's largest argument text, 64 MiB).
inline constexpr std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;

// Reads up to `size` bytes of the connection into `buffer`, blocking until some
// arrive; 0 when the connection has ended or failed.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// Answers one request; runs on the connection's own thread.
using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;

// The largest body read for a request, decided from its head (a command's argument
// limit); none: kMaxBodyBytes.
using BodyLimit = std::function<std::size_t(const HttpRequest& head)>;
// Looks at a request's line and headers before any of its body is read: nothing to
// let it in, or the refusal to answer at once (the body is then never read, so a
// stranger's declared length costs no memory).
using RequestGate = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;

// Reads the request line, the headers and a Content-Length body; a body above
// kMaxBodyBytes is refused ("body too large") without reading it.
Result<HttpRequest> read_request(const ReadBytes& read);

// The response as bytes, with Content-Type, Content-Length and Connection: close.
std::string serialize(const HttpResponse& response);
// The same without the body, which the caller sends after it.
std::string serialize_head(const HttpResponse& response);

// A percent-encoded path decoded ("%2F" is "/"; "+" stays "+"); nothing when an
// escape is not "%" and two hex digits, or decodes to a NUL byte.
std::optional<std::string> percent_decode(std::string_view text);

// One exchange on a connection: the request read from `read` answered by
// `handler`, or 400 with the reason when it cannot be read. `gate` (when given)
// sees the head first; its refusal is the answer and no body is read. A request
// whose body is above its limit (`limit`, else kMaxBodyBytes) reaches `handler` with
// refused_body_bytes set and no body, so it can answer before that body is sent; the
// connection then closes unread.
HttpResponse answer(const ReadBytes& read, const RequestHandler& handler, const RequestGate& gate = {},
                    const BodyLimit& limit = {});
// The same as bytes.
std::string exchange(const ReadBytes& read, const RequestHandler& handler, const RequestGate& gate = {},
                     const BodyLimit& limit = {});

}  // namespace tolvar::shell::testhost
