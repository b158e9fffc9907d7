// The import template: read back with the workbook reader, its sheet XML and styles
// checked for the formats, bold header and widths; the example row imports as it
// stands; the save command through a queued dialog.
#include "companies/company_state.h"
#include "import/import_template.h"
#include "native/xlsx_parts.h"
#include "native/xlsx_reader.h"
#include "shell/test_seams.h"

#include "../support/native_test_support.h"

#include <pugixml.hpp>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;
using tolvar::xlsx::Cell;
using tolvar::xlsx::CellKind;

// GoogleTest's ASSERT macros return without a value and so can't be used in a function that
// returns one. A failed build is therefore recorded with EXPECT and the test goes on with an empty
// byte vector, which its later checks then report.
std::vector<std::uint8_t> template_bytes() {
  auto bytes = build_import_template();
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error());
  return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

// Reads one part of the package as text, so that a test can look at XML the workbook reader does
// not hand out, such as styles and column widths. A part that can't be read is recorded as a
// failure and comes back as an empty string.
std::string part_of(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  auto reader = tolvar::xlsx::PartReader::open(bytes, {});
  EXPECT_TRUE(reader.ok());
  auto text = reader->read(path);
  EXPECT_TRUE(text.ok()) << path << ": " << (text.ok() ? "" : text.error());
  return text.ok() ? *text : std::string();
}

// Row and column count from zero, so text(1, 0, ...) stands for cell A2. The numeric value stays
// 0.0 for a text cell.
Cell text(std::uint32_t row, std::uint32_t column, std::string value) {
  return Cell{row, column, CellKind::kText, std::move(value), 0.0, false};
}
Cell number(std::uint32_t row, std::uint32_t column, double value) {
  return Cell{row, column, CellKind::kNumber, {}, value, false};
}

TEST(ImportTemplate, ReadsBackWithItsSheetHeaderAndExampleRow) {
  const auto bytes = template_bytes();
  auto book = tolvar::xlsx::Workbook::open(bytes);
  ASSERT_TRUE(book.ok()) << book.error();
  EXPECT_EQ(book->sheet_names(), std::vector<std::string>{"Lease Import"});
  auto sheet = book->read_sheet(0);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  // The whole list is compared, so order counts: row by row, left to right. The dates are expected
  // as text cells and only the two amounts and the rate as numbers.
  const std::vector<Cell> expected = {
      text(0, 0, "lease_number"),        text(0, 1, "provider"),       text(0, 2, "start_date"),
      text(0, 3, "end_date"),            text(0, 4, "import_date"),    text(0, 5, "liability_at_import"),
      text(0, 6, "roua_at_import"),      text(0, 7, "interest_rate"),  text(1, 0, "LEASE-001"),
      text(1, 1, "Example Lessor Ltd"),  text(1, 2, "2024-01-01"),     text(1, 3, "2029-12-31"),
      text(1, 4, "2026-06-30"),          number(1, 5, 450000),         number(1, 6, 440000),
      number(1, 7, 8.5)};
  EXPECT_EQ(sheet->cells, expected);
}

// The number format code and boldness of each cell format of the styles part.
struct CellFormat {
  std::string code;
  bool bold = false;
};
// The position in the returned list is the index a cell or column gives in its style attribute, so
// the xf elements must be taken in document order.
std::vector<CellFormat> cell_formats(std::string styles) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(styles.c_str()));
  const pugi::xml_node root = doc.child("styleSheet");
  // Built-in formats are used by id alone, without a numFmt element, so the codes of 0, 2 and 4
  // are seeded here. Formats the file defines itself are added below, and an id found in neither
  // place shows up as "builtin" with its number.
  std::map<int, std::string> codes = {{0, "General"}, {2, "0.00"}, {4, "#,##0.00"}};
  for (pugi::xml_node format : root.child("numFmts").children("numFmt")) {
    codes[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").value();
  }
  // An xf names its font by position in this list. The mere presence of a b element counts as
  // bold.
  std::vector<bool> bold_fonts;
  for (pugi::xml_node font : root.child("fonts").children("font")) bold_fonts.push_back(static_cast<bool>(font.child("b")));
  std::vector<CellFormat> formats;
  for (pugi::xml_node xf : root.child("cellXfs").children("xf")) {
    const int id = xf.attribute("numFmtId").as_int();
    formats.push_back({codes.contains(id) ? codes[id] : "builtin " + std::to_string(id),
                       bold_fonts.at(xf.attribute("fontId").as_uint())});
  }
  return formats;
}

