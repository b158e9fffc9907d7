// The export commands: the workbook's byte checks, the names proposed in the save
// dialog, a cancel that writes nothing, and the bytes written as sent.
#include "commands/sheet_command_fixture.h"

#include "commands/export_commands.h"
#include "native/base64.h"

namespace fuelbook::testing {
namespace {

using tolvar::OrderedJson;

std::string workbook_of(std::size_t size) {
  std::string bytes("PK\x03\x04", 4);
  bytes.resize(size, 'w');
  return bytes;
}

TEST(WorkbookBytes, AreCheckedForDataSizeAndTheZipSignature) {
  EXPECT_EQ(check_workbook_bytes("").error(), "Workbook export produced no data.");
  EXPECT_TRUE(check_workbook_bytes(workbook_of(104857600)).ok());
  EXPECT_EQ(check_workbook_bytes(workbook_of(104857601)).error(),
            "Workbook export exceeds the 100 MB local safety limit.");
  EXPECT_EQ(check_workbook_bytes(std::string("PK\x05\x06rest", 8)).error(),
            "Workbook export is not a valid XLSX package.");
  EXPECT_EQ(check_workbook_bytes("PK").error(), "Workbook export is not a valid XLSX package.");
}

class ExportCommands : public SheetCommandFixture {};

TEST_F(ExportCommands, TheWorkbookIsWrittenAsSentUnderTheCleanedName) {
  const fs::path chosen = dir.path() / "out" / "new" / "evidence.xlsx";
  dialogs.enqueue(chosen.string());
  const std::string bytes = workbook_of(3000);
  EXPECT_EQ(ok("export_diesel_evidence_workbook",
               {{"bytesBase64", tolvar::base64_encode(bytes)}, {"suggestedName", "Report: Q1/2025?.xlsx"}}),
            chosen.string());
  EXPECT_EQ(read_file(chosen), bytes);
  const OrderedJson dialog = recorder.list()[0];
  EXPECT_EQ(dialog["title"], "Export accountant evidence workbook");
  EXPECT_EQ(dialog["defaultPath"], "Report Q1 2025.xlsx");
}

TEST_F(ExportCommands, RefusalsComeBeforeTheDialogAndACancelWritesNothing) {
  EXPECT_EQ(error_of("export_diesel_evidence_workbook", {{"bytesBase64", "UEsFBg=="}, {"suggestedName", "x"}}),
            "Workbook export is not a valid XLSX package.");
  EXPECT_EQ(error_of("export_diesel_evidence_workbook", {{"bytesBase64", "not base64"}, {"suggestedName", "x"}}),
            "Export data is not valid Base64.");
  EXPECT_EQ(error_of("export_diesel_json_backup", {{"bytesBase64", ""}, {"suggestedName", "x"}}),
            "Export produced no data.");
  EXPECT_TRUE(recorder.list().empty());  // no dialog was shown
  dialogs.enqueue(nullptr);
  EXPECT_EQ(ok("export_diesel_evidence_workbook",
               {{"bytesBase64", tolvar::base64_encode(workbook_of(10))}, {"suggestedName", ".xlsx"}}),
            nullptr);
  EXPECT_EQ(recorder.list()[0]["defaultPath"], "Tolvar_Diesel_Evidence.xlsx");
}

TEST_F(ExportCommands, AJsonBackupIsWrittenWhereTheUserChose) {
  const fs::path chosen = dir.path() / "backup.json";
  dialogs.enqueue(chosen.string());
  EXPECT_EQ(ok("export_diesel_json_backup",
               {{"bytesBase64", tolvar::base64_encode("{\"a\":1}")}, {"suggestedName", "Acme backup.JSON"}}),
            chosen.string());
  EXPECT_EQ(read_file(chosen), "{\"a\":1}");
  EXPECT_EQ(recorder.list()[0]["defaultPath"], "Acme backup.json");
  EXPECT_EQ(recorder.list()[0]["title"], "Export Fuelbook JSON backup");
}

TEST(ExportCommandTable, TheTwoExportsTakeA100MiBFileAsBase64) {
  const tolvar::shell::Program program = describe_fuelbook();
  // 100 MiB as Base64 is 139,810,136 characters, with the rest of the arguments around it.
  for (const char* name : {"export_diesel_evidence_workbook", "export_diesel_json_backup"}) {
    EXPECT_GE(program.argument_limit(name), 139810136u + 1024u) << name;
  }
  EXPECT_EQ(program.argument_limit("save_diesel_document"), tolvar::shell::kMaxArgumentBytes);
}

}  // namespace
}  // namespace fuelbook::testing
