// Returned sheet PDFs: the checks of a picked file (name, kind, size, signature), the
// bytes read for the page, and the managed copy filed under its SHA-256 for the active
// company only, never replaced and never left half made.
#include "commands/sheet_command_fixture.h"

#include "native/base64.h"
#include "native/sha256.h"

namespace fuelbook::testing {
namespace {

using tolvar::OrderedJson;

// 25 * 1024 * 1024 bytes, the 25 MiB named in the refusal; a file of exactly this size is still
// accepted.
constexpr std::size_t kLimit = 26214400;

// The size counts the nine header bytes, and a smaller size cuts the header. The fill gives files
// of equal size and signature different contents, and so different hashes.
std::string pdf_of(std::size_t size, char fill = 'x') {
  std::string bytes = "%PDF-1.7\n";
  bytes.resize(size, fill);
  return bytes.substr(0, size);
}

class PdfCommands : public SheetCommandFixture {
 protected:
  void SetUp() override {
    SheetCommandFixture::SetUp();
    // Both companies are registered but only ent-1 is active, which lets the tests tell an
    // inactive company from an unknown one.
    write_file(data / "workspace.json",
               R"({"activeEntityId":"ent-1","demoSession":null,"entities":[)"
               R"({"createdAt":"t","id":"ent-1","kind":"client","name":"Acme","updatedAt":"t"},)"
               R"({"createdAt":"t","id":"ent-2","kind":"client","name":"Beta","updatedAt":"t"}],)"
               R"("revision":3,"schemaVersion":2})");
  }
  // Picked files live outside the data folder, so whatever appears under evidence() was put there
  // by the command.
  fs::path source(const std::string& name, const std::string& bytes) {
    const fs::path path = dir.path() / "scans" / name;
    write_file(path, bytes);
    return path;
  }
  std::string read_error(const fs::path& path) {
    return error_of("read_returned_weekly_sheet_pdf", {{"sourcePath", path.string()}});
  }
  OrderedJson store_args(const std::string& id, const fs::path& path, const std::string& sha) {
    return {{"entityId", id}, {"sourcePath", path.string()}, {"expectedSha256", sha}};
  }
  fs::path evidence(const std::string& id = "ent-1") const { return data / "entities" / id / "evidence"; }
};

TEST_F(PdfCommands, ThePickedFileMustBeANonEmptyPdfWithinTheLimit) {
  // The five signature bytes alone are the smallest accepted file, and the extension is matched
  // without regard to case.
  EXPECT_EQ(ok("read_returned_weekly_sheet_pdf", {{"sourcePath", source("scan.PDF", "%PDF-").string()}}),
            tolvar::base64_encode("%PDF-"));
  struct Case {
    fs::path path;
    std::string error;
  };
  fs::create_directories(dir.path() / "sheet.pdf");
  // The link's target is a valid PDF, so the refusal below can only come from the link itself: the
  // path is inspected without following it.
  const fs::path real = source("real.pdf", pdf_of(100));
  fs::create_symlink(real, dir.path() / "link.pdf");
  // The first two files carry a good signature, which shows that the name is enough to refuse
  // them. "%PDF" is one byte short of the signature, and the last file is one byte over the limit.
  // The entries call source() while the table is built, so the files exist before the loop starts.
  const Case cases[] = {
      {source("scan.pdf.txt", "%PDF-"), "Choose a PDF file for the returned weekly-sheet import."},
      {source("scan", "%PDF-"), "Choose a PDF file for the returned weekly-sheet import."},
      {dir.path() / "sheet.pdf", "The selected PDF path is not a regular file."},
      {dir.path() / "link.pdf", "The selected PDF path is not a regular file."},
      {dir.path() / "missing.pdf", "Cannot inspect the selected PDF: No such file or directory"},
      {source("empty.pdf", ""), "The selected PDF is empty."},
      {source("short.pdf", "%PDF"), "The selected file does not have a valid PDF signature."},
      {source("text.pdf", "hello world"), "The selected file does not have a valid PDF signature."},
      {source("large.pdf", pdf_of(kLimit + 1)), "The selected PDF is larger than the 25 MiB import limit."},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error(c.path), c.error) << c.path;
}

TEST_F(PdfCommands, AFileOfExactlyTheLimitIsReadWhole) {
  const std::string bytes = pdf_of(kLimit, 'q');
  const OrderedJson reply = ok("read_returned_weekly_sheet_pdf", {{"sourcePath", source("full.pdf", bytes).string()}});
  // The reply is decoded and compared whole, since a read that stopped short would still be valid
  // Base64.
  const auto decoded = tolvar::base64_decode_strict(reply.get<std::string>());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, bytes);
}

TEST_F(PdfCommands, StoringTwiceKeepsOneManagedCopy) {
  const std::string bytes = pdf_of(200000, 'z');
  const std::string sha = tolvar::sha256_fingerprint(bytes);
  const fs::path path = source("Week 27 scan.pdf", bytes);
  // Upper case and blanks around the expected hash are accepted.
  const OrderedJson first = ok("store_returned_weekly_sheet_pdf", store_args(" ent-1 ", path, "  " + [&] {
    std::string upper = sha;
    // The cast matters: toupper is undefined for a negative char value.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  }() + " "));
  // The managed name uses the hash in lower case even though the request sent it in upper case.
  // Otherwise the same PDF could be filed under two names.
  const std::string managed = "returned-weekly-sheet-" + sha + ".pdf";
  EXPECT_EQ(first, (OrderedJson{{"originalFilename", "Week 27 scan.pdf"},
                                {"managedPath", (evidence() / managed).string()},
                                {"sha256", sha},
                                {"sizeBytes", bytes.size()},
                                {"alreadyExisted", false}}));
  // The second request spells the id and hash plainly and must still reach the first copy: same
  // path, alreadyExisted true, and one file in the folder.
  const OrderedJson second = ok("store_returned_weekly_sheet_pdf", store_args("ent-1", path, sha));
  EXPECT_EQ(second["managedPath"], first["managedPath"]);
  EXPECT_EQ(second["alreadyExisted"], true);
  EXPECT_EQ(entries_below(evidence()), std::set<std::string>{managed});
  EXPECT_EQ(read_file(evidence() / managed), bytes);
}

TEST_F(PdfCommands, AnAlteredManagedCopyIsReportedAndLeftAsItIs) {
  const std::string bytes = pdf_of(5000);
  const std::string sha = tolvar::sha256_fingerprint(bytes);
  const fs::path path = source("s.pdf", bytes);
  ok("store_returned_weekly_sheet_pdf", store_args("ent-1", path, sha));
  const fs::path managed = evidence() / ("returned-weekly-sheet-" + sha + ".pdf");
  // The altered copy keeps the length and the signature, so comparing sizes would miss it; only
  // its contents no longer match the hash in its name.
  write_file(managed, pdf_of(5000, 'Y'));
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", path, sha)),
            "Existing managed PDF evidence failed its integrity check; nothing was overwritten.");
  // The command neither repairs nor removes the altered copy, although it has a good source at
  // hand. The user's evidence stays for inspection, and no second file appears beside it.
  EXPECT_EQ(read_file(managed), pdf_of(5000, 'Y'));
  EXPECT_EQ(entries_below(evidence()).size(), 1u);
}

TEST_F(PdfCommands, OnlyTheActiveCompanyOfTheWorkspaceMayFileEvidence) {
  const std::string bytes = pdf_of(300);
  const fs::path path = source("s.pdf", bytes);
  const std::string sha = tolvar::sha256_fingerprint(bytes);
  // The file and hash are good in each of these calls, so the company id alone decides. A
  // registered but inactive company, an unknown one and a malformed id each get their own
  // sentence.
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-2", path, sha)),
            "Cannot store returned PDF evidence: that company is not the active company.");
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-9", path, sha)),
            "Cannot store returned PDF evidence: that company is not in the current workspace.");
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("bad id", path, sha)), "Invalid company id.");
  // None of the refusals may leave a company folder behind.
  EXPECT_FALSE(fs::exists(data / "entities"));
  fs::remove(data / "workspace.json");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // error begins with this text. The path and system message that follow are not compared.
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", path, sha)).rfind(
                "Cannot verify the active company before storing evidence: Failed to read Fuelbook state '", 0),
            0u);
  EXPECT_FALSE(fs::exists(data / "entities"));
}

