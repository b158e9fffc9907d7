#pragma once
// The formula guard applied to a whole CSV text that another part of the program
// built (the page's audit trail): every cell that a spreadsheet would run as a
// formula gets the apostrophe guard_csv_text gives it, and nothing else changes.

#include <string>
#include <string_view>

namespace leasedesk {

// Reads the text as CSV (cells split at commas and CR LF / LF line ends outside
// double quotes, a quoted cell's "" an escaped quote) and puts an apostrophe at the
// start of each cell's value that guard_csv_text guards (a formula start after
// leading white space and zero-width characters; a plain number is not guarded),
// inside the opening quote of a quoted cell. Every other byte,
// a leading byte-order mark included, is kept. Already guarded cells stay as they are.
std::string guard_csv_cells(std::string_view text);

}  // namespace leasedesk
