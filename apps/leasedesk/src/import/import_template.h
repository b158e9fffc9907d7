#pragma once
// The import template: a workbook with the header row the import expects and one
// example row that imports as it stands, answered as bytes or saved where the user
// chooses.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <cstdint>
#include <vector>

namespace leasedesk {

inline constexpr const char* kImportTemplateSheet = "Lease Import";
inline constexpr const char* kImportTemplateFileName = "Tolvar_Lease_Import_Template.xlsx";

// The template's bytes: sheet "Lease Import", the eight column names in bold, the
// example row, amount formats and column widths.
tolvar::Result<std::vector<std::uint8_t>> build_import_template();

// `generate_lease_import_template`: the bytes; nothing is written to disk.
tolvar::Result<std::vector<std::uint8_t>> generate_lease_import_template(tolvar::shell::Context& ctx);

// `save_lease_import_template`: asks for a place in the save dialog and writes the
// template there (creating the folders, replacing a file); the path as text, or
// null when the user cancels.
tolvar::Result<tolvar::OrderedJson> save_lease_import_template(tolvar::shell::Context& ctx);

}  // namespace leasedesk
