#pragma once
// The dates of an import row: the date texts people type (ISO, year-first with
// slashes, day-first or month-first with slashes or hyphens, month names) and date
// serials, each read to YYYY-MM-DD, and the order of the three dates of a lease.

#include "native/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

// "Row 12: ", the start of a message about import row 12.
std::string row_lead(std::uint32_t row);

// A whole part between 10 000 and 99 999 (1927-05-18 to 2173-10-13) of a finite number
// is a day counted from 1899-12-30: its YYYY-MM-DD text. None otherwise.
std::optional<std::string> serial_date_text(double serial);

// The month (1-12) whose three-letter English name the trimmed word begins with,
// in any letter case ("Jan", "january", "Sept", "dec."); none otherwise.
std::optional<std::uint32_t> month_from_name(std::string_view word);

// The cell text as YYYY-MM-DD, or "Row N: <column> (<reason>)". Day-first wins
// where a day-first and a month-first reading both exist only when the two numbers
// are equal; otherwise such a text is refused as ambiguous.
tolvar::Result<std::string> read_import_date(std::uint32_t row, std::string_view column, std::string_view text);

// Start on or before end, and the import date inside [start, end].
tolvar::Status check_import_dates(std::uint32_t row, std::string_view start, std::string_view import_date,
                                  std::string_view end);

}  // namespace leasedesk
