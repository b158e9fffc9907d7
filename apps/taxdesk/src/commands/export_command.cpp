/*
 * Decodes the page's Base64 and writes the bytes to the path chosen in a save dialog. Bad or empty
 * data is refused before the dialog opens, so the user is not asked for a place to put nothing.
 */
#include "commands/export_command.h"

#include "native/base64.h"
#include "native/export_name.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "shell/save_after_dialog.h"

namespace taxdesk {

tolvar::Result<tolvar::OrderedJson> export_tax_workbook(tolvar::shell::Context& ctx, std::string_view bytes_base64,
                                                        const std::string& suggested_name) {
  const auto bytes = tolvar::base64_decode_strict(bytes_base64);
  if (!bytes) return tolvar::fail("Export data is not valid Base64.");
  if (bytes->empty()) return tolvar::fail("Export produced no data.");
  tolvar::shell::SaveDialogOptions dialog;
  dialog.title = std::string(kExportDialogTitle);
  dialog.default_path = tolvar::xlsx_export_name(suggested_name, kDefaultExportStem);
  dialog.filters = {{"Excel", {"xlsx"}}};
  auto saved = tolvar::save_after_dialog(ctx, dialog, "Invalid save path.", [&](const std::filesystem::path& path) {
    return tolvar::write_file_creating_dirs(path, *bytes);
  });
  if (!saved) return tolvar::fail(std::move(saved).error());
  // Two layers are unwrapped here: the result tells failure from success, and the optional inside
  // it is empty when no path was chosen.
  if (!*saved) return tolvar::OrderedJson(nullptr);
  return tolvar::OrderedJson(tolvar::path_text(**saved));
}

}  // namespace taxdesk
