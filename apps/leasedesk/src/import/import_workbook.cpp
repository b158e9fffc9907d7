/*
 * Reads an import workbook in two steps. read_import_workbook opens the bytes, maps the first
 * sheet's header to column names and collects the rows below as name-to-text maps; read_import_row
 * later turns one such map into typed, checked lease values. Both stop at the first problem and
 * return its message. The row number given out in the first step is carried into the messages of
 * the second.
 */
#include "import/import_workbook.h"

#include "import/import_dates.h"
#include "native/xlsx_reader.h"

#include <algorithm>

namespace leasedesk {

namespace {

// Decides where a plain number may be a date: 45292 under start_date reads as 2024-01-01, while
// under another name it stays 45292.
bool is_date_column(std::string_view name) {
  return name == "start_date" || name == "end_date" || name == "import_date";
}

}  // namespace

tolvar::Result<std::vector<NumberedImportRow>> read_import_workbook(std::span<const std::uint8_t> bytes) {
  auto book = tolvar::xlsx::Workbook::open(bytes);
  if (!book) return tolvar::fail("Cannot read Excel file: " + book.error());
  if (book->sheet_names().empty()) return tolvar::fail("Excel file contains no worksheets.");
  auto sheet = book->read_sheet(0);
  if (!sheet) return tolvar::fail("Cannot read worksheet: " + sheet.error());
  if (sheet->cells.empty()) return tolvar::fail("Import file is empty.");

  const std::uint32_t first_column = sheet->first_column;
  // The used range need not start at the sheet's first column, so cells are placed by their offset
  // from first_column.
  const std::size_t width = sheet->last_column - first_column + 1;
  const auto& cells = sheet->cells;
  // Cells are ordered by row: the header row is the first run of cells.
  std::vector<const tolvar::xlsx::Cell*> header(width, nullptr);
  // The iterator is shared with the data loop below, which goes on where the header's run of cells
  // ends.
  auto at = cells.begin();
  for (; at != cells.end() && at->row == sheet->first_row; ++at) header[at->column - first_column] = &*at;
  const std::vector<std::string> names = normalize_header_names(header, sheet->date_system);

  // Runs on the normalised names, so "Lease Number" satisfies lease_number. Further columns are
  // allowed.
  for (std::string_view required : kImportColumns) {
    if (std::find(names.begin(), names.end(), required) == names.end()) {
      return tolvar::fail("Missing required column '" + std::string(required) + "'.");
    }
  }

  std::vector<NumberedImportRow> rows;
  // Counts kept rows, not sheet rows: with the header in sheet row 1 and row 3 blank, the lease in
  // sheet row 4 gets number 3.
  std::uint32_t number = 2;
  // Each pass takes the run of cells that share a row, which relies on the cells being ordered by
  // row.
  while (at != cells.end()) {
    const std::uint32_t row = at->row;
    ImportRow values;
    for (; at != cells.end() && at->row == row; ++at) {
      const std::string& name = names[at->column - first_column];
      // Cells under a blank header are ignored, so a row with nothing else counts as empty.
      if (name.empty()) continue;
      std::string text = cell_text(*at, is_date_column(name), sheet->date_system);
      // Cells come left to right, so a later column of the same name wins.
      if (!text.empty()) values[name] = std::move(text);
    }
    if (!values.empty()) rows.push_back({number++, std::move(values)});
  }
  if (rows.empty()) return tolvar::fail("Import file contains no data rows.");
  return rows;
}

tolvar::Result<ImportRowValues> read_import_row(const NumberedImportRow& row) {
  const std::uint32_t n = row.number;
  ImportRowValues values;
  auto number = required_cell_text(row.cells, n, "lease_number");
  if (!number) return tolvar::fail(number.error());
  values.lease_number = std::move(number).value();
  auto provider = required_cell_text(row.cells, n, "provider");
  if (!provider) return tolvar::fail(provider.error());
  values.provider = std::move(provider).value();

  // Pairing each column with a pointer to its field lets one loop fill all three dates in a fixed
  // order, which also decides the date error reported first.
  for (auto [column, target] : {std::pair{"start_date", &values.start_date}, std::pair{"end_date", &values.end_date},
                                std::pair{"import_date", &values.import_date}}) {
    auto text = required_cell_text(row.cells, n, column);
    if (!text) return tolvar::fail(text.error());
    auto date = read_import_date(n, column, *text);
    if (!date) return tolvar::fail(date.error());
    *target = std::move(date).value();
  }
  // Needs all three dates read, so it comes after the loop; note that the import date is passed
  // between start and end.
  if (auto order = check_import_dates(n, values.start_date, values.import_date, values.end_date); !order) {
    return tolvar::fail(order.error());
  }

  for (auto [column, target] : {std::pair{"liability_at_import", &values.liability}, std::pair{"roua_at_import", &values.rou}}) {
    auto text = required_cell_text(row.cells, n, column);
    if (!text) return tolvar::fail(text.error());
    auto amount = read_import_amount(n, column, *text);
    if (!amount) return tolvar::fail(amount.error());
    *target = *amount;
  }
  auto rate_text = required_cell_text(row.cells, n, "interest_rate");
  if (!rate_text) return tolvar::fail(rate_text.error());
  auto rate = read_import_rate(n, *rate_text);
  if (!rate) return tolvar::fail(rate.error());
  values.rate_percent = *rate;

  // The sign checks come after the rate, so a row with a zero liability and a bad rate reports the
  // rate. A liability of zero is refused, a right-of-use asset of zero is accepted.
  if (values.liability <= Decimal()) return tolvar::fail(row_lead(n) + "Invalid liability_at_import");
  if (values.rou < Decimal()) return tolvar::fail(row_lead(n) + "Invalid roua_at_import");
  return values;
}

}  // namespace leasedesk
