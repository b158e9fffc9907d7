/*
 * Proves that a saved backup workbook is complete and agrees with itself, from its bytes alone.
 * verify_saved_backup_workbook opens it under size limits, rebuilds the company document from one
 * sheet and the retained files from another, and returns the document with each file's path, type,
 * digest and size, but not its bytes. Both sheets go the same way: read by name, indexed into a
 * Table, columns found by header, rows sorted by chunk number and joined. The first failed check
 * ends the work with its message.
 */
#include "storage/backup_workbook.h"

#include "native/base64.h"
#include "native/json_reader.h"
#include "native/sha256.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace fuelbook {
using tolvar::fail;
using tolvar::Result;
namespace xlsx = tolvar::xlsx;

namespace {

constexpr std::string_view kFullData = "Full Data Archive";
constexpr std::string_view kEvidence = "Evidence File Archive";

// The cells of one sheet's used range: its first row as headers, the others as rows
// (a row without any cell is not there).
struct Table {
  // The pointers here and in rows refer to cells of the Sheet the table was made from, so that
  // Sheet must outlive the table; null marks a column without a cell.
  std::vector<const xlsx::Cell*> header;  // indexed by column - first column
  std::map<std::uint32_t, std::vector<const xlsx::Cell*>> rows;
};

std::string number_text(double value) {
  // Whole numbers below 2^53, where a double holds every integer exactly, print without fraction
  // or exponent, so 3.0 gives "3". Others take the shortest text that reads back to the same
  // value, such as "0.5".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// A cell's text: text as it is, numbers in decimal, booleans as words, an error or
// absent cell as empty text.
std::string cell_text(const xlsx::Cell* cell) {
  if (cell == nullptr) return {};
  switch (cell->kind) {
    case xlsx::CellKind::kText:
      return cell->text;
    case xlsx::CellKind::kNumber:
    case xlsx::CellKind::kDateNumber:
      return number_text(cell->number);
    case xlsx::CellKind::kBoolean:
      return cell->boolean ? "true" : "false";
    case xlsx::CellKind::kError:
      return {};
  }
  return {};
}

// The name must match exactly, including case, and its position in the name list is the index the
// workbook reads by.
Result<xlsx::Sheet> read_named_sheet(xlsx::Workbook& workbook, std::string_view name) {
  const auto& names = workbook.sheet_names();
  const auto found = std::find(names.begin(), names.end(), name);
  const std::string prefix = "Cannot read the " + std::string(name) + " worksheet: ";
  if (found == names.end()) return fail(prefix + "the workbook has no sheet of that name");
  auto sheet = workbook.read_sheet(static_cast<std::size_t>(found - names.begin()));
  if (!sheet) return fail(prefix + sheet.error());
  if (sheet->cells.empty()) return fail("The " + std::string(name) + " worksheet is empty.");
  return sheet;
}

Table table_of(const xlsx::Sheet& sheet) {
  Table table;
  const std::size_t width = sheet.last_column - sheet.first_column + 1;
  table.header.assign(width, nullptr);
  for (const xlsx::Cell& cell : sheet.cells) {
    // Columns count from the start of the used range: in a range that begins at column 2, a cell
    // in column 4 goes to index 2.
    const std::size_t column = cell.column - sheet.first_column;
    if (cell.row == sheet.first_row) {
      table.header[column] = &cell;
      continue;
    }
    auto& row = table.rows[cell.row];
    // A row gets its full width at its first cell, so later lookups by column index stay in range
    // even where cells are absent.
    if (row.empty()) row.assign(width, nullptr);
    row[column] = &cell;
  }
  return table;
}

// The column of each header, in the order given.
Result<std::vector<std::size_t>> find_columns(const Table& table, std::string_view sheet,
                                              std::initializer_list<std::string_view> headers) {
  std::vector<std::size_t> columns;
  for (std::string_view header : headers) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < table.header.size(); ++i) {
      // Only the requested headers are looked for, so their order in the sheet is free and other
      // columns are ignored. The scan goes on after a match because a second column of the same
      // name would leave the choice ambiguous.
      if (table.header[i] == nullptr || cell_text(table.header[i]) != header) continue;
      if (found) {
        return fail("The " + std::string(sheet) + " worksheet contains more than one '" + std::string(header) + "' column.");
      }
      found = i;
    }
    if (!found) return fail("The " + std::string(sheet) + " worksheet is missing '" + std::string(header) + "'.");
    columns.push_back(*found);
  }
  return columns;
}

