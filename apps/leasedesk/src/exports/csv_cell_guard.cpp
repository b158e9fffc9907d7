#include "exports/csv_cell_guard.h"

#include "exports/csv_text.h"

namespace leasedesk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Cell {
  std::size_t end = 0;     // one past the cell's last byte (at a comma, a line end or the text's end)
  std::string value;       // the cell as a spreadsheet reads it
  bool quoted = false;
};

// The cell starting at `start`. A quoted cell runs to its closing quote; bytes after
// that quote up to the next separator are kept as they are (a malformed cell), and an
// unclosed quote runs to the end of the text.
Cell read_cell(std::string_view text, std::size_t start) {
  Cell cell;
  std::size_t i = start;
  if (i < text.size() && text[i] == '"') {
    cell.quoted = true;
    ++i;
    while (i < text.size()) {
      if (text[i] == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.value.push_back('"');
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      cell.value.push_back(text[i++]);
    }
  }
  while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') cell.value.push_back(text[i++]);
  cell.end = i;
  return cell;
}

}  // namespace

std::string guard_csv_cells(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    out += kByteOrderMark;
    i = kByteOrderMark.size();
  }
  while (true) {
    const Cell cell = read_cell(text, i);
    const bool guard = guard_csv_text(cell.value).size() != cell.value.size();
    if (guard && cell.quoted) {
      out += "\"'";
      out += text.substr(i + 1, cell.end - i - 1);
    } else {
      if (guard) out.push_back('\'');
      out += text.substr(i, cell.end - i);
    }
    i = cell.end;
    if (i >= text.size()) break;
    // The separator: a comma, CR LF, or a lone CR or LF; the next cell follows it.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      i += 2;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace leasedesk
