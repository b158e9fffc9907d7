// The workbook reader on packages built here part by part: cell kinds, shared and
// inline strings, date formats, the used range, the first listed sheet, the 1904
// date system, and the descriptions of packages it cannot read.
#include "native/xlsx_reader.h"

#include "xlsx_test_package.h"

#include <gtest/gtest.h>

namespace tolvar::xlsx {
namespace {

using namespace tolvar::xlsx::testing;

// Returns an empty Sheet after a failure, since ASSERT cannot be used in a function that returns a
// value. The caller's comparisons then fail as well, without touching a missing result.
Sheet first_sheet(const std::vector<std::uint8_t>& bytes) {
  auto book = Workbook::open(bytes);
  EXPECT_TRUE(book.ok()) << (book.ok() ? "" : book.error());
  if (!book) return {};
  auto sheet = book->read_sheet(0);
  EXPECT_TRUE(sheet.ok()) << (sheet.ok() ? "" : sheet.error());
  return sheet.ok() ? *sheet : Sheet{};
}

// Gives the error of whichever step fails first, opening or reading, so the cases need not say
// where a fault is found.
std::string open_error(const std::vector<std::uint8_t>& bytes) {
  auto book = Workbook::open(bytes);
  if (!book) return book.error();
  auto sheet = book->read_sheet(0);
  return sheet.ok() ? "" : sheet.error();
}

// Rows and columns count from zero here, while references in the sheet count rows from one: C3 is
// row 2, column 2.
Cell text(std::uint32_t row, std::uint32_t column, std::string value) {
  return Cell{row, column, CellKind::kText, std::move(value), 0.0, false};
}
// Dates use the same field as plain numbers and differ only in the kind; the value stays the
// serial number that the sheet holds.
Cell number(std::uint32_t row, std::uint32_t column, double value, CellKind kind = CellKind::kNumber) {
  return Cell{row, column, kind, {}, value, false};
}

TEST(XlsxReader, ReadsEveryKindOfCellWithItsPlace) {
  // Styles: 0 General, 1 built-in date 14, 2 custom date, 3 custom amount, 4 custom
  // with a quoted unit, 5 custom day-first date with a text section.
  const std::string styles = styles_xml({{164, "yyyy\\-mm\\-dd"}, {165, "#,##0.00"}, {166, "0.0 &quot;days&quot;"},
                                         {167, "[$-1C09]dd/mm/yyyy;@"}},
                                        {0, 14, 164, 165, 166, 167});
  // For t="s" the value is an index into the shared strings, so C3 takes "Lease Number" and E6 the
  // second string. The s attribute is an index into the six styles above.
  const std::string rows =
      R"(<row r="3"><c r="C3" t="s"><v>0</v></c><c r="D3" t="inlineStr"><is><t> padded </t></is></c>)"
      R"(<c r="E3" t="inlineStr"><is><r><t>rich</t></r><r><rPr/><t xml:space="preserve"> text</t></r></is></c></row>)"
      R"(<row r="4"><c r="C4" s="1"><v>45292</v></c><c r="D4" s="2"><v>45292.5</v></c><c r="E4" s="3"><v>1234.5</v></c>)"
      R"(<c r="F4" s="4"><v>3</v></c><c r="G4" s="5"><v>1</v></c></row>)"
      R"(<row r="5"><c r="C5" t="b"><v>1</v></c><c r="D5" t="b"><v>0</v></c><c r="E5" t="e"><v>#DIV/0!</v></c>)"
      R"(<c r="F5" t="str"><f>A1</f><v>formula text</v></c><c r="G5" t="d"><v>2024-01-15T00:00:00</v></c></row>)"
      R"(<row r="6"><c r="C6" t="inlineStr"><is><t></t></is></c><c r="D6" s="1"/><c r="E6" t="s"><v>1</v></c></row>)";
  const Sheet sheet = first_sheet(workbook_package({rows}, {"Lease Number", "line_x000D_break"}, styles));
  // C6, an empty string, and D6, a style without a value, give no cell. F4 stays a plain number
  // because the letters of "days" are quoted in its format. F5 gives the stored result, not the
  // formula, and G5 keeps its ISO date as text. In E6, _x000D_ is the escape for a carriage
  // return.
  const std::vector<Cell> expected = {
      text(2, 2, "Lease Number"),
      text(2, 3, " padded "),
      text(2, 4, "rich text"),
      number(3, 2, 45292, CellKind::kDateNumber),
      number(3, 3, 45292.5, CellKind::kDateNumber),
      number(3, 4, 1234.5),
      number(3, 5, 3),
      number(3, 6, 1, CellKind::kDateNumber),
      Cell{4, 2, CellKind::kBoolean, {}, 0.0, true},
      Cell{4, 3, CellKind::kBoolean, {}, 0.0, false},
      Cell{4, 4, CellKind::kError, "#DIV/0!", 0.0, false},
      text(4, 5, "formula text"),
      text(4, 6, "2024-01-15T00:00:00"),
      text(5, 4, "line\rbreak"),
  };
  EXPECT_EQ(sheet.cells, expected);
  EXPECT_EQ(sheet.name, "Sheet1");
  // The range runs over the cells that were kept: sheet rows 3 to 6 and columns C to G, counted
  // from zero. Row 6 is in it thanks to E6 alone.
  EXPECT_EQ(sheet.first_row, 2u);
  EXPECT_EQ(sheet.last_row, 5u);
  EXPECT_EQ(sheet.first_column, 2u);
  EXPECT_EQ(sheet.last_column, 6u);
  EXPECT_EQ(sheet.date_system, DateSystem::k1900);
}

TEST(XlsxReader, PlacesCellsWithoutReferencesAndPrefixedElements) {
  // Rows and cells without r attributes follow the one before; a writer may prefix
  // every element.
  const std::string sheet_part = R"(<?xml version="1.0"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
                                 R"(<x:row><x:c t="inlineStr"><x:is><x:t>a</x:t></x:is></x:c><x:c><x:v>2</x:v></x:c></x:row>)"
                                 R"(<x:row><x:c r="B2"><x:v>3</x:v></x:c><x:c><x:v>4</x:v></x:c></x:row>)"
                                 R"(</x:sheetData></x:worksheet>)";
  // This package has neither styles nor shared strings; a sheet that uses none must read without
  // those parts.
  const auto bytes = zip_package({{"[Content_Types].xml", kContentTypes},
                                  {"_rels/.rels", kPackageRels},
                                  {"xl/workbook.xml", workbook_xml({"Data"})},
                                  {"xl/_rels/workbook.xml.rels", workbook_rels(1)},
                                  {"xl/worksheets/sheet1.xml", sheet_part}});
  const Sheet sheet = first_sheet(bytes);
  // In the first row "a" takes column 0 and the 2 follows in column 1. The second row starts at
  // B2, so its 3 is in column 1, and the cell after it, without a reference, goes to column 2.
  EXPECT_EQ(sheet.cells, (std::vector<Cell>{text(0, 0, "a"), number(0, 1, 2), number(1, 1, 3), number(1, 2, 4)}));
}

TEST(XlsxReader, TheFirstListedSheetIsReadWhereverItsPartIs) {
  // The workbook lists "Leases" first; its relationship points at sheet2.xml, given
  // from the package root.
  const std::string rels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                           R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
                           R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                           R"(</Relationships>)";
  // The relationship namespace is bound to "rel" and not to the usual "r", so the id must be found
  // whatever its prefix is.
  const std::string workbook = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                               R"(<sheets><sheet name="Leases" sheetId="2" rel:id="rId7"/><sheet name="Notes" sheetId="1" rel:id="rId8"/></sheets></workbook>)";
  // The two sheets hold different numbers in A1, 1 in sheet1.xml and 2 in sheet2.xml, so the value
  // read tells which part was opened.
  const auto bytes = zip_package({{"_rels/.rels", kPackageRels},
                                  {"xl/workbook.xml", workbook},
                                  {"xl/_rels/workbook.xml.rels", rels},
                                  {"xl/worksheets/sheet1.xml", sheet_xml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
                                  {"xl/worksheets/sheet2.xml", sheet_xml(R"(<row r="1"><c r="A1"><v>2</v></c></row>)")}});
  auto book = Workbook::open(bytes);
  ASSERT_TRUE(book.ok()) << book.error();
  // The names come in the order the workbook lists them, not by sheetId, which would put "Notes"
  // first.
  EXPECT_EQ(book->sheet_names(), (std::vector<std::string>{"Leases", "Notes"}));
  const Sheet sheet = first_sheet(bytes);
  EXPECT_EQ(sheet.name, "Leases");
  EXPECT_EQ(sheet.cells, (std::vector<Cell>{number(0, 0, 2)}));
}

TEST(XlsxReader, TellsTheDateSystem) {
  for (const bool date1904 : {false, true}) {
    const Sheet sheet = first_sheet(workbook_package({R"(<row r="1"><c r="A1" s="1"><v>43830</v></c></row>)"}, {},
                                                     styles_xml({}, {0, 14}), date1904));
    EXPECT_EQ(sheet.date_system, date1904 ? DateSystem::k1904 : DateSystem::k1900);
    // ASSERT, because the next check reads cells[0], which must exist.
    ASSERT_EQ(sheet.cells.size(), 1u);
    // 43830 in the 1904 system is 2024-01-01, which is 45292 in the 1900 system.
    EXPECT_EQ(serial_in_1900_system(sheet.cells[0].number, sheet.date_system), date1904 ? 45292 : 43830);
  }
}

TEST(XlsxReader, EmptyWorkbookAndEmptySheet) {
  // A workbook that lists no sheets still opens; it simply has no names to give.
  auto none = Workbook::open(workbook_package({}));
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_TRUE(none->sheet_names().empty());
  // The one cell holds an empty string, which gives no cell, so the sheet counts as empty.
  const Sheet sheet = first_sheet(workbook_package({R"(<row r="1"><c r="A1" t="inlineStr"><is><t></t></is></c></row>)"}));
  EXPECT_TRUE(sheet.cells.empty());
}

TEST(XlsxReader, DescribesWhatItCannotRead) {
  const std::vector<std::uint8_t> text_file = {'l', 'e', 'a', 's', 'e', ',', '1', '\n'};
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // An empty file gets the same answer as a text file. The byte in the XML error counts from zero:
  // "<workbook><sheets>" has 18 bytes, and 17 is the last one. The shared string index 3 lies past
  // a table of one. For "Gone" the relationship exists, but the part it points at is not in the
  // package.
  const std::vector<Case> cases = {
      {text_file, "the file is not an .xlsx workbook (it is not a zip package)."},
      {{}, "the file is not an .xlsx workbook (it is not a zip package)."},
      {zip_package({{"_rels/.rels", kPackageRels}}), "the part xl/workbook.xml is missing."},
      {zip_package({{"xl/workbook.xml", "<workbook><sheets>"}}),
       "the part xl/workbook.xml is not well-formed XML (Start-end tags mismatch at byte 17)."},
      {workbook_package({R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)"}, {"only"}),
       "cell A1 names a shared string that the workbook does not hold."},
      {workbook_package({R"(<row r="2"><c r="B2"><v>12,5</v></c></row>)"}),
       "cell B2 holds '12,5' where a number belongs."},
      {workbook_package({R"(<row r="1"><c r="A0"><v>1</v></c></row>)"}),
       "the part xl/worksheets/sheet1.xml has the cell reference 'A0', which is not one."},
      {zip_package({{"xl/workbook.xml", workbook_xml({"Gone"})}, {"xl/_rels/workbook.xml.rels", workbook_rels(1)}}),
       "the sheet 'Gone' has no part in the workbook."},
  };
  for (const Case& c : cases) EXPECT_EQ(open_error(c.bytes), c.error);
}

TEST(XlsxReader, DateFormatCodes) {
  struct Case {
    const char* code;
    bool date;
  };
  // Letters count as date parts only outside quotes, escapes and brackets: "days", \d and [Red] do
  // not make a date, while the elapsed times [h] and [ss] do. The code with "dd"yyyy in its second
  // section is still no date, so a later section does not decide for the first.
  const Case cases[] = {
      {"yyyy-mm-dd", true},          {"d mmmm yyyy", true},         {"[$-409]mmm d, yyyy;@", true},
      {"hh:mm", true},               {"[h]:mm:ss", true},           {"[ss]", true},
      {"DD/MM/YYYY", true},          {"General", false},            {"#,##0.00", false},
      {"0.00", false},               {"@", false},                  {"0.0 \"days\"", false},
      {"[Red]#,##0.00;[Blue]-0", false}, {"_(* #,##0_);_(* (#,##0)", false}, {"\\d0", false},
      {"#,##0;\"dd\"yyyy", false},   {"[$R-1C09] #,##0.00", false}, {"0.00E+00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_date_format_code(c.code), c.date) << c.code;
  // Both lists sit close to the edges of the date ranges: 13 and 23 lie just outside the group
  // with 14 and 22. 164 is where custom formats begin, and those are judged by their code, not by
  // their number.
  for (std::uint32_t id : {14u, 17u, 22u, 45u, 47u}) EXPECT_TRUE(is_builtin_date_format(id)) << id;
  for (std::uint32_t id : {0u, 1u, 4u, 10u, 13u, 23u, 37u, 49u, 164u}) EXPECT_FALSE(is_builtin_date_format(id)) << id;
}

TEST(XlsxReader, CellReferences) {
  struct Case {
    const char* ref;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> place;
  };
  // Column letters count in base 26 without a zero: AA is 26 + 1 = 27, so index 26, and XFD is 24
  // * 676 + 6 * 26 + 4 = 16384, so index 16383. XFE and row 1048577 are each one past the last
  // place a sheet has. Small letters, a leading zero in the row and anything after the digits are
  // refused too.
  const Case cases[] = {
      {"A1", {{0, 0}}},          {"Z9", {{8, 25}}},     {"AA10", {{9, 26}}},     {"AB12", {{11, 27}}},
      {"XFD1048576", {{1048575, 16383}}}, {"XFE1", {}}, {"A1048577", {}},        {"A0", {}},
      {"1", {}},                 {"A", {}},             {"a1", {}},              {"A01", {}},
      {"A1B", {}},               {"", {}},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_cell_ref(c.ref);
    // ASSERT, since the lines below read both optionals after testing only one; this check makes
    // sure that they are filled or empty together.
    ASSERT_EQ(parsed.has_value(), c.place.has_value()) << c.ref;
    if (parsed) {
      EXPECT_EQ(parsed->row, c.place->first) << c.ref;
      EXPECT_EQ(parsed->column, c.place->second) << c.ref;
    }
  }
}

}  // namespace
}  // namespace tolvar::xlsx
