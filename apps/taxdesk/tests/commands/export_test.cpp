// export_tax_workbook through the real bridge: the empty export, data that is not
// strict Base64, the cancel, the proposed name, the title and filter of the dialog and
// the written bytes.
#include "../support.h"

using namespace taxdesk::testing;

namespace {

// Runs export_tax_workbook with page-style arguments and checks its reply or error text, the save
// dialog it asked for and the files left on disk. Each test queues the dialog's answer before the
// call that uses it, with null standing for a cancel, then looks at what was shown or written.
class ExportTest : public ProgramFixture {};

TEST_F(ExportTest, EmptyOrUnreadableBytesFailWithoutADialog) {
  dialogs.enqueue((dir.path() / "never.xlsx").string());
  EXPECT_EQ(error_of("export_tax_workbook", {{"bytesBase64", ""}, {"suggestedName", "x"}}), "Export produced no data.");
  // Each text breaks strict Base64 in its own way: a length that is no multiple of four, a
  // trailing line break, nonzero bits before the padding (t is 45, ending in binary 01), the URL
  // alphabet's minus, and a third padding sign.
  for (const char* text : {"UEs", "UEsD\n", "UEt=", "UE-D", "UEsDBA==="}) {
    EXPECT_EQ(error_of("export_tax_workbook", {{"bytesBase64", text}, {"suggestedName", "x"}}),
              "Export data is not valid Base64.")
        << text;
  }
  EXPECT_EQ(error_of("export_tax_workbook", {{"bytesBase64", OrderedJson::array({80, 75})}, {"suggestedName", "x"}}),
            "Invalid argument 'bytesBase64' for command export_tax_workbook: expected a string.");
  EXPECT_TRUE(dialogs_shown().empty());
}

TEST_F(ExportTest, CancelRepliesNullAndWritesNothing) {
  dialogs.enqueue(nullptr);
  EXPECT_EQ(ok("export_tax_workbook", {{"bytesBase64", "AQI="}, {"suggestedName", "Acme.xlsx"}}), OrderedJson(nullptr));
  ASSERT_EQ(dialogs_shown().size(), 1u);
  EXPECT_EQ(dialogs_shown()[0]["title"], "Export tax computation to Excel");
  EXPECT_TRUE(folder_files(dir.path()).empty());
}

TEST_F(ExportTest, WritesTheBytesWhereChosenCreatingFolders) {
  const fs::path target = dir.path() / "missing" / "folder" / "Tax.xlsx";
  dialogs.enqueue(target.string());
  EXPECT_EQ(ok("export_tax_workbook", {{"bytesBase64", "UEsA/w=="}, {"suggestedName", "Tax"}}), OrderedJson(target.string()));
  // UEsA gives 50 4B 00 and /w== gives FF; the explicit length keeps the text from ending at the
  // zero byte.
  EXPECT_EQ(read_file(target), std::string("PK\x00\xFF", 4));
  dialogs.enqueue("relative.xlsx");
  EXPECT_EQ(error_of("export_tax_workbook", {{"bytesBase64", "AQ=="}, {"suggestedName", "x"}}), "Invalid save path.");
}

TEST_F(ExportTest, ProposesTheCleanedName) {
  // Separators and control characters become single spaces, and an empty stem takes the default
  // name. Only .xlsx and .XLSX count as an extension here, so Book.Xlsx gains a second one. The
  // 150-character limit applies before the extension is added.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Acme/Farms: 2026_TaxWorkbook_2026.xlsx", "Acme Farms 2026_TaxWorkbook_2026.xlsx"},
      {"   ", "Tax Computation.xlsx"},
      {".xlsx", "Tax Computation.xlsx"},
      {"Book.Xlsx", "Book.Xlsx.xlsx"},
      {"Book.XLSX", "Book.xlsx"},
      {std::string(200, 'z'), std::string(150, 'z') + ".xlsx"},
      {"a\x7F" "b\xC2\x85" "c", "a b c.xlsx"},
  };
  for (const auto& [suggested, proposed] : cases) {
    dialogs.enqueue(nullptr);
    ASSERT_EQ(ok("export_tax_workbook", {{"bytesBase64", "AQ=="}, {"suggestedName", suggested}}), OrderedJson(nullptr));
    EXPECT_EQ(dialogs_shown().back()["defaultPath"], proposed) << suggested;
  }
}

}  // namespace
