#pragma once
// The export commands: a workbook or a JSON backup the page built, sent as Base64,
// written where the user chooses in the save dialog. No storage lock: they touch only
// the chosen place. Each takes up to 140 MiB of arguments (a 100 MiB workbook is
// 139,810,136 characters of Base64).

#include "native/export_name.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fuelbook {

inline constexpr std::size_t kExportArgumentBytes = 140u * 1024u * 1024u;
// The largest workbook written: 100 MiB (the message says "100 MB").
inline constexpr std::uint64_t kWorkbookExportLimit = 104857600;

inline constexpr tolvar::ExportNameRule kWorkbookName{".xlsx", "Tolvar_Diesel_Evidence", 200,
                                                      tolvar::ExportNameRule::Unit::kBytes};
inline constexpr tolvar::ExportNameRule kJsonBackupName{".json", "fuelbook-backup"};

// Not empty, not above the limit, and beginning as a zip package does.
tolvar::Status check_workbook_bytes(std::string_view bytes);

// The evidence or retention workbook: checked before and after the dialog, then put in
// place of the chosen file in one step (an earlier file survives a failed write). The
// path, or null when the user cancels.
tolvar::Result<tolvar::OrderedJson> export_diesel_evidence_workbook(tolvar::shell::Context& ctx,
                                                                    std::string_view bytes_base64,
                                                                    const std::string& suggested_name);

// A JSON backup's bytes, not checked to be JSON, replacing the chosen file in one
// step. The path, or null.
tolvar::Result<tolvar::OrderedJson> export_diesel_json_backup(tolvar::shell::Context& ctx, std::string_view bytes_base64,
                                                              const std::string& suggested_name);

}  // namespace fuelbook
