// The same three take-on leases written by three spreadsheet programs import as the
// same leases: two JavaScript spreadsheet libraries (run through node at test time)
// and a package in the form the office suite's spreadsheet writes (inline strings,
// the 1904 date system, its own number formats), kept here by hand.
#include "companies/company_state.h"
#include "import/import_leases.h"

#include "../support/native_test_support.h"
#include "xlsx_test_package.h"

#include <cstdlib>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using namespace tolvar::xlsx::testing;
using tolvar::OrderedJson;

// The import takes raw bytes while read_file answers a string, so the content is copied byte by
// byte.
std::vector<std::uint8_t> bytes_of(const fs::path& path) {
  const std::string text = read_file(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The office suite's form: every string inline, date cells as 1904 serials under
// its custom date format, amounts under a custom number format, explicit t="n".
std::vector<std::uint8_t> office_suite_workbook() {
  // The cellXfs entries are what a cell's s attribute points at by position: 0 is General, 1 the
  // date format, 2 the amount format. General has the custom id 164 here, so an id in the custom
  // range does not by itself mean a date; the format code decides. The date code is in capitals
  // with escaped hyphens, which its detection has to cope with.
  const std::string styles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="3"><numFmt numFmtId="164" formatCode="General"/><numFmt numFmtId="165" formatCode="YYYY\-MM\-DD"/><numFmt numFmtId="166" formatCode="#,##0.00"/></numFmts><fonts count="1"><font><sz val="10"/><name val="Arial"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border diagonalUp="false" diagonalDown="false"><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyFont="true" applyBorder="true" applyAlignment="true" applyProtection="true"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyFont="false" applyBorder="false" applyAlignment="false" applyProtection="false"/><xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyFont="false" applyBorder="false" applyAlignment="false" applyProtection="false"/><xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyFont="false" applyBorder="false" applyAlignment="false" applyProtection="false"/></cellXfs><cellStyles count="1"><cellStyle name="Default" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
  // The text goes into the XML as it is, so it must not hold characters such as & or <. The
  // preserve attribute keeps outer blanks, which the lease number " LSE-103 " relies on.
  const auto s = [](const char* ref, const char* text) {
    return std::string(R"(<c r=")") + ref + R"(" s="0" t="inlineStr"><is><t xml:space="preserve">)" + text + "</t></is></c>";
  };
  // The value is passed as text, so the sheet holds exactly these digits with no formatting of a
  // double in between.
  const auto n = [](const char* ref, const char* value, int style) {
    return std::string(R"(<c r=")") + ref + R"(" s=")" + std::to_string(style) + R"(" t="n"><v>)" + value + "</v></c>";
  };
  // Begins with the quote that closes the r attribute, which is why the row pieces below stop
  // right after the row number.
  const std::string row_start = R"(" customFormat="false" ht="12.8" hidden="false" customHeight="false" outlineLevel="0" collapsed="false">)";
  // The three leases mix the ways a value can arrive. LSE-101 uses 1904 serials: 43830 + 1462 =
  // 45292, which is 2024-01-01. LSE-102 has its dates as text in three written forms, its
  // liability as R1,234,567.89 and its rate as 9.75%. LSE-103 combines serials with a typed end
  // date, has blanks around its number, a rate of zero, a start equal to its import date, and no
  // Notes cell.
  const std::string sheet = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetPr filterMode="false"><pageSetUpPr fitToPage="false"/></sheetPr><dimension ref="A1:I4"/><sheetViews><sheetView showFormulas="false" showGridLines="true" tabSelected="true" zoomScale="100" workbookViewId="0"><selection pane="topLeft" activeCell="A1" activeCellId="0" sqref="A1"/></sheetView></sheetViews><sheetFormatPr defaultColWidth="11.53515625" defaultRowHeight="12.8"/><sheetData>)") +
      R"(<row r="1)" + row_start + s("A1", "Lease Number") + s("B1", "Provider") + s("C1", "Start Date") + s("D1", "End-Date") +
      s("E1", "import_date") + s("F1", "Liability At Import") + s("G1", "ROUA at import") + s("H1", "Interest Rate") +
      s("I1", "Notes") + "</row>" +
      R"(<row r="2)" + row_start + s("A2", "LSE-101") + s("B2", "Cape Office Parks (Pty) Ltd") + n("C2", "43830", 1) +
      n("D2", "45656", 1) + n("E2", "44741", 1) + n("F2", "250000", 2) + n("G2", "240000.5", 0) + n("H2", "10.5", 0) +
      s("I2", "head office") + "</row>" +
      R"(<row r="3)" + row_start + s("A3", "LSE-102") + s("B3", "Durban Logistics") + s("C3", "2023-03-15") +
      s("D3", "14/03/2027") + s("E3", "1 March 2025") + s("F3", "R1,234,567.89") + n("G3", "1000000", 0) +
      s("H3", "9.75%") + "</row>" +
      R"(<row r="4)" + row_start + s("A4", " LSE-103 ") + s("B4", "Karoo Fleet") + n("C4", "44227", 1) +
      s("D4", "2030-01-31") + n("E4", "44227", 1) + n("F4", "48000", 2) + n("G4", "48000", 0) + n("H4", "0", 0) + "</row>" +
      R"(</sheetData><printOptions headings="false" gridLines="false" gridLinesSet="true" horizontalCentered="false" verticalCentered="false"/><pageMargins left="0.7875" right="0.7875" top="1.05277777777778" bottom="1.05277777777778" header="0.7875" footer="0.7875"/></worksheet>)";
  // The date system is given as date1904="true", the word and not the digit 1; if it were missed,
  // the serials would come out 1462 days too early. The first sheet has relationship rId2, because
  // rId1 belongs to the styles, so the sheet file must be found through its relationship id and
  // not by position.
  const std::string workbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><fileVersion appName="Calc"/><workbookPr backupFile="false" showObjects="all" date1904="true"/><workbookProtection/><bookViews><workbookView showHorizontalScroll="true" showVerticalScroll="true" showSheetTabs="true" xWindow="0" yWindow="0" windowWidth="16384" windowHeight="8192" tabRatio="500" firstSheet="0" activeTab="0"/></bookViews><sheets><sheet name="Leases" sheetId="1" state="visible" r:id="rId2"/><sheet name="Ignored" sheetId="2" state="visible" r:id="rId3"/></sheets><calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001"/></workbook>)";
  // The ids must match the r:id values in the workbook part: rId2 leads to sheet1.xml with the
  // leases, rId3 to the ignored sheet.
  const std::string rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)";
  const std::string package_rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
  // The paths must agree with the targets in the two relationship parts, where the workbook's
  // targets are relative to xl/. The second sheet is empty but has to be present, since the
  // workbook names it.
  return zip_package({{"_rels/.rels", package_rels},
                      {"xl/workbook.xml", workbook},
                      {"xl/_rels/workbook.xml.rels", rels},
                      {"xl/styles.xml", styles},
                      {"xl/worksheets/sheet1.xml", sheet},
                      {"xl/worksheets/sheet2.xml", sheet_xml("")},
                      {"[Content_Types].xml", kContentTypes}});
}

