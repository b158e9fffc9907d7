#pragma once
// The lease import workbook: its first sheet's used range, a header row naming the
// eight required columns (in any order, among others), and one lease per kept row
// below it. Reading is all or nothing: the first problem is the one message.

#include "core/decimal.h"
#include "import/import_values.h"
#include "native/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// The required columns, in the order a missing one is reported.
inline constexpr std::array<std::string_view, 8> kImportColumns = {
    "lease_number", "provider", "start_date", "end_date", "import_date", "liability_at_import", "roua_at_import",
    "interest_rate"};

struct NumberedImportRow {
  // The kept data rows are numbered from 2 (the header is row 1), empty rows skipped.
  std::uint32_t number = 0;
  ImportRow cells;
};

// The workbook's kept data rows. Errors: "Cannot read Excel file: …", "Excel file
// contains no worksheets.", "Cannot read worksheet: …", "Import file is empty.",
// "Missing required column '<name>'.", "Import file contains no data rows."
tolvar::Result<std::vector<NumberedImportRow>> read_import_workbook(std::span<const std::uint8_t> bytes);

// The typed values of one row.
struct ImportRowValues {
  std::string lease_number;
  std::string provider;
  std::string start_date;  // YYYY-MM-DD
  std::string end_date;
  std::string import_date;
  Decimal liability;  // as written
  Decimal rou;
  double rate_percent = 0.0;
};

// Reads a row in the fixed order (numbers, dates, their order, amounts, rate, then
// a liability above zero and a right-of-use asset not below it); the first problem
// is the error.
tolvar::Result<ImportRowValues> read_import_row(const NumberedImportRow& row);

}  // namespace leasedesk
