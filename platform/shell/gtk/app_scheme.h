#pragma once
// The app:// scheme: serves the program's embedded files by exact path with their
// Content-Type (also in the header map, which fetch() and streaming WebAssembly
// read) and the program's Content-Security-Policy. Unknown paths answer 404. Under
// kReplyBytesPath it hands the window's page the bytes of a reply, once per token
// (reply_bytes.h).

#include "shell/program.h"
#include "shell/reply_bytes.h"

#include <webkit2/webkit2.h>

namespace tolvar::shell::gtk {

inline constexpr const char* kAppOrigin = "app://localhost";

// What the scheme serves: the program's files, and the replies' bytes kept for the
// page of `view` (set once the view exists; requests from any other view are refused).
struct AppScheme {
  const Program* program = nullptr;
  ReplyByteStore* replies = nullptr;
  WebKitWebView* view = nullptr;
};

// Registers the scheme on `context` and marks it secure and CORS-enabled. `scheme`
// outlives the context.
void register_app_scheme(WebKitWebContext* context, AppScheme& scheme);

}  // namespace tolvar::shell::gtk
