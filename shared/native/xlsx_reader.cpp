/*
 * Turns an .xlsx package into sheets of typed cells in two stages. Workbook::open follows the
 * relationships from the package root to the workbook part and keeps the sheet names, part paths
 * and date system, without touching cell data. Workbook::read_sheet later unpacks the shared
 * strings, the styles and one sheet, and joins them into cells sorted by row and column. Both
 * stages use the PartReader held by the workbook, so the package bytes must outlive it and its
 * unpacking total runs on from call to call. Malformed parts come back as Result errors.
 */
#include "native/xlsx_reader.h"

#include "native/xlsx_parts.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace tolvar::xlsx {

namespace {

// Element and attribute names compared without their namespace prefix: some
// writers prefix every element ("x:row").
std::string_view local_name(const char* name) {
  // The view points into the name it was given and is valid only as long as that name.
  std::string_view view(name);
  const auto colon = view.rfind(':');
  return colon == std::string_view::npos ? view : view.substr(colon + 1);
}

// Gives the first match among the direct children, or a null node. pugixml lets a null node be
// queried like an empty one, so calls can be nested without a check at each level.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node node : parent.children()) {
    if (node.type() == pugi::node_element && local_name(node.name()) == name) return node;
  }
  return {};
}

// Visits matches in document order. Shared strings and cell formats rely on this, because cells
// name them by position.
template <class F>
void for_each_child(pugi::xml_node parent, std::string_view name, F&& visit) {
  for (pugi::xml_node node : parent.children()) {
    if (node.type() == pugi::node_element && local_name(node.name()) == name) visit(node);
  }
}

// A prefixed and a plain attribute of the same local name both match here, and the first one wins;
// relationship_id exists for the case where the prefix matters.
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute attr : node.attributes()) {
    if (local_name(attr.name()) == name) return attr;
  }
  return {};
}

// The relationship id of a sheet entry: the attribute "id" in a prefixed (relationship)
// namespace, whatever its prefix.
std::string relationship_id(pugi::xml_node sheet) {
  for (pugi::xml_attribute attr : sheet.attributes()) {
    const std::string_view name(attr.name());
    if (name.find(':') != std::string_view::npos && local_name(attr.name()) == "id") return attr.value();
  }
  return {};
}

// The parser works inside `text`, and the nodes it returns point into it. The caller must keep
// that string alive and unchanged for as long as it uses the document.
Result<pugi::xml_document> parse_xml(std::string& text, const std::string& path) {
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps text made only of white space when it is the sole content of its
  // element. Without it a string of one blank would be read as empty.
  const pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed) {
    return fail("the part " + path + " is not well-formed XML (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ").");
  }
  return doc;
}

bool is_true(std::string_view value) { return value == "1" || value == "true"; }