// A digest in capitals is refused, since digests are later compared as plain text.
bool is_lower_hex_digest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Splits at each slash and refuses an empty, "." or ".." part, so "a/b.pdf" passes while "/a",
// "a//b" and "a/../b" do not.
bool is_safe_stored_path(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// Checks the characters and not the type/subtype form: ASCII throughout and no white space at
// either end, while inner spaces pass, as in "text/plain; charset=utf-8".
bool is_valid_mime(std::string_view text) {
  if (text.empty()) return false;
  const auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  if (space(text.front()) || space(text.back())) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

struct JsonChunk {
  std::uint64_t chunk = 0;
  std::uint64_t count = 0;
  std::string text;
};

// Whether rows sorted by chunk number run 1..n with every count n.
bool complete_chunks(const std::vector<JsonChunk>& rows) {
  // Needs the rows sorted by chunk. A repeated chunk shows up as a wrong position: numbers 1, 1, 3
  // with count 3 fail at the second row, where 2 is expected.
  if (rows.empty() || rows.front().count == 0 || rows.front().count != rows.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].chunk != i + 1 || rows[i].count != rows.size()) return false;
  }
  return true;
}

Result<tolvar::Json> read_full_data(xlsx::Workbook& workbook) {
  auto sheet = read_named_sheet(workbook, kFullData);
  if (!sheet) return fail(sheet.error());
  const Table table = table_of(*sheet);
  auto columns = find_columns(table, kFullData, {"Chunk", "Chunk count", "JSON"});
  if (!columns) return fail(columns.error());
  const auto& c = *columns;
  std::vector<JsonChunk> rows;
  for (const auto& [index, cells] : table.rows) {
    JsonChunk row;
    const auto chunk = cell_unsigned(cells[c[0]]);
    if (!chunk) return fail("A full-data archive row has an invalid chunk number.");
    const auto count = cell_unsigned(cells[c[1]]);
    if (!count) return fail("A full-data archive row has an invalid chunk count.");
    if (cells[c[2]] == nullptr) return fail("A full-data archive row is missing JSON.");
    rows.push_back({*chunk, *count, cell_text(cells[c[2]])});
  }
  if (rows.empty()) return fail("The Full Data Archive worksheet has no chunks.");
  std::stable_sort(rows.begin(), rows.end(), [](const JsonChunk& a, const JsonChunk& b) { return a.chunk < b.chunk; });
  if (!complete_chunks(rows)) return fail("The Full Data Archive worksheet has incomplete chunks.");
  std::string joined;
  // Joined before parsing, since one chunk alone need not be valid JSON.
  for (const JsonChunk& row : rows) joined += row.text;
  auto document = tolvar::parse_json_strict(joined);
  if (!document) return fail("The Full Data Archive worksheet contains invalid JSON: " + document.error());
  return document;
}

struct FileRow {
  std::string mime;
  std::string sha256;
  std::uint64_t size = 0;
  std::uint64_t chunk = 0;
  std::uint64_t count = 0;
  std::string base64;
};

