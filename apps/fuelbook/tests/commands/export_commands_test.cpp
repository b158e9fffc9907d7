// The export commands: the workbook's byte checks, the names proposed in the save
// dialog, a cancel that writes nothing, the bytes written as sent, and a write that
// fails half-way leaving the user's earlier file byte for byte.
#include "commands/sheet_command_fixture.h"

#include "commands/export_commands.h"
#include "native/base64.h"
#include "native/testing/xorshift.h"

#include <csignal>
#include <sys/resource.h>

namespace fuelbook::testing {
namespace {

using tolvar::OrderedJson;

// The size is the whole length, signature included: resize pads with 'w' but also cuts, so a size
// under 4 leaves only part of the signature.
std::string workbook_of(std::size_t size) {
  std::string bytes("PK\x03\x04", 4);
  bytes.resize(size, 'w');
  return bytes;
}

// The limit is inclusive: 100 * 1024 * 1024 = 104857600 bytes pass and one more byte is refused.
// The two signature failures differ in kind: the first has the right length but other bytes after
// "PK", while the bare "PK" ends before the signature is complete and still gets the package
// sentence, not the one for no data.
TEST(WorkbookBytes, AreCheckedForDataSizeAndTheZipSignature) {
  EXPECT_EQ(check_workbook_bytes("").error(), "Workbook export produced no data.");
  EXPECT_TRUE(check_workbook_bytes(workbook_of(104857600)).ok());
  EXPECT_EQ(check_workbook_bytes(workbook_of(104857601)).error(),
            "Workbook export exceeds the 100 MB local safety limit.");
  EXPECT_EQ(check_workbook_bytes(std::string("PK\x05\x06rest", 8)).error(),
            "Workbook export is not a valid XLSX package.");
  EXPECT_EQ(check_workbook_bytes("PK").error(), "Workbook export is not a valid XLSX package.");
}

class ExportCommands : public SheetCommandFixture {
 protected:
  // The content travels as Base64 because a JSON string cannot carry arbitrary bytes.
  OrderedJson export_args(std::string_view bytes, const std::string& name) {
    return {{"bytesBase64", tolvar::base64_encode(bytes)}, {"suggestedName", name}};
  }
};

TEST_F(ExportCommands, TheSaveDialogOffersTheCleanedName) {
  struct Case {
    const char* command;
    const char* suggested;
    const char* offered;
  };
  // Forbidden characters become blanks, runs of blanks fold into one, and blanks left at the end
  // of the stem go: "Report: Q1/2025?" gives "Report Q1 2025". A stem with nothing left takes the
  // command's own default name. Only the all-lower and all-upper extensions are recognised and
  // normalised; a mixed one such as ".Xlsx" counts as part of the stem and gets a second
  // extension.
  const Case cases[] = {
      {"export_diesel_evidence_workbook", "Report: Q1/2025?.xlsx", "Report Q1 2025.xlsx"},
      {"export_diesel_evidence_workbook", ".xlsx", "Tolvar_Diesel_Evidence.xlsx"},
      {"export_diesel_evidence_workbook", "*?<>|", "Tolvar_Diesel_Evidence.xlsx"},
      {"export_diesel_evidence_workbook", "Claim.XLSX", "Claim.xlsx"},
      {"export_diesel_evidence_workbook", "Claim.Xlsx", "Claim.Xlsx.xlsx"},
      {"export_diesel_json_backup", "Acme backup.JSON", "Acme backup.json"},
      {"export_diesel_json_backup", ".json", "fuelbook-backup.json"},
      {"export_diesel_json_backup", "Acme.Json", "Acme.Json.json"},
  };
  for (const Case& c : cases) {
    // The recorder keeps the dialogs of earlier cases, so the count is compared with the one
    // before the call. Without that check, back() could be reading the previous case's dialog.
    const std::size_t shown = recorder.list().size();
    // A queued null is the user's cancel: the command answers null, yet the proposed name has
    // already been recorded.
    dialogs.enqueue(nullptr);
    EXPECT_EQ(ok(c.command, export_args(workbook_of(10), c.suggested)), nullptr) << c.suggested;
    ASSERT_EQ(recorder.list().size(), shown + 1) << c.suggested;
    EXPECT_EQ(recorder.list().back()["defaultPath"], c.offered) << c.suggested;
  }
  // The stem is cut to 200 bytes at a character boundary: 'é' is two bytes.
  dialogs.enqueue(nullptr);
  // The single 'a' puts the two-byte characters on odd offsets. One of them takes bytes 199 and
  // 200, so a cut at 200 would split it; the stem must stop at 199 bytes, which is 'a' plus 99
  // whole characters.
  std::string long_stem = "a";
  for (int i = 0; i < 150; ++i) long_stem += "\xC3\xA9";
  ok("export_diesel_evidence_workbook", export_args(workbook_of(10), long_stem));
  const std::string offered = recorder.list().back()["defaultPath"].get<std::string>();
  EXPECT_EQ(offered, long_stem.substr(0, 199) + ".xlsx");
}

TEST_F(ExportCommands, RefusalsComeBeforeTheDialogAndACancelWritesNothing) {
  struct Refusal {
    const char* command;
    std::string base64;
    const char* sentence;
  };
  // The second entry differs from the real signature only in its fourth byte, so a check of the
  // first three would let it through. Undecodable text and an empty string get separate sentences,
  // and the empty one is worded differently for each command.
  const Refusal refusals[] = {
      {"export_diesel_evidence_workbook", tolvar::base64_encode(std::string("PK\x05\x06", 4)),
       "Workbook export is not a valid XLSX package."},
      {"export_diesel_evidence_workbook", tolvar::base64_encode(std::string("PK\x03\x05zz", 6)),
       "Workbook export is not a valid XLSX package."},
      {"export_diesel_evidence_workbook", "", "Workbook export produced no data."},
      {"export_diesel_evidence_workbook", "not base64", "Export data is not valid Base64."},
      {"export_diesel_evidence_workbook", tolvar::base64_encode(workbook_of(104857601)),
       "Workbook export exceeds the 100 MB local safety limit."},
      {"export_diesel_json_backup", "", "Export produced no data."},
      {"export_diesel_json_backup", "not base64", "Export data is not valid Base64."},
  };
  // No dialog answer is queued here, as each refusal has to come from the bytes alone.
  for (const Refusal& r : refusals) {
    EXPECT_EQ(error_of(r.command, {{"bytesBase64", r.base64}, {"suggestedName", "x"}}), r.sentence) << r.command;
  }
  EXPECT_TRUE(recorder.list().empty());  // no dialog was shown

  // Exactly 100 MiB reaches the dialog; the cancel answers null and writes nothing.
  const auto before = entries_below(dir.path());
  dialogs.enqueue(nullptr);
  EXPECT_EQ(ok("export_diesel_evidence_workbook", export_args(workbook_of(104857600), "Big")), nullptr);
  EXPECT_EQ(recorder.list().size(), 1u);
  dialogs.enqueue(nullptr);
  // Two bytes are enough for the JSON backup, which has no signature check like the workbook's.
  EXPECT_EQ(ok("export_diesel_json_backup", export_args("{}", "b")), nullptr);
  EXPECT_EQ(entries_below(dir.path()), before);
}

// Ordinary exports, into new folders and over earlier files: the file holds exactly
// the bytes sent and nothing else is left beside it.
TEST_F(ExportCommands, OrdinaryExportsWriteExactlyTheBytesSent) {
  // The constant seed makes each run send the same sizes and bytes, so a failing round can be
  // repeated.
  tolvar::testing::XorShift random(0x9E3779B97F4A7C15ULL);
  for (const char* command : {"export_diesel_evidence_workbook", "export_diesel_json_backup"}) {
    const fs::path folder = dir.path() / command / "new" / "folder";
    for (int round = 0; round < 25; ++round) {
      std::string bytes = workbook_of(1 + random.next() % 9000);
      // Filling starts after the four signature bytes, which the workbook command checks. The rest
      // takes any byte value, zero and invalid UTF-8 included, so a text conversion on the way to
      // the file would show. The JSON command gets the same bytes and must write them without
      // parsing.
      for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random.next());
      // Round 0 creates the folders and first.bin, round 1 creates again.bin, and from round 2 on
      // each write goes over an earlier file, usually of another length. Old bytes left at the end
      // would fail the comparison.
      const fs::path chosen = folder / (round % 3 == 0 ? "first.bin" : "again.bin");
      dialogs.enqueue(chosen.string());
      ASSERT_EQ(ok(command, export_args(bytes, "x")), chosen.string()) << command << " " << round;
      EXPECT_EQ(read_file(chosen), bytes) << command << " " << round;
    }
    EXPECT_EQ(entries_below(folder), (std::set<std::string>{"again.bin", "first.bin"})) << command;
  }
}

// Holds the process's largest file size at `bytes` (a write beyond it fails with
// EFBIG instead of a signal) until dropped.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The signal has to be ignored before the limit drops, because the default action of SIGXFSZ
    // ends the process.
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit changes. The hard limit stays as it was, so the destructor may raise the
    // soft one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    // The handler comes back last, once the old limit is in force again.
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  void (*old_signal_)(int) = SIG_DFL;
};

