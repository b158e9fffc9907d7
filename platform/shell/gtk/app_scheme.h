#pragma once
// The app:// scheme: serves the program's embedded files by exact path with their
// Content-Type (also in the header map, which fetch() and streaming WebAssembly
// read) and the program's Content-Security-Policy. Unknown paths answer 404.

#include "shell/program.h"

#include <webkit2/webkit2.h>

namespace tolvar::shell::gtk {

inline constexpr const char* kAppOrigin = "app://localhost";

// Registers the scheme on `context` and marks it secure and CORS-enabled.
void register_app_scheme(WebKitWebContext* context, const Program& program);

}  // namespace tolvar::shell::gtk