TEST_F(PdfCommands, ABadExpectedHashIsRefusedBeforeAnyCopy) {
  const fs::path path = source("s.pdf", pdf_of(300));
  const std::string sha = tolvar::sha256_fingerprint(pdf_of(300));
  // One character short, one too many, and 64 characters of which 63 are not hexadecimal: the
  // first two test the length, the last the alphabet.
  for (const std::string& wrong : {sha.substr(1), sha + "0", std::string(63, 'g') + "a"}) {
    EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", path, wrong)),
              "Expected PDF SHA-256 must contain exactly 64 hexadecimal characters.");
  }
  EXPECT_TRUE(entries_below(evidence()).empty());
}

TEST_F(PdfCommands, AFileThatChangedAfterReviewLeavesNoTemporaryCopy) {
  const fs::path path = source("s.pdf", pdf_of(70000));
  // This hash is well formed and belongs to a PDF of the same size with another filling, so the
  // mismatch shows only once the contents have been hashed.
  const std::string reviewed = tolvar::sha256_fingerprint(pdf_of(70000, 'r'));
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", path, reviewed)),
            "The selected PDF changed after review. Select it again before importing.");
  EXPECT_TRUE(entries_below(evidence()).empty());
  const fs::path big = source("big.pdf", pdf_of(kLimit + 1));
  // The hash matches neither this file nor the next, yet the size and signature sentences are the
  // ones reported. Those checks take precedence over the claim that the file changed.
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", big, reviewed)),
            "The selected PDF is larger than the 25 MiB import limit.");
  const fs::path text = source("t.pdf", std::string(10, 'x'));
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf", store_args("ent-1", text, reviewed)),
            "The selected file does not have a valid PDF signature.");
  EXPECT_TRUE(entries_below(evidence()).empty());
}