// Three bytes are enough, because the caller passes four hex digits, at most 0xFFFF, and filters
// out surrogates. For example, 0xE9 becomes C3 A9.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Strings in a workbook escape characters that XML cannot carry as _xHHHH_ (a
// carriage return is _x000D_); the escape of an underscore itself is _x005F_.
std::string decode_escapes(std::string_view text) {
  // Most work is avoided for text without any escape.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // An escape takes seven characters, so the bound is tested before the characters at i + 1 and
    // i + 6 are read.
    if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      std::uint32_t code = 0;
      const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      // All four digits must have been used, otherwise the text is not an escape. Surrogate codes
      // are left as written, since they have no valid UTF-8 form.
      if (ec == std::errc() && end == text.data() + i + 6 && !(code >= 0xD800 && code <= 0xDFFF)) {
        append_utf8(out, code);
        // Skipping the whole escape keeps its result from being decoded again: _x005F_x000D_ gives
        // an underscore followed by the plain text x000D_.
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// The text of a string item: its <t>, or its runs' <t> joined (phonetic runs left out).
std::string string_item_text(pugi::xml_node item) {
  if (pugi::xml_node t = child(item, "t")) return decode_escapes(t.text().get());
  std::string text;
  // The runs are joined first and decoded afterwards, so an escape that is split between two runs
  // is still recognised.
  for_each_child(item, "r", [&](pugi::xml_node run) { text += child(run, "t").text().get(); });
  return decode_escapes(text);
}

std::string column_name(std::uint32_t column) {
  std::string name;
  // Letters count from 1 with no zero digit, hence the n - 1. Column 27 starts as n = 28: 27 % 26
  // gives B, then n = 1 gives A in front, so the name is AB.
  for (std::uint32_t n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

std::string cell_name(std::uint32_t row, std::uint32_t column) { return column_name(column) + std::to_string(row + 1); }

// Which cell formats (the index a cell's s attribute names) show dates or times.
Result<std::vector<bool>> read_date_styles(std::string text, const std::string& path) {
  auto doc = parse_xml(text, path);
  if (!doc) return fail(doc.error());
  const pugi::xml_node style_sheet = child(*doc, "styleSheet");
  // Formats defined by the workbook itself, by id. They are collected first because the cell
  // formats below refer to them.
  std::map<std::uint32_t, bool> custom;
  for_each_child(child(style_sheet, "numFmts"), "numFmt", [&](pugi::xml_node format) {
    custom[attribute(format, "numFmtId").as_uint()] = is_date_format_code(attribute(format, "formatCode").value());
  });
  std::vector<bool> dates;
  for_each_child(child(style_sheet, "cellXfs"), "xf", [&](pugi::xml_node xf) {
    const std::uint32_t id = attribute(xf, "numFmtId").as_uint();
    const auto found = custom.find(id);
    // A definition in the workbook takes precedence over the built-in meaning of the same id. If
    // 164 is defined as yyyy-mm-dd, cell formats with the ids 0, 14, 164 give false, true, true.
    dates.push_back(found != custom.end() ? found->second : is_builtin_date_format(id));
  });
  return dates;
}

Result<std::vector<std::string>> read_shared_strings(std::string text, const std::string& path) {
  auto doc = parse_xml(text, path);
  if (!doc) return fail(doc.error());
  std::vector<std::string> strings;
  // An item without text still adds an empty string; dropping it would shift the index of every
  // later one.
  for_each_child(child(*doc, "sst"), "si", [&](pugi::xml_node item) { strings.push_back(string_item_text(item)); });
  return strings;
}

Result<double> read_number(std::string_view text, std::uint32_t row, std::uint32_t column) {
  // from_chars does not skip leading white space, so blanks around the number are removed first.
  // For text of blanks only, `first` is npos and the view stays empty.
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // from_chars stops at the first character that does not fit, so the end is compared as well:
  // 12abc parses as 12 but is refused. A value outside the range of double is refused too.
  if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
    return fail("cell " + cell_name(row, column) + " holds '" + std::string(trimmed) + "' where a number belongs.");
  }
  return value;
}

// Borrowed tables for one sheet. read_cell uses both pointers without a null check, so both must
// be set, to empty vectors if need be.
struct SheetContext {
  const std::vector<std::string>* shared_strings = nullptr;
  const std::vector<bool>* date_styles = nullptr;
};

// One <c> element to a cell; nullopt for an empty cell.
Result<std::optional<Cell>> read_cell(pugi::xml_node c, std::uint32_t row, std::uint32_t column,
                                      const SheetContext& context) {
  Cell cell;
  cell.row = row;
  cell.column = column;
  const std::string_view type = attribute(c, "t").value();
  const pugi::xml_node value = child(c, "v");
  // With no v element this is an empty string, so branches that must tell a missing value from an
  // empty one test `value` itself.
  const std::string_view value_text = value.text().get();

  if (type == "s") {
    if (!value) return std::optional<Cell>();
    std::uint64_t index = 0;
    const auto [end, ec] = std::from_chars(value_text.data(), value_text.data() + value_text.size(), index);
    // The whole text must be a number below the string count. With three strings, index 2 is
    // accepted and 3 is refused, which keeps the lookup below in range.
    if (ec != std::errc() || end != value_text.data() + value_text.size() || index >= context.shared_strings->size()) {
      return fail("cell " + cell_name(row, column) + " names a shared string that the workbook does not hold.");
    }
    cell.text = (*context.shared_strings)[index];
  } else if (type == "inlineStr" || (type.empty() && !value && child(c, "is"))) {
    // Also reached without a type when the cell has an is element and no v. The kind is left at
    // its default here, as for the other text branches.
    cell.text = string_item_text(child(c, "is"));
  } else if (type == "str" || type == "d") {
    // A cell of type d carries its date as text and is kept as text, not converted to a serial
    // number.
    cell.text = decode_escapes(value_text);
  } else if (type == "b") {
    if (!value) return std::optional<Cell>();
    cell.kind = CellKind::kBoolean;
    // Anything other than 1 or true reads as false.
    cell.boolean = is_true(value_text);
    return std::optional<Cell>(std::move(cell));
  } else if (type == "e") {
    cell.kind = CellKind::kError;
    cell.text = value_text;
  } else if (type.empty() || type == "n") {
    if (!value) return std::optional<Cell>();
    auto number = read_number(value_text, row, column);
    if (!number) return fail(number.error());
    cell.number = *number;
    // A cell without an s attribute gets 0, the first cell format. An index past the list counts
    // as a plain number, so a workbook without styles yields no dates.
    const std::uint32_t style = attribute(c, "s").as_uint();
    const bool dated = style < context.date_styles->size() && (*context.date_styles)[style];
    cell.kind = dated ? CellKind::kDateNumber : CellKind::kNumber;
    return std::optional<Cell>(std::move(cell));
  } else {
    // An unknown type fails the whole sheet instead of silently losing a value.
    return fail("cell " + cell_name(row, column) + " has the unknown type '" + std::string(type) + "'.");
  }
  // Reached by the text and error branches: a cell with no text is treated like one that is not
  // there. Numbers and booleans have returned before this.
  if (cell.text.empty()) return std::optional<Cell>();
  return std::optional<Cell>(std::move(cell));
}

Result<std::vector<Cell>> read_cells(std::string text, const std::string& path, const SheetContext& context) {
  auto doc = parse_xml(text, path);
  if (!doc) return fail(doc.error());
  const pugi::xml_node data = child(child(*doc, "worksheet"), "sheetData");
  std::vector<Cell> cells;
  // Starts at -1 so that a first row without a number becomes row 0.
  std::int64_t row = -1;
  std::optional<std::string> error;
  for (pugi::xml_node row_node : data.children()) {
    if (row_node.type() != pugi::node_element || local_name(row_node.name()) != "row") continue;
    const pugi::xml_attribute row_ref = attribute(row_node, "r");
    // A row without a number follows the one before it: after r="5", index 4, the next is index 5.
    // A number that is 0 or unreadable becomes -1 and is refused below.
    const std::int64_t next_row = row_ref ? static_cast<std::int64_t>(row_ref.as_ullong()) - 1 : row + 1;
    if (next_row < 0 || next_row >= kMaxRows) return fail("the part " + path + " has a row number out of range.");
    row = next_row;
    std::int64_t column = -1;
    for (pugi::xml_node c : row_node.children()) {
      if (c.type() != pugi::node_element || local_name(c.name()) != "c") continue;
      // The row element's number is only the fallback; a cell's own reference overrides it.
      std::uint32_t cell_row = static_cast<std::uint32_t>(row);
      if (const pugi::xml_attribute ref = attribute(c, "r")) {
        const auto parsed = parse_cell_ref(ref.value());
        if (!parsed) return fail("the part " + path + " has the cell reference '" + ref.value() + "', which is not one.");
        cell_row = parsed->row;
        // Sets the position for later cells too: after C3, a cell without a reference is in column
        // D.
        column = parsed->column;
      } else {
        ++column;
        if (column >= kMaxColumns) return fail("the part " + path + " has a column out of range.");
      }
      auto cell = read_cell(c, cell_row, static_cast<std::uint32_t>(column), context);
      if (!cell) return fail(cell.error());
      if (*cell) cells.push_back(std::move(**cell));
    }
  }
  // A cell given twice keeps its last value.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
  });
  std::vector<Cell> unique;
  unique.reserve(cells.size());
  for (Cell& cell : cells) {
    // Sorting has made duplicates neighbours, so comparing with the last kept cell is enough.
    if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column) {
      unique.back() = std::move(cell);
    } else {
      unique.push_back(std::move(cell));
    }
  }
  return unique;
}

