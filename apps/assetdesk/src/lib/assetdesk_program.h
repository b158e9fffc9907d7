#pragma once
// assetdesk's description for the shell: identity, the one window, the page's content
// security policy, the services the page uses, the twelve commands (all granted to
// the page) and the embedded page.

#include "shell/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace assetdesk {

inline constexpr std::string_view kProductName = "Tolvar Assetdesk";
inline constexpr std::string_view kIdentifier = "com.tolvar.assetdesk";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kAuthors = "Tolvar";
inline constexpr std::string_view kDescription = "Tolvar Assetdesk \xE2\x80\x93 offline desktop application";
inline constexpr std::string_view kWindowTitle = "Tolvar Assetdesk";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "connect-src 'self'";
inline constexpr std::string_view kPermissionSetName = "asset-app-commands";

// Every command, in the order of the command table.
const std::vector<std::string>& asset_commands();

tolvar::shell::Program describe_assetdesk();

}  // namespace assetdesk