TEST(ImportTemplate, FormatsBoldHeaderAndColumnWidths) {
  const auto bytes = template_bytes();
  const std::vector<CellFormat> formats = cell_formats(part_of(bytes, "xl/styles.xml"));
  pugi::xml_document sheet;
  const std::string sheet_text = part_of(bytes, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet.load_string(sheet_text.c_str()));
  const pugi::xml_node worksheet = sheet.child("worksheet");

  // The map points into formats, which is const and outlives it, so the pointers stay valid. A
  // cell without a style attribute reads as index 0, the first cell format.
  std::map<std::string, const CellFormat*> by_cell;
  std::map<std::string, std::string> types;
  for (pugi::xml_node row : worksheet.child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) {
      by_cell[c.attribute("r").value()] = &formats.at(c.attribute("s").as_uint());
      types[c.attribute("r").value()] = c.attribute("t").value();
    }
  }
  // Eight headers plus eight example values. An additional cell, even an empty one that only
  // carries a style, would change the count.
  ASSERT_EQ(by_cell.size(), 16u);
  for (const char* header : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"}) {
    EXPECT_TRUE(by_cell[header]->bold) << header;
    EXPECT_EQ(by_cell[header]->code, "General") << header;
    // Type "s" means the cell holds an index into the shared string table, not the text itself.
    EXPECT_EQ(types[header], "s") << header;
  }
  const std::map<std::string, std::string> example_formats = {
      {"A2", "General"},    {"B2", "General"},  {"C2", "yyyy-mm-dd"}, {"D2", "yyyy-mm-dd"},
      {"E2", "yyyy-mm-dd"}, {"F2", "#,##0.00"}, {"G2", "#,##0.00"},   {"H2", "0.00"}};
  for (const auto& [cell, code] : example_formats) {
    EXPECT_EQ(by_cell[cell]->code, code) << cell;
    EXPECT_FALSE(by_cell[cell]->bold) << cell;
    // The string comparison splits the row by column letter: "A2" to "E2" are text cells of type
    // "s", while "F2" to "H2" sort after "E2" and are numbers, which carry no type attribute.
    EXPECT_EQ(types[cell], cell <= std::string("E2") ? "s" : "") << cell;
  }

  // Widths in character units; the file stores each with the cell padding the
  // spreadsheet adds (16 characters are 16.7109375).
  struct Column {
    int first, last;
    double width;
    std::string code;
  };
  std::vector<Column> columns;
  for (pugi::xml_node col : worksheet.child("cols").children("col")) {
    const pugi::xml_attribute style = col.attribute("style");
    // An unstyled column gives an empty code, which keeps it apart from a column explicitly set to
    // the "General" format.
    columns.push_back({col.attribute("min").as_int(), col.attribute("max").as_int(), col.attribute("width").as_double(),
                       style ? formats.at(style.as_uint()).code : ""});
    EXPECT_STREQ(col.attribute("customWidth").value(), "1");
  }
  // For 16 characters: (16 * 7 + 5) / 7 is about 16.714, times 256 about 4278.86, cut to 4278, and
  // 4278 / 256 is 16.7109375. A multiple of 1/256 is exact in a double, so the widths can be
  // compared with EXPECT_EQ below.
  const auto stored = [](double characters) { return std::floor((characters * 7 + 5) / 7 * 256) / 256; };
  // Only the two amount columns carry a format of their own. A column format applies to cells the
  // file doesn't contain, so amounts typed below the example row get it too.
  const std::vector<std::tuple<int, double, std::string>> expected = {
      {1, 16, ""}, {2, 24, ""}, {3, 14, ""}, {4, 14, ""}, {5, 14, ""}, {6, 18, "#,##0.00"}, {7, 18, "#,##0.00"}, {8, 12, ""}};
  ASSERT_EQ(columns.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [column, width, code] = expected[i];
    EXPECT_EQ(columns[i].first, column);
    EXPECT_EQ(columns[i].last, column);
    EXPECT_EQ(columns[i].width, stored(width)) << column;
    EXPECT_EQ(columns[i].code, code) << column;
  }
  EXPECT_EQ(stored(16), 16.7109375);

  // Nothing else: no panes, comments, validation or further sheets.
  for (const char* absent : {"<pane", "<dataValidations", "<legacyDrawing", "<autoFilter", "<mergeCells"}) {
    // The names are searched without their closing bracket, so an element is found with or without
    // attributes.
    EXPECT_EQ(sheet_text.find(absent), std::string::npos) << absent;
  }
  auto parts = tolvar::xlsx::PartReader::open(bytes, {});
  EXPECT_FALSE(parts->has("xl/worksheets/sheet2.xml"));
  EXPECT_FALSE(parts->has("xl/comments1.xml"));
}