// One link from a part to another. `target` is still unresolved, and `external` marks one that
// points outside the package, where there is no part to read.
struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

Result<std::vector<Relationship>> read_relationships(std::string text, const std::string& path) {
  auto doc = parse_xml(text, path);
  if (!doc) return fail(doc.error());
  std::vector<Relationship> relationships;
  for_each_child(child(*doc, "Relationships"), "Relationship", [&](pugi::xml_node node) {
    // A missing attribute becomes an empty string and is not an error.
    relationships.push_back({attribute(node, "Id").value(), attribute(node, "Type").value(),
                             attribute(node, "Target").value(),
                             std::string_view(attribute(node, "TargetMode").value()) == "External"});
  });
  return relationships;
}

bool type_is(const Relationship& relationship, std::string_view suffix) {
  // Compares just the last segment of the type URI, so a different namespace in front of it does
  // not matter. The added slash keeps a longer word that merely ends in the suffix from matching.
  return relationship.type.ends_with("/" + std::string(suffix));
}

// The rels part that belongs to a part: xl/workbook.xml -> xl/_rels/workbook.xml.rels.
std::string rels_path_of(const std::string& part) {
  const auto slash = part.rfind('/');
  // A part at the package root has no directory to keep: workbook.xml gives
  // _rels/workbook.xml.rels.
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

}  // namespace

