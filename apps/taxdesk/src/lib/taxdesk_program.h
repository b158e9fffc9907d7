#pragma once
// taxdesk's description for the shell: identity, the one window, the page's content
// security policy, the six commands the page may call and the embedded page.

#include "shell/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace taxdesk {

inline constexpr std::string_view kProductName = "Tolvar Taxdesk";
inline constexpr std::string_view kIdentifier = "com.tolvar.taxdesk";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kDescription = "Tolvar Taxdesk - South African company tax workpaper shell";
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'";
inline constexpr std::string_view kPermissionSetName = "tax-app-commands";

// get_tax_workbooks, create_tax_workbook, load_tax_workbook, save_tax_workbook,
// delete_tax_workbook, export_tax_workbook.
const std::vector<std::string>& page_commands();

tolvar::shell::Program describe_taxdesk();

}  // namespace taxdesk