// Runs the template commands on a started program with queued dialog answers. The member order
// matters: dialogs holds the recorder, and ctx is built from program, dialogs and dir, so those
// must be constructed first and destroyed last.
class TemplateCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(start_up(ctx).ok()); }
  tolvar::shell::Reply call(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    return program.find_command(name)->handler(ctx, args);
  }
  // Directory iteration has no defined order, so the names are sorted to make two listings
  // comparable. Only names at the top level are listed, not contents.
  std::vector<std::string> data_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  // Kept apart from the data folder, so that an empty folder here proves no template was saved,
  // whatever the program keeps in its own.
  TempDir saves;
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::Program program = describe_leasedesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
};

TEST_F(TemplateCommands, TheGeneratedBytesImportTheExampleLease) {
  // Taken after SetUp has started the program, so files written at start-up don't count as a
  // change.
  const auto files_before = data_files();
  auto generated = call("generate_lease_import_template");
  ASSERT_TRUE(generated.ok()) << generated.error().dump();
  ASSERT_TRUE(generated.value().is_array());
  EXPECT_EQ(data_files(), files_before) << "nothing written";

  const std::string company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
  // The generated JSON array goes into the import request unchanged, which shows that the output
  // of one command is valid input for the other.
  auto imported = call("import_leases", {{"request", {{"activeCompanyId", company}, {"xlsxContent", generated.value()}}}});
  ASSERT_TRUE(imported.ok()) << imported.error().dump();
  EXPECT_EQ(imported.value()["importedCount"], 1);
  const OrderedJson& input = imported.value()["portfolio"]["leases"][0]["input"];
  EXPECT_EQ(input["contract"]["leaseNumber"], "LEASE-001");
  EXPECT_EQ(input["contract"]["provider"], "Example Lessor Ltd");
  EXPECT_EQ(input["contract"]["startDate"], "2024-01-01");
  EXPECT_EQ(input["contract"]["contractEndDate"], "2029-12-31");
  EXPECT_EQ(input["financial"]["borrowingRatePercent"], 8.5);
  EXPECT_EQ(input["migration"]["importDate"], "2026-06-30");
  EXPECT_EQ(input["migration"]["liabilityAtImport"], 450000.0);
  EXPECT_EQ(input["migration"]["rouAtImport"], 440000.0);
  EXPECT_EQ(imported.value()["portfolio"]["leases"][0]["resultReadiness"]["code"], "verifiedCurrent");
}

TEST_F(TemplateCommands, SavingAsksWhereAndWritesOrCancels) {
  // A null answer plays the user closing the dialog. Cancelling is a successful reply with a null
  // value, not an error.
  dialogs.enqueue(nullptr);
  auto cancelled = call("save_lease_import_template");
  ASSERT_TRUE(cancelled.ok()) << cancelled.error().dump();
  EXPECT_TRUE(cancelled.value().is_null());
  EXPECT_TRUE(fs::is_empty(saves.path()));
  EXPECT_EQ(recorder.list()[0], (OrderedJson{{"kind", "save_dialog"},
                                             {"title", "Save lease import template"},
                                             {"defaultPath", "Tolvar_Lease_Import_Template.xlsx"},
                                             {"answer", nullptr}}));

  // Appending an empty name leaves a trailing separator, so the path names a folder and has no
  // file name. The refusal must come before a folder is created, as the next check on saves shows.
  dialogs.enqueue((saves.path() / "folder" / "").string());
  auto folder = call("save_lease_import_template");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), OrderedJson("Invalid save path."));
  EXPECT_TRUE(fs::is_empty(saves.path()));

  const fs::path target = saves.path() / "new" / "folder" / "template.xlsx";
  // Round 0 saves into folders that don't exist yet; round 1 saves over an existing file. That
  // file is plain text, so opening the result as a workbook proves its content was replaced.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) write_file(target, "an older file that is longer than nothing at all");
    dialogs.enqueue(target.string());
    auto saved = call("save_lease_import_template");
    ASSERT_TRUE(saved.ok()) << saved.error().dump();
    EXPECT_EQ(saved.value(), target.string());
    const std::string written = read_file(target);
    // The span only views the bytes of written, which stays in scope until the checks on book are
    // done.
    auto book = tolvar::xlsx::Workbook::open(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    ASSERT_TRUE(book.ok()) << round << ": " << book.error();
    EXPECT_EQ(book->sheet_names(), std::vector<std::string>{"Lease Import"});
  }
}

}  // namespace
}  // namespace leasedesk