// What two imports are compared by: the lease inputs in their stored order and the warnings of the
// reply. Both stay empty when the import fails.
struct Imported {
  std::vector<LeaseInput> inputs;
  OrderedJson warnings;
};

// Imports the workbook into a fresh program and answers the stored inputs.
Imported import_into_fresh_program(const std::vector<std::uint8_t>& bytes) {
  // Declared first and so destroyed last, after the program and the context that work in this
  // folder. A new folder for each call keeps the leases of one workbook out of the next import.
  TempDir dir;
  tolvar::shell::Program program = describe_leasedesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.data_dir_override = dir.path()}};
  // Start-up has to run before the state is read, because the company that receives the leases is
  // taken from it. EXPECT is used since this function returns a value.
  EXPECT_TRUE(start_up(ctx).ok());
  const std::string company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
  // Goes through the registered command with a JSON request, so the request decoding and the
  // storing are covered along with the workbook reader.
  auto reply = program.find_command("import_leases")
                   ->handler(ctx, {{"request", {{"activeCompanyId", company}, {"xlsxContent", bytes}}}});
  EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error().dump());
  Imported imported;
  // The failure is already recorded. The empty result then fails the size check for the office
  // workbook, or the comparison with its three leases for the other two.
  if (!reply.ok()) return imported;
  imported.warnings = reply.value()["warnings"];
  // The inputs are read back from the register file in the data folder and not from the reply, so
  // the comparison covers what was stored.
  for (const LeaseRecord& lease : register_file(dir.path()).leases) imported.inputs.push_back(lease.input);
  return imported;
}

