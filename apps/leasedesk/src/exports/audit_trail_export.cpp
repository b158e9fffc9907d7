#include "exports/audit_trail_export.h"

#include "exports/csv_cell_guard.h"
#include "exports/save_choice.h"
#include "native/file_write.h"
#include "records/text.h"

namespace leasedesk {

tolvar::Result<tolvar::OrderedJson> export_audit_trail_csv(tolvar::shell::Context& ctx, std::string contents,
                                                           std::optional<std::string> suggested_name) {
  std::string proposed = suggested_name ? std::string(trim_white_space(*suggested_name)) : std::string();
  if (proposed.empty()) proposed = "Audit_Trail.csv";
  auto chosen = choose_save_path(ctx, {"Export audit trail", proposed, "CSV"}, "Invalid save path.");
  if (!chosen) return tolvar::fail(chosen.error());
  if (!*chosen) return tolvar::OrderedJson(nullptr);
  if (auto written = tolvar::write_text_with_bom(**chosen, guard_csv_cells(contents)); !written) {
    return tolvar::fail(written.error());
  }
  return tolvar::OrderedJson(path_text(**chosen));
}

}  // namespace leasedesk