// Puts both systems on one scale: 1.5 in the 1904 system becomes 1463.5, and a 1900 serial is
// returned unchanged.
double serial_in_1900_system(double serial, DateSystem system) {
  // 1904-01-01 is day 1462 of the 1900 system.
  return system == DateSystem::k1904 ? serial + 1462.0 : serial;
}

// Decides only for ids that the workbook does not define itself. Id 14 is a date, while 0, 37 and
// 49 are not.
bool is_builtin_date_format(std::uint32_t id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Looks for a date or time letter outside the parts of the code that are literal or in brackets. A
// d in quotes is skipped, so 0.0 "d" is a number, while [$-409]d-mmm is a date because of the d
// after the bracket.
bool is_date_format_code(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case ';':
        return false;  // only the first section decides
      case '"': {
        const auto close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        // Stops on the closing quote, and the loop's own increment moves past it. An unclosed
        // quote ends the search with false.
        i = close;
        break;
      }
      case '\\':
      case '_':
      case '*':
        ++i;  // an escaped, spacing or fill character is shown, not a token
        break;
      case '[': {
        const auto close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        // [h], [mm], [ss]: elapsed time; [Red], [$-409], [>=100] are not tokens.
        if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
        i = close;
        break;
      }
      default:
        // strchr also finds the terminating zero of the list, so a zero character in the code has
        // to be excluded.
        if (std::strchr("dDmMyYhHsS", c) != nullptr && c != '\0') return true;
    }
  }
  return false;
}