TEST(ImportProducers, ThreeProgramsWorkbooksImportTheSameLeases) {
  // Holds the generated workbooks and must live until the last loop has read them.
  TempDir made;
  // The source folder is a string macro joined to its neighbours at compile time. Both paths are
  // quoted for the shell, so a blank in either does not split it.
  const std::string command = "node \"" TOLVAR_SOURCE_DIR "/apps/leasedesk/tests/import/make_workbooks.mjs\" \"" +
                              made.path().string() + "\"";
  // A missing node or a failing script gives a status other than zero and fails the test here,
  // before the files are looked for.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // This workbook is built in memory and checked against literal values first; the generated ones
  // are then compared with its result. Without that check, three equally wrong imports would pass.
  const Imported office = import_into_fresh_program(office_suite_workbook());
  ASSERT_EQ(office.inputs.size(), 3u);
  struct Expected {
    const char* number;
    const char* provider;
    const char* start;
    const char* end;
    const char* taken_on;
    const char* liability;
    const char* rou;
    // Expected to equal the ROUA at import column, as a double, where rou holds the same amount as
    // decimal text.
    double asset_value;
    double rate;
  };
  // The serial dates resolve as 45656 + 1462 = 47118, or 2028-12-31, and 44741 + 1462 = 46203, or
  // 2026-06-30. For LSE-102 the typed 14/03/2027 and 1 March 2025 arrive in the YYYY-MM-DD form.
  const Expected expected[] = {
      {"LSE-101", "Cape Office Parks (Pty) Ltd", "2024-01-01", "2028-12-31", "2026-06-30", "250000", "240000.50",
       240000.5, 10.5},
      {"LSE-102", "Durban Logistics", "2023-03-15", "2027-03-14", "2025-03-01", "1234567.89", "1000000", 1000000, 9.75},
      {"LSE-103", "Karoo Fleet", "2025-02-01", "2030-01-31", "2025-02-01", "48000", "48000", 48000, 0},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const LeaseInput& input = office.inputs[i];
    const Expected& e = expected[i];
    EXPECT_EQ(input.contract.lease_number, e.number);
    EXPECT_EQ(input.contract.provider, e.provider);
    EXPECT_EQ(input.contract.start_date, e.start);
    EXPECT_EQ(input.contract.contract_end_date, e.end);
    EXPECT_EQ(input.contract.asset_value, e.asset_value);
    EXPECT_EQ(input.financial.borrowing_rate_percent, e.rate);
    // Stops before the optional is dereferenced below; an imported lease must carry its migration
    // part.
    ASSERT_TRUE(input.migration.has_value());
    EXPECT_EQ(input.migration->import_date, e.taken_on) << e.number;
    EXPECT_EQ(input.migration->liability_at_import.to_string(), e.liability) << e.number;
    // Compared as a Decimal and not as text, because the sheet holds 240000.5 and the table
    // 240000.50. The liability above is compared by its exact digits.
    EXPECT_EQ(input.migration->rou_at_import, *Decimal::parse(e.rou)) << e.number;
  }

  for (const char* producer : {"exceljs.xlsx", "sheetjs.xlsx"}) {
    const Imported other = import_into_fresh_program(bytes_of(made.path() / producer));
    // Compares the whole inputs, so a difference in a field that the table above leaves out is
    // caught as well.
    EXPECT_EQ(other.inputs, office.inputs) << producer;
    EXPECT_EQ(other.warnings, office.warnings) << producer;
  }
}

}  // namespace
}  // namespace leasedesk
