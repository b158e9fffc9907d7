#pragma once
// vatdesk's description for the shell: identity, the one window, the page's content
// security policy with its script hashes, the three commands the page may call, the
// embedded page and the storage lock.

#include "shell/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace vatdesk {

inline constexpr std::string_view kProductName = "Tolvar Vatdesk";
inline constexpr std::string_view kIdentifier = "com.tolvar.vatdesk";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kDescription = "Tolvar Vatdesk - manual VAT201 vs books reconciliation";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
    "img-src 'self' data:; connect-src 'self'";
inline constexpr std::string_view kPermissionSetName = "vat-app-commands";

// load_vat_workbook, save_vat_workbook, export_vat_workbook.
const std::vector<std::string>& page_commands();

tolvar::shell::Program describe_vatdesk();

}  // namespace vatdesk
