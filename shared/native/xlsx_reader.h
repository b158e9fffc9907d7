#pragma once
// Reads the first sheet of an .xlsx workbook handed over as bytes: its non-empty
// cells with their kind (text, number, date-formatted number, true/false, error),
// shared and inline strings resolved, and the workbook's date system.
//
// Workbooks come from outside the program, so the reader bounds what it will
// unpack: the workbook's size, the number of zip entries, and the unpacked size of
// every part it reads, counted from the decompressed stream itself (a zip header
// can claim any size). Anything beyond a bound is refused with a sentence.

#include "native/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvar::xlsx {

struct Limits {
  std::uint64_t max_workbook_bytes = 32ull << 20;
  std::uint64_t max_entries = 2000;
  // The unpacked size of one part, and of all parts read together.
  std::uint64_t max_part_bytes = 64ull << 20;
  std::uint64_t max_total_bytes = 128ull << 20;
};

enum class CellKind {
  kText,        // shared, inline or formula string; also an ISO 8601 date cell (t="d")
  kNumber,      // a number without a date or time format
  kDateNumber,  // a number whose number format is a date or time format: a serial
  kBoolean,
  kError,       // "#DIV/0!", "#N/A", ...: `text` holds it
};

// Serial numbers count days from 1899-12-30 (the 1900 system) or from 1904-01-01.
enum class DateSystem { k1900, k1904 };

struct Cell {
  std::uint32_t row = 0;     // 0-based
  std::uint32_t column = 0;  // 0-based (A = 0)
  CellKind kind = CellKind::kText;
  std::string text;          // kText, kError
  double number = 0.0;       // kNumber, kDateNumber
  bool boolean = false;      // kBoolean

  bool operator==(const Cell&) const = default;
};

struct Sheet {
  std::string name;
  DateSystem date_system = DateSystem::k1900;
  // Non-empty cells only (a text cell with no characters is empty), ordered by row
  // and then column.
  std::vector<Cell> cells;

  // The used range: the smallest rectangle holding every cell (only when there is one).
  std::uint32_t first_row = 0, last_row = 0, first_column = 0, last_column = 0;
};

// The serial of the 1900 system (days from 1899-12-30) for a serial of `system`.
double serial_in_1900_system(double serial, DateSystem system);

// Whether a number format code shows a date or a time (d, m, y, h or s outside
// quoted text, escapes and bracketed colours or locales; [h] [m] [s] count).
bool is_date_format_code(std::string_view code);
// Whether a built-in number format id is a date or time format.
bool is_builtin_date_format(std::uint32_t id);

// The largest sheet a workbook can hold.
inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr std::uint32_t kMaxColumns = 16384;

// "A1" -> (0, 0); "AB12" -> (11, 27). None for anything else or past XFD1048576.
struct CellRef {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
};
std::optional<CellRef> parse_cell_ref(std::string_view ref);

// An opened workbook. The bytes it was opened from must outlive it.
class Workbook {
 public:
  // Opens the zip, checks its bounds and reads the workbook part: the sheet names
  // (possibly none) and the date system. Errors are lower-case descriptions meant to
  // follow a caller's lead-in ("Cannot read Excel file: " + e).
  static Result<Workbook> open(std::span<const std::uint8_t> bytes, const Limits& limits = {});

  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;
  ~Workbook();

  // The sheet names in workbook order.
  const std::vector<std::string>& sheet_names() const { return sheet_names_; }
  DateSystem date_system() const { return date_system_; }

  // The cells of the sheet at `index` (in workbook order), with the shared strings
  // and the styles that tell date cells apart. Errors as for open.
  Result<Sheet> read_sheet(std::size_t index);

 private:
  struct Archive;
  Workbook() = default;

  std::unique_ptr<Archive> archive_;
  std::vector<std::string> sheet_names_;
  std::vector<std::string> sheet_paths_;
  std::string workbook_dir_;
  std::string shared_strings_path_;
  std::string styles_path_;
  DateSystem date_system_ = DateSystem::k1900;
};

}  // namespace tolvar::xlsx
