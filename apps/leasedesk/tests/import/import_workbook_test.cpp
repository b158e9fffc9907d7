// Reading an import workbook: the first sheet's used range, header names in any
// form and order, kept and dropped rows and their numbers, the workbook's date
// system, every file-level message, and one row's checks in their order.
#include "import/import_workbook.h"

#include "import_sheet_support.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using namespace tolvar::xlsx::testing;

// An empty string means the workbook was read, so a case that expects a message also fails when
// the read succeeds.
std::string error_of(const std::vector<std::uint8_t>& bytes) {
  auto rows = read_import_workbook(bytes);
  return rows.ok() ? "" : rows.error();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A refused workbook
// is recorded as a failure and gives an empty vector, so the size has to be checked before a row
// is indexed.
std::vector<NumberedImportRow> rows_of(const std::vector<std::uint8_t>& bytes) {
  auto rows = read_import_workbook(bytes);
  EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error());
  return rows.ok() ? *rows : std::vector<NumberedImportRow>{};
}

TEST(ImportWorkbook, FileLevelMessages) {
  const std::string header = text_row(1, kHeader);
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  const std::vector<std::uint8_t> not_a_workbook = {'n', 'o', 't'};
  // The cases follow the path of a read: package, sheet list, cells, header, data rows. A header
  // row of blank cells counts as an empty file, like a sheet without rows. The case with three
  // columns has no data rows either, yet the missing column is what gets reported, so columns are
  // checked first. In the last case a blank text and an error cell both come out as empty text,
  // and a row made up of such cells is no data.
  const std::vector<Case> cases = {
      {not_a_workbook, "Cannot read Excel file: the file is not an .xlsx workbook (it is not a zip package)."},
      {workbook_package({}), "Excel file contains no worksheets."},
      {workbook_package({R"(<row r="1"><c r="A1" t="s"><v>9</v></c></row>)"}),
       "Cannot read worksheet: cell A1 names a shared string that the workbook does not hold."},
      {workbook_package({""}), "Import file is empty."},
      {workbook_package({text_row(1, {"", ""})}), "Import file is empty."},
      {workbook_package({text_row(1, {"lease_number", "start_date", "end_date"})}), "Missing required column 'provider'."},
      {workbook_package({header}), "Import file contains no data rows."},
      {workbook_package({header + text_row(2, {" "}) + R"(<row r="3"><c r="B3" t="e"><v>#N/A</v></c></row>)"}),
       "Import file contains no data rows."},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.bytes), c.error);
}

TEST(ImportWorkbook, HeadersInAnyFormAndOrderAmongOthers) {
  // Shuffled, differently written, with an ignored column, starting at C3.
  const std::vector<std::string> header = {"Interest Rate", "ROUA at import", "Notes", " LEASE-NUMBER ", "PROVIDER",
                                           "Start-Date",    "end date",       "Import Date", "Liability At Import"};
  const std::vector<std::string> row = {"8.5", "440000", "x", "L-1", "P", "2024-01-01", "2029-12-31", "2026-06-30", "450000"};
  // The last argument shifts the cells two columns to the right, so the used range starts at C3
  // and not at A1. Names must be matched to columns from there.
  const auto rows = rows_of(workbook_package({text_row(3, header, 2) + text_row(4, row, 2)}));
  ASSERT_EQ(rows.size(), 1u);
  // The sheet row is 4, but the number counts from the header as row 1, so the first data row is 2
  // wherever the range starts.
  EXPECT_EQ(rows[0].number, 2u);
  // Cells are keyed by normalized header name, so the shuffled column order is gone. The notes
  // column is not required, yet its text is still carried along.
  EXPECT_EQ(rows[0].cells, (ImportRow{{"end_date", "2029-12-31"},
                                      {"import_date", "2026-06-30"},
                                      {"interest_rate", "8.5"},
                                      {"lease_number", "L-1"},
                                      {"liability_at_import", "450000"},
                                      {"notes", "x"},
                                      {"provider", "P"},
                                      {"roua_at_import", "440000"},
                                      {"start_date", "2024-01-01"}}));
}

