#pragma once
// leasedesk's description for the shell: identity, the one window, the page's
// content security policy, the command table of the whole catalogue, the commands
// the page is granted, the embedded page and the start-up hook.

#include "shell/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

inline constexpr std::string_view kProductName = "Tolvar";
inline constexpr std::string_view kIdentifier = "com.tolvar.leasedesk";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kDescription =
    "Tolvar Leasedesk \xE2\x80\x93 IFRS 16 / IFRS for SMEs lease accounting";
inline constexpr std::string_view kWindowTitle = "Tolvar Leasedesk";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "connect-src 'self'";
inline constexpr std::string_view kPermissionSetName = "lease-app-commands";

// Every command of the catalogue, in catalogue order.
const std::vector<std::string>& catalogue_commands();
// The commands the page is granted: those it calls, and the import and its
// template, which stay open to any caller of the page. Not the removals that skip
// the archive and the audit event, nor the path-named file writes.
const std::vector<std::string>& page_commands();

tolvar::shell::Program describe_leasedesk();

}  // namespace leasedesk
