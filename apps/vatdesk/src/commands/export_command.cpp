/*
 * Saves the workbook bytes it is given to a file picked in a save dialog and answers with the
 * path. An empty export is refused before the dialog is even set up.
 */
#include "commands/export_command.h"

#include "native/export_name.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "shell/save_after_dialog.h"

namespace vatdesk {

tolvar::Result<tolvar::OrderedJson> export_vat_workbook(tolvar::shell::Context& ctx, const tolvar::shell::Bytes& bytes,
                                                        const std::string& suggested_name) {
  if (bytes.empty()) return tolvar::fail("Export produced no data.");
  tolvar::shell::SaveDialogOptions dialog;
  dialog.title = "Export VAT reconciliation to Excel";
  dialog.default_path = tolvar::xlsx_export_name(suggested_name, kDefaultExportStem);
  dialog.filters = {{"Excel", {"xlsx"}}};
  // A view, not a copy: bytes must stay alive through the save_after_dialog call, whose callback
  // writes from it.
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto saved = tolvar::save_after_dialog(ctx, dialog, "Invalid save path.", [&](const std::filesystem::path& path) {
    return tolvar::write_file_creating_dirs(path, data);
  });
  if (!saved) return tolvar::fail(std::move(saved).error());
  // Two layers: the outer result carries a failure, the inner one is empty when the user cancels.
  if (!*saved) return tolvar::OrderedJson(nullptr);
  return tolvar::OrderedJson(tolvar::path_text(**saved));
}

}  // namespace vatdesk
