/*
 * Writes the page's HTML to a file and then opens that file in the default application. One
 * command uses a fixed folder under the data directory and works through an open folder handle;
 * the other asks for a place and writes by path inside the dialog callback. Both refuse blank HTML
 * first, and both finish the write before opening, so the application is not started on a
 * half-written file.
 */
#include "commands/print_commands.h"

#include "native/export_write.h"
#include "native/folder_write.h"
#include "native/utf8.h"
#include "native/white_space.h"
#include "shell/save_after_dialog.h"

namespace fuelbook {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEmptyHtml = "Print HTML was empty.";

// HTML made only of white space counts as empty. The trimmed text serves this test alone; the file
// gets the HTML unchanged.
bool blank(std::string_view html) { return tolvar::trim_unicode_white_space(html).empty(); }

// Runs after the write, so when opening fails the caller gets an error although the new file is
// already in place.
tolvar::Status open_print_preview(tolvar::shell::Context& ctx, const fs::path& path) {
  if (auto opened = ctx.open_path(path); !opened) return tolvar::fail("Cannot open print preview (start): " + opened.error());
  return {};
}

// Replaces the chosen file in one step, so a failed write keeps the earlier file whole.
tolvar::Status write_print_file(const fs::path& path, std::string_view html) {
  // Shared by every step except running out of temporary names, so the {error} part is what tells
  // the failures apart.
  const std::string cannot = "Cannot write print file: {error}";
  tolvar::ExportWriteTexts texts;
  texts.cannot_create_folder = cannot;
  texts.cannot_write_in_place = cannot;
  texts.replace = {cannot, "Cannot write print file: too many temporary files exist in {folder}", cannot, cannot, cannot};
  return tolvar::write_file_creating_dirs(path, html, texts);
}

}  // namespace

tolvar::Result<std::string> open_sheet_print_html(tolvar::shell::Context& ctx, std::string_view html,
                                                  const std::string& suggested_name) {
  if (blank(html)) return tolvar::fail(std::string(kEmptyHtml));
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(std::move(data_dir).error());

  // The folder is opened without following a link and every step is made inside it,
  // so neither `prints` nor the file's name can carry the write elsewhere.
  auto prints = tolvar::open_folder_chain(*data_dir, {std::string(kPrintsFolder)}, true);
  if (!prints) {
    // These two kinds mean something other than a real folder holds the name, and get a fixed
    // phrase; other failures show their own text.
    const bool not_folder = prints.error().kind == tolvar::FolderOpenFailure::Kind::kLink ||
                            prints.error().kind == tolvar::FolderOpenFailure::Kind::kNotFolder;
    return tolvar::fail("Cannot create prints folder: " +
                        (not_folder ? std::string("prints is not a regular folder") : prints.error().text));
  }
  // No time or counter is added here, so printing again under the same name replaces the earlier
  // file.
  const std::string name = tolvar::export_name(suggested_name, kPrintFileName);
  tolvar::FolderReplace how;
  how.names.prefix = ".print-";
  how.texts.cannot_create_temp = "Cannot write print file: {error}";
  how.texts.too_many_temp = "Cannot write print file: too many temporary files exist in {folder}";
  how.texts.cannot_write_temp = "Cannot write print file: {error}";
  how.texts.cannot_flush_temp = "Cannot write print file: {error}";
  how.texts.cannot_replace = "Cannot write print file: {error}";
  // Octal: the owner may read and write, everyone else may only read.
  how.mode = 0644;
  const fs::path folder = *data_dir / kPrintsFolder;
  if (auto written = tolvar::replace_in_folder(*prints, name, html, how, folder); !written) return tolvar::fail(written.error());
  // The write went through the folder handle, but the application and the reply need an ordinary
  // path.
  const fs::path path = folder / name;
  if (auto opened = open_print_preview(ctx, path); !opened) return tolvar::fail(opened.error());
  return tolvar::path_text(path);
}

tolvar::Result<tolvar::OrderedJson> save_sheet_print_html(tolvar::shell::Context& ctx, std::string_view html,
                                                          const std::string& suggested_name) {
  if (blank(html)) return tolvar::fail(std::string(kEmptyHtml));
  tolvar::shell::SaveDialogOptions dialog;
  dialog.title = "Save weekly sheet for print / PDF";
  dialog.default_path = tolvar::export_name(suggested_name, kPrintFileName);
  dialog.filters = {{"HTML", {"html"}}};
  // Writing and opening form one step for the dialog helper, so a failed opening makes the whole
  // save report failure. The callback reads `html` through a view, which must stay valid while the
  // dialog is up.
  auto saved = tolvar::save_after_dialog(ctx, dialog, "Invalid save path.", [&](const fs::path& path) {
    if (auto written = write_print_file(path, html); !written) return written;
    return open_print_preview(ctx, path);
  });
  if (!saved) return tolvar::fail(std::move(saved).error());
  // Null tells the page that the user cancelled, which is not an error.
  if (!*saved) return tolvar::OrderedJson(nullptr);
  return tolvar::OrderedJson(tolvar::path_text(**saved));
}

}  // namespace fuelbook
