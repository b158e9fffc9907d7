#pragma once
// Import workbooks for the tests, built part by part: cells as inline strings or
// numbers, rows, and the usual header.

#include "xlsx_test_package.h"

#include <string>
#include <vector>

namespace leasedesk::testing {

// "A".."Z" for columns 0..25.
inline std::string ref(int row, int column) { return std::string(1, static_cast<char>('A' + column)) + std::to_string(row); }

inline std::string text_at(int row, int column, const std::string& text) {
  return R"(<c r=")" + ref(row, column) + R"(" t="inlineStr"><is><t xml:space="preserve">)" + text + "</t></is></c>";
}
inline std::string number_at(int row, int column, const std::string& value, int style = 0) {
  return R"(<c r=")" + ref(row, column) + R"(" s=")" + std::to_string(style) + R"("><v>)" + value + "</v></c>";
}

// A row of text cells from `first_column` on; an empty text leaves its cell out.
inline std::string text_row(int row, const std::vector<std::string>& texts, int first_column = 0) {
  std::string xml = R"(<row r=")" + std::to_string(row) + R"(">)";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) xml += text_at(row, first_column + static_cast<int>(i), texts[i]);
  }
  return xml + "</row>";
}

inline const std::vector<std::string> kHeader = {"lease_number",        "provider",       "start_date",   "end_date",
                                                 "import_date",         "liability_at_import", "roua_at_import",
                                                 "interest_rate"};

// One valid row in the order of kHeader.
inline std::vector<std::string> valid_row(const std::string& number, const std::string& liability = "450000",
                                          const std::string& rou = "440000") {
  return {number, "Example Lessor Ltd", "2024-01-01", "2029-12-31", "2026-06-30", liability, rou, "8.5"};
}

// A workbook of one sheet with the header in row 1 and `rows` below it.
inline std::vector<std::uint8_t> import_workbook(const std::vector<std::vector<std::string>>& rows) {
  std::string xml = text_row(1, kHeader);
  for (std::size_t i = 0; i < rows.size(); ++i) xml += text_row(static_cast<int>(i) + 2, rows[i]);
  return tolvar::xlsx::testing::workbook_package({xml});
}

}  // namespace leasedesk::testing