TEST_F(ExportCommands, AWriteFailingHalfWayLeavesTheEarlierFileIntact) {
  struct Case {
    const char* command;
    const char* sentence;
  };
  const Case cases[] = {
      {"export_diesel_evidence_workbook", "Cannot write workbook file: File too large"},
      {"export_diesel_json_backup", "Cannot write file: File too large"},
  };
  for (const Case& c : cases) {
    const fs::path folder = dir.path() / c.command;
    const fs::path chosen = folder / "claim.out";
    // The earlier file, 20 KiB, fits under the 64 KiB limit, while the new 300 KiB one crosses it
    // after part has been written.
    std::string earlier = workbook_of(20 * 1024);
    // A varying pattern, unlike the 'w' filling of the new workbook, makes a partial overwrite
    // visible as well as a truncation.
    for (std::size_t i = 4; i < earlier.size(); ++i) earlier[i] = static_cast<char>(i * 31);
    fs::create_directories(folder);
    write_file(chosen, earlier);
    const std::string args_text = export_args(workbook_of(300 * 1024), "claim").dump();
    dialogs.enqueue(chosen.string());
    std::string error;
    {
      // The limit holds for the whole process, so this block covers just the command; the checks
      // below run after it is lifted.
      const FileSizeLimit limit(64 * 1024);
      error = error_of(c.command, OrderedJson::parse(args_text));
    }
    EXPECT_EQ(error, c.sentence);
    EXPECT_EQ(read_file(chosen), earlier) << c.command;
    // The half-written temporary file must be gone too, not only the earlier file kept.
    EXPECT_EQ(entries_below(folder), std::set<std::string>{"claim.out"}) << c.command;
  }
}