// Reads references such as B12, giving row 11 and column 1, both counted from 0. Lower-case
// letters, $ signs and ranges are refused.
std::optional<CellRef> parse_cell_ref(std::string_view ref) {
  std::size_t i = 0;
  std::uint64_t column = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    column = column * 26 + static_cast<std::uint64_t>(ref[i] - 'A' + 1);
    // Testing after each letter also keeps a long run of letters from overflowing. AA is 1 * 26 +
    // 1 = 27, index 26.
    if (column > kMaxColumns) return std::nullopt;
    ++i;
  }
  // Both letters and digits are required. Refusing a leading 0 rules out row 0, so the row - 1
  // below cannot wrap around.
  if (i == 0 || i == ref.size() || ref[i] == '0') return std::nullopt;
  std::uint64_t row = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return std::nullopt;
    row = row * 10 + static_cast<std::uint64_t>(ref[i] - '0');
    if (row > kMaxRows) return std::nullopt;
  }
  return CellRef{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

// Holds the package reader behind a pointer, so its type is needed only in this translation unit.
// The defaulted members below follow it because they need it complete.
struct Workbook::Archive {
  PartReader parts;
};

Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Result<Workbook> Workbook::open(std::span<const std::uint8_t> bytes, const Limits& limits) {
  auto parts = PartReader::open(bytes, limits);
  if (!parts) return fail(parts.error());
  Workbook book;
  // The reader is on the heap, so its address stays the same when `book` is moved.
  book.archive_ = std::make_unique<Archive>(Archive{std::move(parts).value()});
  PartReader& reader = book.archive_->parts;

  // Used when the package has no root relationships or none for a workbook.
  std::string workbook_path = "xl/workbook.xml";
  if (reader.has("_rels/.rels")) {
    auto text = reader.read("_rels/.rels");
    if (!text) return fail(text.error());
    auto package = read_relationships(std::move(text).value(), "_rels/.rels");
    if (!package) return fail(package.error());
    for (const Relationship& relationship : *package) {
      if (type_is(relationship, "officeDocument")) {
        // The first match decides. Root targets are relative to the package itself, hence the
        // empty base.
        workbook_path = resolve_part_path("", relationship.target);
        break;
      }
    }
  }
  auto workbook_text = reader.read(workbook_path);
  if (!workbook_text) return fail(workbook_text.error());
  // `doc` points into workbook_text, which must therefore stay in place until the last use of
  // `workbook` below.
  auto doc = parse_xml(*workbook_text, workbook_path);
  if (!doc) return fail(doc.error());
  const pugi::xml_node workbook = child(*doc, "workbook");
  if (!workbook) return fail("the part " + workbook_path + " holds no workbook.");
  if (is_true(attribute(child(workbook, "workbookPr"), "date1904").value())) book.date_system_ = DateSystem::k1904;

  const auto slash = workbook_path.rfind('/');
  // Keeps the trailing slash, because resolve_part_path appends the target directly. It is empty
  // for a workbook part at the root.
  book.workbook_dir_ = slash == std::string::npos ? std::string() : workbook_path.substr(0, slash + 1);
  std::vector<Relationship> relationships;
  if (const std::string rels = rels_path_of(workbook_path); reader.has(rels)) {
    auto text = reader.read(rels);
    if (!text) return fail(text.error());
    auto read = read_relationships(std::move(text).value(), rels);
    if (!read) return fail(read.error());
    relationships = std::move(read).value();
  }
  for_each_child(child(workbook, "sheets"), "sheet", [&](pugi::xml_node sheet) {
    book.sheet_names_.push_back(attribute(sheet, "name").value());
    const std::string id = relationship_id(sheet);
    std::string path;
    for (const Relationship& relationship : relationships) {
      // There is no break, so the last internal relationship with this id wins.
      if (relationship.id == id && !relationship.external) path = resolve_part_path(book.workbook_dir_, relationship.target);
    }
    // Without relationships the parts stand where every writer puts them.
    if (relationships.empty()) path = book.workbook_dir_ + "worksheets/sheet" + std::to_string(book.sheet_paths_.size() + 1) + ".xml";
    // Pushed even when empty, to keep the paths in step with the names. The missing part is
    // reported by read_sheet, so the other sheets stay readable.
    book.sheet_paths_.push_back(path);
  });
  for (const Relationship& relationship : relationships) {
    if (relationship.external) continue;
    if (type_is(relationship, "sharedStrings")) book.shared_strings_path_ = resolve_part_path(book.workbook_dir_, relationship.target);
    if (type_is(relationship, "styles")) book.styles_path_ = resolve_part_path(book.workbook_dir_, relationship.target);
  }
  // The same fallback for strings and styles. It also applies when the relationships part exists
  // but lists nothing.
  if (relationships.empty()) {
    book.shared_strings_path_ = book.workbook_dir_ + "sharedStrings.xml";
    book.styles_path_ = book.workbook_dir_ + "styles.xml";
  }
  return book;
}

Result<Sheet> Workbook::read_sheet(std::size_t index) {
  if (index >= sheet_paths_.size()) return fail("the workbook has no sheet " + std::to_string(index + 1) + ".");
  PartReader& reader = archive_->parts;
  const std::string& path = sheet_paths_[index];
  // Tested before the strings and styles are unpacked, so a sheet without a part costs no
  // unpacking.
  if (path.empty() || !reader.has(path)) {
    return fail("the sheet '" + sheet_names_[index] + "' has no part in the workbook.");
  }

  // Unpacked anew on each call and counted each time towards the reader's total. A workbook
  // without this part gets an empty table, and then a cell that names a shared string is an error.
  std::vector<std::string> shared_strings;
  if (!shared_strings_path_.empty() && reader.has(shared_strings_path_)) {
    auto text = reader.read(shared_strings_path_);
    if (!text) return fail(text.error());
    auto read = read_shared_strings(std::move(text).value(), shared_strings_path_);
    if (!read) return fail(read.error());
    shared_strings = std::move(read).value();
  }
  std::vector<bool> date_styles;
  if (!styles_path_.empty() && reader.has(styles_path_)) {
    auto text = reader.read(styles_path_);
    if (!text) return fail(text.error());
    auto read = read_date_styles(std::move(text).value(), styles_path_);
    if (!read) return fail(read.error());
    date_styles = std::move(read).value();
  }

  auto text = reader.read(path);
  if (!text) return fail(text.error());
  // The context points at the two local tables. That is enough, because read_cell copies the
  // strings it takes.
  auto cells = read_cells(std::move(text).value(), path, SheetContext{&shared_strings, &date_styles});
  if (!cells) return fail(cells.error());

  Sheet sheet;
  sheet.name = sheet_names_[index];
  sheet.date_system = date_system_;
  sheet.cells = std::move(cells).value();
  // Without cells the bounds keep their defaults, so a caller must look at `cells` before relying
  // on them.
  if (!sheet.cells.empty()) {
    // The cells are sorted by row first, so the first and last give the row bounds.
    sheet.first_row = sheet.cells.front().row;
    sheet.last_row = sheet.cells.back().row;
    sheet.first_column = sheet.last_column = sheet.cells.front().column;
    // Columns are sorted only within a row, so their bounds need a full pass. With cells C1 and
    // A2, the first column is 0 and the last is 2.
    for (const Cell& cell : sheet.cells) {
      sheet.first_column = std::min(sheet.first_column, cell.column);
      sheet.last_column = std::max(sheet.last_column, cell.column);
    }
  }
  return sheet;
}

}  // namespace tolvar::xlsx
