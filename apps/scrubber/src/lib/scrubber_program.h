#pragma once
// scrubber on the shell: its identity, its one window, the page's policy, the services
// the page uses and its commands.

#include "shell/program.h"

#include <string_view>

namespace scrubber {

inline constexpr std::string_view kIdentifier = "com.tolvar.scrubber";
inline constexpr std::string_view kProductName = "Tolvar Scrubber";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "connect-src 'self'";

tolvar::shell::Program describe_scrubber();

}  // namespace scrubber