// Storing has the same inclusive limit as reading: a file of 26214400 bytes must be copied in
// full, not refused or cut.
TEST_F(PdfCommands, AFileOfExactlyTheLimitIsStored) {
  const std::string bytes = pdf_of(kLimit, 'L');
  const std::string sha = tolvar::sha256_fingerprint(bytes);
  const OrderedJson reply = ok("store_returned_weekly_sheet_pdf", store_args("ent-1", source("l.pdf", bytes), sha));
  EXPECT_EQ(reply["sizeBytes"], kLimit);
  EXPECT_EQ(fs::file_size(evidence() / ("returned-weekly-sheet-" + sha + ".pdf")), kLimit);
}

TEST_F(PdfCommands, AnEvidenceFolderThatIsALinkIsRefused) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  // The company folder is a real directory, so the link one level below is the only thing left to
  // refuse.
  fs::create_directories(data / "entities" / "ent-1");
  fs::create_directory_symlink(elsewhere, evidence());
  const std::string bytes = pdf_of(300);
  EXPECT_EQ(error_of("store_returned_weekly_sheet_pdf",
                     store_args("ent-1", source("s.pdf", bytes), tolvar::sha256_fingerprint(bytes))),
            "The managed evidence folder is not a regular directory; no PDF was copied.");
  // Nothing may be written through the link, not even a temporary file.
  EXPECT_TRUE(entries_below(elsewhere).empty());
}

}  // namespace
}  // namespace fuelbook::testing