TEST(ImportWorkbook, OnlyTheFirstMissingColumnIsNamed) {
  std::vector<std::string> header = kHeader;
  // The higher index goes first; erasing provider before it would move interest_rate from 7 to 6.
  header.erase(header.begin() + 7);  // interest_rate
  header.erase(header.begin() + 1);  // provider
  EXPECT_EQ(error_of(workbook_package({text_row(1, header)})), "Missing required column 'provider'.");
  // The two spaces become two underscores, and lease__number does not stand in for lease_number.
  EXPECT_EQ(error_of(workbook_package({text_row(1, {"Lease  Number"})})), "Missing required column 'lease_number'.");
}

TEST(ImportWorkbook, RowsAreNumberedByKeptRows) {
  // Row 3 empty, row 5 only under a column without a name: both dropped.
  std::vector<std::string> header = kHeader;
  // An empty header text makes a column without a name, whose cells cannot be stored under a key.
  header.push_back("");
  std::string xml = text_row(1, header) + text_row(2, valid_row("A")) + text_row(3, {}) + text_row(4, valid_row("B")) +
                    R"(<row r="5">)" + text_at(5, 9, "stray") + "</row>" + text_row(6, valid_row("C"));
  const auto rows = rows_of(workbook_package({xml}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 2u);
  // Lease B stands in sheet row 4 but is number 3, because the dropped row 3 is not counted; C
  // moves from 6 to 4 in the same way. Row numbers in messages therefore count kept rows and can
  // be lower than the row shown in the spreadsheet.
  EXPECT_EQ(rows[1].number, 3u);
  EXPECT_EQ(rows[1].cells.at("lease_number"), "B");
  EXPECT_EQ(rows[2].number, 4u);
  EXPECT_EQ(rows[2].cells.at("lease_number"), "C");
}

TEST(ImportWorkbook, TheLaterOfTwoSameNamedColumnsWinsWhenNotEmpty) {
  std::vector<std::string> header = kHeader;
  // Normalizes to provider, the same key as the second column, so both columns compete for one
  // entry in the row.
  header.push_back("Provider");
  std::vector<std::string> first = valid_row("A");
  first.push_back("Later Lessor");
  const std::vector<std::string> second = valid_row("B");  // nothing under the later column
  // Row A has text in both columns and the later one replaces the earlier. Row B is empty in the
  // later column, and an empty cell must not wipe out the provider already read.
  const auto rows = rows_of(workbook_package({text_row(1, header) + text_row(2, first) + text_row(3, second)}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells.at("provider"), "Later Lessor");
  EXPECT_EQ(rows[1].cells.at("provider"), "Example Lessor Ltd");
}

TEST(ImportWorkbook, ASecondSheetIsIgnored) {
  const std::string first = text_row(1, kHeader) + text_row(2, valid_row("FIRST"));
  const std::string second = text_row(1, kHeader) + text_row(2, valid_row("SECOND")) + text_row(3, valid_row("MORE"));
  const auto rows = rows_of(workbook_package({first, second}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells.at("lease_number"), "FIRST");
  // A complete second sheet does not make up for a first sheet with the wrong header.
  EXPECT_EQ(error_of(workbook_package({text_row(1, {"nothing"}), second})), "Missing required column 'lease_number'.");
}

TEST(ImportWorkbook, DateCellsAndSerialsInEitherDateSystem) {
  // Style 1 is a custom date format; columns C to E are the date columns. The
  // liability is a plain number that would be a date serial in a date column.
  const std::string styles = styles_xml({{164, "dd/mm/yyyy"}}, {0, 164});
  for (const bool date1904 : {false, true}) {
    // The same day has a serial 1462 lower in the 1904 system: 45292 becomes 43830 and 47483
    // becomes 46021. Both passes must therefore give identical dates.
    const int offset = date1904 ? 1462 : 0;
    const std::string start = std::to_string(45292 - offset);  // 2024-01-01
    const std::string end = std::to_string(47483 - offset);    // 2029-12-31
    // Each cell takes a different route. The start has a date style, the end is an unstyled number
    // that becomes a date through its column, and the import date is text made of digits. The
    // liability 45000.00 lies in the serial range but has neither a date style nor a date column,
    // so it stays an amount.
    const std::string row = R"(<row r="2">)" + text_at(2, 0, "L-1") + text_at(2, 1, "P") + number_at(2, 2, start, 1) +
                            number_at(2, 3, end) + text_at(2, 4, "45292") + number_at(2, 5, "45000.00") +
                            number_at(2, 6, "1000.5", 1) + number_at(2, 7, "8.5") + "</row>";
    const auto rows = rows_of(workbook_package({text_row(1, kHeader) + row}, {}, styles, date1904));
    ASSERT_EQ(rows.size(), 1u);
    const ImportRow& cells = rows[0].cells;
    EXPECT_EQ(cells.at("start_date"), "2024-01-01") << date1904;
    EXPECT_EQ(cells.at("end_date"), "2029-12-31") << date1904;
    EXPECT_EQ(cells.at("import_date"), "45292") << "a typed text stays as typed";
    EXPECT_EQ(cells.at("liability_at_import"), "45000");
    EXPECT_EQ(cells.at("roua_at_import"), "1000.5") << "a date-formatted number that is no date serial";
    auto values = read_import_row(rows[0]);
    ASSERT_TRUE(values.ok()) << values.error();
    EXPECT_EQ(values->start_date, "2024-01-01");
    // The typed 45292 is turned into a date here, at the second stage, and counts in the 1900
    // system in both passes. The workbook's own date system applies to number cells, not to text.
    EXPECT_EQ(values->import_date, "2024-01-01");
  }
}

TEST(ImportWorkbook, OneRowIsCheckedInItsOrder) {
  struct Case {
    std::vector<std::string> row;
    std::string error;
  };
  // Changes one column of a valid row, so the message can be traced to that column. The indexes
  // follow the header order, from lease_number at 0 to interest_rate at 7.
  const auto with = [](std::size_t column, std::string value) {
    std::vector<std::string> row = valid_row("L-1");
    row[column] = std::move(value);
    return row;
  };
  // The term of the valid row ends on 2029-12-31, which is still accepted as import date, while
  // the next day is refused. A start of 2030-01-01 also leaves the import date before the start,
  // but the message about start and end comes first. The liability must be above zero, whereas
  // roua_at_import and the rate may be zero but not negative.
  const std::vector<Case> cases = {
      {valid_row("  L-1  "), ""},
      {with(0, ""), "Row 2: Missing lease_number"},
      {with(1, " "), "Row 2: Missing provider"},
      {with(2, "01/02/2024"), "Row 2: start_date (Ambiguous date '01/02/2024' \xE2\x80\x94 could be DD/MM or MM/DD; use YYYY-MM-DD)"},
      {with(3, ""), "Row 2: Missing end_date"},
      {with(4, "2030-01-01"), "Row 2: Import date falls outside lease term"},
      {with(4, "2029-12-31"), ""},
      {with(2, "2030-01-01"), "Row 2: start_date must be on or before end_date"},
      {with(5, "R"), "Row 2: Missing liability_at_import"},
      {with(5, "0"), "Row 2: Invalid liability_at_import"},
      {with(5, "-5"), "Row 2: Invalid liability_at_import"},
      {with(6, "0"), ""},
      {with(6, "-0.01"), "Row 2: Invalid roua_at_import"},
      {with(6, "4 000"), "Row 2: Invalid roua_at_import"},
      {with(7, "%"), "Row 2: Missing interest_rate"},
      {with(7, "-1"), "Row 2: Invalid interest rate"},
      {with(7, "0"), ""},
  };
  for (const Case& c : cases) {
    // Each row goes through a whole workbook, so its cells reach read_import_row trimmed and keyed
    // as in a real import. As the first kept row it has number 2.
    const auto rows = rows_of(import_workbook({c.row}));
    ASSERT_EQ(rows.size(), 1u);
    auto values = read_import_row(rows[0]);
    EXPECT_EQ(values.ok() ? "" : values.error(), c.error) << c.row[0] << " " << c.row[2];
  }
  // The amount loses its currency mark and comma but keeps the third decimal, so reading does not
  // round to cents.
  auto values = read_import_row(rows_of(import_workbook({valid_row("  L-1  ", "R450,000.005", "1000")}))[0]);
  ASSERT_TRUE(values.ok()) << values.error();
  EXPECT_EQ(values->lease_number, "L-1");
  EXPECT_EQ(values->liability.to_string(), "450000.005") << "kept as written";
  EXPECT_EQ(values->rate_percent, 8.5);
}

}  // namespace
}  // namespace leasedesk
