#pragma once
// Just enough HTTP/1.1 for the test host: one request per connection, read with
// blocking calls on the connection's own thread, answered with Connection: close.

#include "native/result.h"

#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

namespace tolvar::shell::testhost {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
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
inline constexpr std::size_t kMaxBodyBytes = 512u * 1024u * 1024u;

// Reads the request line, the headers and a Content-Length body.
Result<HttpRequest> read_request(GInputStream* input);

// The response as bytes, with Content-Type, Content-Length and Connection: close.
std::string serialize(const HttpResponse& response);

}  // namespace tolvar::shell::testhost