TEST_F(ExportCommands, AFolderThatCannotBeMadeIsNamedInTheWorkbookSentence) {
  write_file(dir.path() / "blocker", "a file where a folder should be");
  // The parent path runs through a regular file, so creating "sub" fails with ENOTDIR. The dialog
  // answer is queued because the folder is made only after the user has chosen.
  dialogs.enqueue((dir.path() / "blocker" / "sub" / "claim.xlsx").string());
  EXPECT_EQ(error_of("export_diesel_evidence_workbook", export_args(workbook_of(100), "claim")),
            "Cannot create workbook folder: Not a directory");
}

TEST(ExportCommandTable, TheTwoExportsTakeA100MiBFileAsBase64) {
  const tolvar::shell::Program program = describe_fuelbook();
  // 100 MiB as Base64 is 139,810,136 characters, with the rest of the arguments around it.
  for (const char* name : {"export_diesel_evidence_workbook", "export_diesel_json_backup"}) {
    // Base64 turns each started group of 3 bytes into 4 characters: 104857600 / 3 rounds up to
    // 34,952,534 groups, times 4 is 139,810,136. The extra 1024 leaves room for the JSON around
    // it.
    EXPECT_GE(program.argument_limit(name), 139810136u + 1024u) << name;
  }
  // The raised limit belongs to the exports alone; a document save keeps the general one.
  EXPECT_EQ(program.argument_limit("save_diesel_document"), tolvar::shell::kMaxArgumentBytes);
}

}  // namespace
}  // namespace fuelbook::testing
