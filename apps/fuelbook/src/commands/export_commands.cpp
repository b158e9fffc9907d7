/*
 * Turns Base64 text from the page into a file at a place the user picks. Both exports take the
 * same route: strict decoding, checks on the decoded bytes, a save dialog whose callback does the
 * writing, and one helper that turns the outcome into the JSON reply. The callbacks capture by
 * reference and see the bytes through a view, so they rely on the decoded buffer staying alive in
 * the export function until the dialog step returns.
 */
#include "commands/export_commands.h"

#include "native/base64.h"
#include "native/export_write.h"
#include "native/file_write.h"
#include "native/utf8.h"
#include "shell/save_after_dialog.h"

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;

namespace {

constexpr std::string_view kNotBase64 = "Export data is not valid Base64.";

// The workbook replaces the chosen file in one step (a temporary file beside it,
// flushed, renamed over it), so a write that fails half-way leaves the user's earlier
// workbook whole; the sentences name each step as the user knows it.
const tolvar::ExportWriteTexts& workbook_write_texts() {
  // Filled by position, so the order must follow the members of the struct. Built once, on the
  // first call, which lets the function hand out a reference that stays valid.
  static const tolvar::ExportWriteTexts texts{
      "Cannot create workbook folder: {error}",
      "Cannot write workbook file: {error}",
      {"Cannot create workbook file: {error}", "Cannot create workbook file: too many temporary files in {folder}",
       "Cannot write workbook file: {error}", "Cannot flush workbook file safely: {error}",
       "Cannot write workbook file: {error}"}};
  return texts;
}

// Three outcomes in two layers: a failure passes through, an empty optional becomes JSON null, and
// a path becomes its text. The outer result has to be tested before the optional inside it is
// looked at.
tolvar::Result<tolvar::OrderedJson> saved_reply(tolvar::Result<std::optional<fs::path>> saved) {
  if (!saved) return fail(std::move(saved).error());
  if (!*saved) return tolvar::OrderedJson(nullptr);
  return tolvar::OrderedJson(tolvar::path_text(**saved));
}

}  // namespace

tolvar::Status check_workbook_bytes(std::string_view bytes) {
  if (bytes.empty()) return fail("Workbook export produced no data.");
  // Exactly 104857600 bytes still passes; one byte more is refused.
  if (bytes.size() > kWorkbookExportLimit) return fail("Workbook export exceeds the 100 MB local safety limit.");
  // Data shorter than four bytes is refused here too, because substr shortens its range instead of
  // throwing. Nothing past the four bytes is examined.
  if (bytes.substr(0, 4) != std::string_view("PK\x03\x04", 4)) return fail("Workbook export is not a valid XLSX package.");
  return {};
}

tolvar::Result<tolvar::OrderedJson> export_diesel_evidence_workbook(tolvar::shell::Context& ctx,
                                                                    std::string_view bytes_base64,
                                                                    const std::string& suggested_name) {
  const auto decoded = tolvar::base64_decode_strict(bytes_base64);
  if (!decoded) return fail(std::string(kNotBase64));
  // Borrows the storage of `decoded` without copying it, so `decoded` must not be moved or changed
  // before the write is done.
  const std::string_view bytes(reinterpret_cast<const char*>(decoded->data()), decoded->size());
  if (auto checked = check_workbook_bytes(bytes); !checked) return fail(checked.error());
  tolvar::shell::SaveDialogOptions dialog;
  dialog.title = "Export accountant evidence workbook";
  dialog.default_path = tolvar::export_name(suggested_name, kWorkbookName);
  dialog.filters = {{"Excel workbook", {"xlsx"}}};
  return saved_reply(tolvar::save_after_dialog(ctx, dialog, "Invalid workbook save path.", [&](const fs::path& path) {
    if (auto checked = check_workbook_bytes(bytes); !checked) return checked;
    return tolvar::write_file_creating_dirs(path, bytes, workbook_write_texts());
  }));
}

tolvar::Result<tolvar::OrderedJson> export_diesel_json_backup(tolvar::shell::Context& ctx, std::string_view bytes_base64,
                                                              const std::string& suggested_name) {
  const auto decoded = tolvar::base64_decode_strict(bytes_base64);
  if (!decoded) return fail(std::string(kNotBase64));
  // Stops before the dialog, so the user is not asked to choose a place for an empty file. No size
  // limit is applied on this route.
  if (decoded->empty()) return fail("Export produced no data.");
  const std::string_view bytes(reinterpret_cast<const char*>(decoded->data()), decoded->size());
  tolvar::shell::SaveDialogOptions dialog;
  dialog.title = "Export Fuelbook JSON backup";
  dialog.default_path = tolvar::export_name(suggested_name, kJsonBackupName);
  dialog.filters = {{"JSON", {"json"}}};
  return saved_reply(tolvar::save_after_dialog(ctx, dialog, "Invalid save path.", [&](const fs::path& path) {
    // No sentences are passed, so a failure is worded by the writer itself.
    return tolvar::write_file_creating_dirs(path, bytes);
  }));
}

}  // namespace fuelbook
