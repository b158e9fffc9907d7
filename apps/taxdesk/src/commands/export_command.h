#pragma once
// The body of export_tax_workbook: the finished Excel file, built by the page and sent
// as standard Base64, written unchanged where the user chooses in the save dialog.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace taxdesk {

inline constexpr std::string_view kDefaultExportStem = "Tax Computation";
inline constexpr std::string_view kExportDialogTitle = "Export tax computation to Excel";

// The chosen path as text, null when the user cancels, or one sentence.
tolvar::Result<tolvar::OrderedJson> export_tax_workbook(tolvar::shell::Context& ctx, std::string_view bytes_base64,
                                                        const std::string& suggested_name);

}  // namespace taxdesk
