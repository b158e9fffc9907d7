#pragma once
// toolhub's program description for the shell.

#include "shell/program.h"

#include <string_view>

namespace tolvar::toolhub {

inline constexpr std::string_view kProductName = "Tolvar Tools";
inline constexpr std::string_view kIdentifier = "com.tolvar.tools";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kDescription = "Tolvar Tools \xE2\x80\x93 application launcher";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "connect-src 'self'";

// The window `main`, the policy, the permission set `default` with the seven
// commands and the command table.
shell::Program describe_toolhub();

}  // namespace tolvar::toolhub