Result<std::vector<RetainedFile>> read_evidence(xlsx::Workbook& workbook) {
  auto sheet = read_named_sheet(workbook, kEvidence);
  if (!sheet) return fail(sheet.error());
  const Table table = table_of(*sheet);
  auto columns = find_columns(table, kEvidence,
                              {"Stored path", "MIME type", "SHA-256", "Size bytes", "Chunk", "Chunk count", "Base64"});
  if (!columns) return fail(columns.error());
  const auto& c = *columns;
  // Groups rows by path, so one file's chunks may be scattered over the sheet. The map also puts
  // the result in path order, and a sheet with headers alone gives an empty list.
  std::map<std::string, std::vector<FileRow>> by_path;
  for (const auto& [index, cells] : table.rows) {
    if (cells[c[0]] == nullptr) return fail("An evidence-file archive row is missing its stored path.");
    std::string path = cell_text(cells[c[0]]);
    if (!is_safe_stored_path(path)) return fail("The Evidence File Archive contains an unsafe or empty stored path.");
    FileRow row;
    if (cells[c[1]] == nullptr) return fail("An evidence-file archive row is missing its MIME type.");
    row.mime = cell_text(cells[c[1]]);
    if (!is_valid_mime(row.mime)) return fail("An evidence-file archive row contains an invalid MIME type.");
    if (cells[c[2]] == nullptr) return fail("An evidence-file archive row is missing its SHA-256.");
    row.sha256 = cell_text(cells[c[2]]);
    if (!is_lower_hex_digest(row.sha256)) return fail("An evidence-file archive row contains an invalid lowercase SHA-256.");
    const auto size = cell_unsigned(cells[c[3]]);
    if (!size) return fail("An evidence-file archive row contains an invalid byte size.");
    const auto chunk = cell_unsigned(cells[c[4]]);
    if (!chunk) return fail("An evidence-file archive row contains an invalid chunk number.");
    const auto count = cell_unsigned(cells[c[5]]);
    if (!count) return fail("An evidence-file archive row contains an invalid chunk count.");
    // An empty file's one chunk is empty text, which a workbook keeps as no cell.
    if (cells[c[6]] == nullptr && *size != 0) return fail("An evidence-file archive row is missing Base64 data.");
    row.size = *size;
    row.chunk = *chunk;
    row.count = *count;
    // An absent cell, let through above only for size 0, becomes empty text here; the size and
    // digest checks after decoding still apply to it.
    row.base64 = cell_text(cells[c[6]]);
    by_path[std::move(path)].push_back(std::move(row));
  }

  std::vector<RetainedFile> files;
  for (auto& [path, rows] : by_path) {
    std::stable_sort(rows.begin(), rows.end(), [](const FileRow& a, const FileRow& b) { return a.chunk < b.chunk; });
    const FileRow& first = rows.front();
    // Each row repeats its file's type, digest, size and count, and all must agree with the first
    // row. A path with two rows but a count of 3 fails here, before any row is compared.
    bool consistent = first.count != 0 && first.count == rows.size();
    std::uint64_t length = 0;
    for (std::size_t i = 0; consistent && i < rows.size(); ++i) {
      const FileRow& row = rows[i];
      consistent = row.chunk == i + 1 && row.count == first.count && row.mime == first.mime &&
                   row.sha256 == first.sha256 && row.size == first.size;
      // Tested by subtraction so that the sum itself cannot wrap; length then reserves the joined
      // text in one step.
      if (length > UINT64_MAX - row.base64.size()) return fail("The Evidence File Archive Base64 length overflowed.");
      length += row.base64.size();
    }
    if (!consistent) {
      return fail("The Evidence File Archive has incomplete or inconsistent chunks for '" + path + "'.");
    }
    std::string joined;
    joined.reserve(length);
    for (FileRow& row : rows) {
      joined += row.base64;
      row.base64 = std::string();
    }
    // Decoded only after joining, so a chunk may end inside a four-character Base64 group.
    auto bytes = tolvar::base64_decode_strict(joined);
    if (!bytes) return fail("The Evidence File Archive contains invalid Base64 for '" + path + "'.");
    joined = std::string();
    if (bytes->size() != first.size) return fail("The Evidence File Archive byte size does not match '" + path + "'.");
    if (tolvar::sha256_fingerprint(*bytes) != first.sha256) {
      return fail("The Evidence File Archive SHA-256 does not match '" + path + "'.");
    }
    files.push_back({path, first.mime, first.sha256, bytes->size()});
  }
  return files;
}

}  // namespace

xlsx::Limits backup_workbook_limits() {
  constexpr std::uint64_t kMiB = 1ull << 20;
  xlsx::Limits limits;
  limits.max_workbook_bytes = kMaxBackupBytes;
  limits.max_part_bytes = 256 * kMiB;   // 80 MiB of Base64 and 2 x 64 MiB of document text, with markup
  limits.max_total_bytes = 384 * kMiB;  // the parts above with the workbook, styles and the archive sheets
  return limits;
}

// Reads a whole number that a workbook may keep as a number or as text: 3.0 and "+3" both give 3,
// while 2.5, -1, "" and "3 " give nothing. Booleans and errors are refused as well.
std::optional<std::uint64_t> cell_unsigned(const xlsx::Cell* cell) {
  if (cell == nullptr) return std::nullopt;
  if (cell->kind == xlsx::CellKind::kNumber || cell->kind == xlsx::CellKind::kDateNumber) {
    const double v = cell->number;
    // The upper bound is 2^64 itself, because the largest uint64 has no exact double; converting a
    // value at or above the bound would be undefined.
    if (!std::isfinite(v) || v < 0 || v != std::floor(v) || v >= 18446744073709551616.0) return std::nullopt;
    return static_cast<std::uint64_t>(v);
  }
  if (cell->kind != xlsx::CellKind::kText) return std::nullopt;
  std::string_view text = cell->text;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only digits are left by now, so what can still fail is overflow, as with 18446744073709551616.
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The document is read first, so its failure is the one reported when both sheets have one.
// Success speaks for the workbook alone and says nothing about whether it matches the live
// company.
Result<SavedBackupContents> verify_saved_backup_workbook(std::span<const std::uint8_t> bytes) {
  auto workbook = xlsx::Workbook::open(bytes, backup_workbook_limits());
  if (!workbook) return fail("The saved company backup is not a readable XLSX workbook: " + workbook.error());
  auto document = read_full_data(*workbook);
  if (!document) return fail(document.error());
  auto files = read_evidence(*workbook);
  if (!files) return fail(files.error());
  return SavedBackupContents{std::move(document).value(), std::move(files).value()};
}

}  // namespace fuelbook
