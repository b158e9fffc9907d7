/*
 * Saves audit log text handed over by the page as a CSV file at a path the user picks. The text is
 * guarded only at the moment of writing, after the dialog has given a path.
 */
#include "exports/audit_trail_export.h"

#include "exports/csv_cell_guard.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "records/text.h"
#include "shell/save_after_dialog.h"

namespace leasedesk {

tolvar::Result<tolvar::OrderedJson> export_audit_trail_csv(tolvar::shell::Context& ctx, std::string contents,
                                                           std::optional<std::string> suggested_name) {
  // A missing name and one of white space alone both end up as the default below.
  std::string proposed = suggested_name ? std::string(trim_white_space(*suggested_name)) : std::string();
  if (proposed.empty()) proposed = "Audit_Trail.csv";
  auto saved = tolvar::save_after_dialog(ctx, {"Export audit trail", proposed, {{"CSV", {"csv"}}}}, "Invalid save path.",
                                         [&](const std::filesystem::path& path) {
                                           return tolvar::write_text_with_bom(path, guard_csv_cells(contents));
                                         });
  if (!saved) return tolvar::fail(saved.error());
  // Cancelling is a normal outcome, answered as null and not as an error.
  if (!*saved) return tolvar::OrderedJson(nullptr);
  return tolvar::OrderedJson(tolvar::path_text(**saved));
}

}  // namespace leasedesk
