/*
 * Builds the lease import template with libxlsxwriter and hands it out as bytes, either as the
 * answer to a command or saved through the shell's dialog. Both commands go through
 * build_import_template, which creates the workbook in a temporary folder, fills in header,
 * example row and column formats, closes it so that the file gets written, and reads the file
 * back. The first step that fails ends the build with its message, and the owners of workbook and
 * folder clean up on the way out. The header names have to stay in step with the columns the
 * import requires.
 */
#include "import/import_template.h"

#include "native/file_write.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace leasedesk {

namespace {

namespace fs = std::filesystem;

// The writer only writes to a file: the workbook is built in a private temporary
// folder, read back and the folder removed.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "tolvar-template-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside pattern itself, so path_ is taken from pattern after the
    // call. On failure path_ stays empty, which is the sign build_import_template checks for.
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // failure is ignored.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would own the same folder, and the first of the two to go would delete it under the
  // other.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Closes the workbook when the build returns early. workbook_close also frees the workbook, so it
// must run exactly once; its error is dropped here because a failure is already being reported.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

std::string error_text(lxw_error error) { return lxw_strerror(error); }

struct TextCell {
  const char* value;
  bool dated;
};

}  // namespace

tolvar::Result<std::vector<std::uint8_t>> build_import_template() {
  // Declared before the workbook so that it is destroyed after it: on an early return the workbook
  // is still closed into an existing folder, which is then removed.
  PrivateFolder folder;
  if (folder.path().empty()) return tolvar::fail("Cannot build Excel template: no temporary folder is available.");
  const std::string file = (folder.path() / "template.xlsx").string();
  const std::string tmpdir = folder.path().string();
  lxw_workbook_options options{};
  // The option takes a non-const pointer. The text it points to is a local declared ahead of the
  // workbook, so it outlives it. The library's own temporary files go to the same private folder.
  options.tmpdir = const_cast<char*>(tmpdir.c_str());
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.c_str(), &options));
  if (!workbook) return tolvar::fail("Cannot build Excel template: the workbook cannot be created.");

  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), kImportTemplateSheet);
  if (sheet == nullptr) return tolvar::fail("Cannot create worksheet: the sheet name was refused.");

  lxw_format* date_format = workbook_add_format(workbook.get());
  format_set_num_format(date_format, "yyyy-mm-dd");
  lxw_format* amount_format = workbook_add_format(workbook.get());
  format_set_num_format(amount_format, "#,##0.00");
  lxw_format* rate_format = workbook_add_format(workbook.get());
  format_set_num_format(rate_format, "0.00");
  lxw_format* header_format = workbook_add_format(workbook.get());
  format_set_bold(header_format);

  // These have to match kImportColumns after header normalisation, or read_import_workbook refuses
  // a filled-in template for a missing column.
  static constexpr const char* kHeaders[] = {"lease_number",   "provider", "start_date", "end_date", "import_date",
                                             "liability_at_import", "roua_at_import", "interest_rate"};
  for (lxw_col_t column = 0; column < 8; ++column) {
    if (const lxw_error e = worksheet_write_string(sheet, 0, column, kHeaders[column], header_format); e != LXW_NO_ERROR) {
      return tolvar::fail("Cannot write header: " + error_text(e));
    }
  }
  // The dates are written as text, not as serials, so the import gets exactly these characters
  // back; the date format does not turn them into numbers.
  static constexpr TextCell kExampleTexts[] = {
      {"LEASE-001", false}, {"Example Lessor Ltd", false}, {"2024-01-01", true}, {"2029-12-31", true}, {"2026-06-30", true}};
  for (lxw_col_t column = 0; column < 5; ++column) {
    const TextCell& cell = kExampleTexts[column];
    if (const lxw_error e = worksheet_write_string(sheet, 1, column, cell.value, cell.dated ? date_format : nullptr);
        e != LXW_NO_ERROR) {
      return tolvar::fail("Cannot write example row: " + error_text(e));
    }
  }
  // The format changes the display alone: the cell shows 450,000.00 but holds the number 450000.
  if (const lxw_error e = worksheet_write_number(sheet, 1, 5, 450000, amount_format); e != LXW_NO_ERROR) {
    return tolvar::fail("Cannot write example liability: " + error_text(e));
  }
  if (const lxw_error e = worksheet_write_number(sheet, 1, 6, 440000, amount_format); e != LXW_NO_ERROR) {
    return tolvar::fail("Cannot write example ROU: " + error_text(e));
  }
  // The rate is in percent, as read_import_rate takes it: 8.5 stands for 8.5%, not 0.085.
  if (const lxw_error e = worksheet_write_number(sheet, 1, 7, 8.5, rate_format); e != LXW_NO_ERROR) {
    return tolvar::fail("Cannot write example rate: " + error_text(e));
  }

  struct Width {
    lxw_col_t column;
    double width;
  };
  for (const Width& w : {Width{0, 16}, Width{1, 24}, Width{2, 14}, Width{3, 14}, Width{4, 14}}) {
    if (const lxw_error e = worksheet_set_column(sheet, w.column, w.column, w.width, nullptr); e != LXW_NO_ERROR) {
      return tolvar::fail("Cannot set column width: " + error_text(e));
    }
  }
  // The amount format is set on the whole column, so amounts typed below the example row show the
  // same way. The rate column further down gets a width without a format.
  for (const lxw_col_t column : {lxw_col_t{5}, lxw_col_t{6}}) {
    if (const lxw_error e = worksheet_set_column(sheet, column, column, 18, amount_format); e != LXW_NO_ERROR) {
      return tolvar::fail("Cannot set currency format: " + error_text(e));
    }
  }
  if (const lxw_error e = worksheet_set_column(sheet, 7, 7, 12, nullptr); e != LXW_NO_ERROR) {
    return tolvar::fail("Cannot set column width: " + error_text(e));
  }

  // Closing is what writes the file, so its error matters here. release() comes first so that
  // WorkbookCloser does not close the same workbook again.
  if (const lxw_error e = workbook_close(workbook.release()); e != LXW_NO_ERROR) {
    return tolvar::fail("Cannot build Excel template: " + error_text(e));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without end of file, and is caught
  // here before the check for emptiness.
  if (!in.good() && !in.eof()) return tolvar::fail("Cannot build Excel template: the workbook cannot be read back.");
  if (bytes.empty()) return tolvar::fail("Cannot build Excel template: the workbook is empty.");
  return bytes;
}

tolvar::Result<std::vector<std::uint8_t>> generate_lease_import_template(tolvar::shell::Context&) {
  return build_import_template();
}

tolvar::Result<tolvar::OrderedJson> save_lease_import_template(tolvar::shell::Context& ctx) {
  // Built before the dialog opens, so a failed build is reported without first asking the user for
  // a place.
  auto bytes = build_import_template();
  if (!bytes) return tolvar::fail(bytes.error());
  auto chosen = ctx.save_dialog({.title = "Save lease import template",
                                 .default_path = kImportTemplateFileName,
                                 .filters = {{"Excel", {"xlsx"}}}});
  if (!chosen) return tolvar::fail(chosen.error());
  // The dialog's result holds an optional path; an empty one is a cancel, answered as null and not
  // as an error.
  if (!*chosen) return tolvar::OrderedJson(nullptr);
  const fs::path& path = **chosen;
  // A path that ends in a separator names a folder and has no file name to write to.
  if (path.empty() || !path.has_filename()) return tolvar::fail("Invalid save path.");
  const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (auto written = tolvar::write_file_creating_dirs(path, data); !written) return tolvar::fail(written.error());
  return tolvar::OrderedJson(path.string());
}

}  // namespace leasedesk
