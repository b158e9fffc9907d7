#pragma once
// Cells of an import sheet as text, and the texts of one import row read to the
// values of a lease: header names, required texts, amounts and the interest rate.

#include "core/decimal.h"
#include "native/result.h"
#include "native/xlsx_reader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// One data row: column name -> cell text, for named columns whose text is not empty.
using ImportRow = std::map<std::string, std::string, std::less<>>;

// A cell as text. Text is trimmed; a number in a date column that is a date serial
// becomes its date, any other number its value to two decimals without trailing
// zeros; a date-formatted number its date when it is a date serial, else its
// shortest text; true/false as words; errors nothing. Serials are read in the
// workbook's date system.
std::string cell_text(const tolvar::xlsx::Cell& cell, bool in_date_column,
                      tolvar::xlsx::DateSystem system = tolvar::xlsx::DateSystem::k1900);

// "Lease Number", " LEASE-NUMBER " and "lease_number" all give "lease_number":
// trimmed, A-Z lowered, each space and hyphen-minus an underscore.
std::vector<std::string> normalize_header_names(const std::vector<const tolvar::xlsx::Cell*>& header,
                                                tolvar::xlsx::DateSystem system = tolvar::xlsx::DateSystem::k1900);

// The trimmed text of the column, or "Row N: Missing <column>".
tolvar::Result<std::string> required_cell_text(const ImportRow& row, std::uint32_t number, std::string_view column);

// An amount as written, with its decimal places: commas dropped, leading currency
// marks (R r $ £ €) skipped, then a plain or exponent decimal.
tolvar::Result<Decimal> read_import_amount(std::uint32_t row, std::string_view column, std::string_view text);

// A rate in percent (commas and percent signs dropped), finite and not negative.
tolvar::Result<double> read_import_rate(std::uint32_t row, std::string_view text);

}  // namespace leasedesk
