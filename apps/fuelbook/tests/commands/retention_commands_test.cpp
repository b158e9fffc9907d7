// The retained-file list and read through the real command table over a temporary
// data folder: what is listed (nesting, limits, MIME types), what a read refuses
// before it opens anything, and the workspace checks both make first.
#include "commands/sheet_command_fixture.h"
#include "commands/workspace_samples.h"

#include "native/base64.h"
#include "native/sha256.h"

#include <fcntl.h>
#include <unistd.h>

namespace fuelbook::testing {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;

constexpr const char* kOverLimit = "Company files exceed the 60 MiB Excel-retention limit. The company was not removed.";
constexpr const char* kInvalidPath = "The retained company-file path is invalid.";

class RetentionCommands : public SheetCommandFixture {
 protected:
  void SetUp() override {
    SheetCommandFixture::SetUp();
    write_file(data / "workspace.json", stored(workspace_json(3)));
    fs::create_directories(company());
    write_file(company() / "document.json", "{}");
  }
  fs::path company() const { return data / "entities" / "ent-1"; }
  void put(const std::string& relative, const std::string& bytes) {
    fs::create_directories((company() / relative).parent_path());
    write_file(company() / relative, bytes);
  }
  // A file of `size` bytes that takes no disk space.
  void sparse(const std::string& relative, off_t size) {
    const int fd = ::open((company() / relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
  OrderedJson list() { return ok("list_diesel_retention_files", {{"entityId", "ent-1"}}); }
  std::string list_error() { return error_of("list_diesel_retention_files", {{"entityId", "ent-1"}}); }
  std::vector<std::string> listed_paths() {
    std::vector<std::string> paths;
    for (const auto& file : list()) paths.push_back(file["relativePath"].get<std::string>());
    return paths;
  }
  OrderedJson read_args(const std::string& relative) { return {{"entityId", "ent-1"}, {"relativePath", relative}}; }
};

TEST_F(RetentionCommands, OnlyTheTopDocumentIsLeftOutAndTheListIsSortedByBytes) {
  EXPECT_EQ(list(), OrderedJson::array());
  put("sub/document.json", "{\"a\":1}");
  put("evidence/b.pdf", "%PDF-b");
  put("Z.txt", "z");
  EXPECT_EQ(listed_paths(), (std::vector<std::string>{"Z.txt", "evidence/b.pdf", "sub/document.json"}));
  const OrderedJson first = list()[2];
  EXPECT_EQ(first.dump(), OrderedJson({{"relativePath", "sub/document.json"},
                                       {"mimeType", "application/json"},
                                       {"sha256", tolvar::sha256_fingerprint("{\"a\":1}")},
                                       {"sizeBytes", 7}})
                              .dump());
}

TEST_F(RetentionCommands, MimeTypesComeFromTheLastExtensionInAnyCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Evidence/A.PDF", "application/pdf"},        {"notes.txt", "application/octet-stream"},
      {"document.json.bak", "application/json"},    {"document.json.corrupt", "application/json"},
      {"print/week.HTML", "text/html"},             {"README", "application/octet-stream"},
      {"archive.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, mime] : cases) put(path, "x");
  std::map<std::string, std::string> listed;
  for (const auto& file : list()) listed[file["relativePath"].get<std::string>()] = file["mimeType"].get<std::string>();
  for (const auto& [path, mime] : cases) EXPECT_EQ(listed[path], mime) << path;
}

TEST_F(RetentionCommands, NineComponentsPassAndANinthFolderFailsTheWholeList) {
  put("1/2/3/4/5/6/7/8/deep.txt", "deep");
  EXPECT_EQ(listed_paths(), (std::vector<std::string>{"1/2/3/4/5/6/7/8/deep.txt"}));
  fs::create_directories(company() / "1/2/3/4/5/6/7/8/9");
  EXPECT_EQ(list_error(), "The company folder is nested too deeply for a safe Excel backup.");
}

TEST_F(RetentionCommands, TheSixtyMebibyteLimitHoldsForOneFileAndForAllTogether) {
  sparse("a.bin", 31 << 20);
  EXPECT_EQ(list()[0]["sizeBytes"], 31u << 20);
  sparse("b.bin", 31 << 20);
  EXPECT_EQ(list_error(), kOverLimit);
  fs::remove(company() / "b.bin");
  sparse("a.bin", (60 << 20) + 1);
  EXPECT_EQ(list_error(), kOverLimit);
}

TEST_F(RetentionCommands, LinksInTheCompanyFolderStopTheList) {
  put("real/file.txt", "x");
  fs::create_directory_symlink(company() / "real", company() / "linked");
  EXPECT_EQ(list_error(), "A company archive entry is a symbolic link; the company was not removed.");
  fs::remove(company() / "linked");
  fs::create_symlink(company() / "real/file.txt", company() / "file-link");
  EXPECT_EQ(list_error(), "A company archive entry is a symbolic link; the company was not removed.");
}

TEST_F(RetentionCommands, AReadAnswersTheBytesAsBase64) {
  std::string bytes("%PDF-\x00\xff\x10", 8);
  put("evidence/sheet.pdf", bytes);
  put("sub/document.json", "{}");
  EXPECT_EQ(ok("read_diesel_retention_file", read_args("evidence/sheet.pdf")), tolvar::base64_encode(bytes));
  EXPECT_EQ(ok("read_diesel_retention_file", read_args("sub/document.json")), tolvar::base64_encode("{}"));
}

TEST_F(RetentionCommands, UnsafePathsAreRefusedBeforeAnythingIsOpened) {
  // None of these names exists: a read that looked would say it cannot inspect.
  for (const std::string path : {"a/../b", "a\\b", "/etc/passwd", "", "a/", "./a", "a//b", "document.json",
                                 "1/2/3/4/5/6/7/8/9/10"}) {
    EXPECT_EQ(error_of("read_diesel_retention_file", read_args(path)), kInvalidPath) << path;
  }
}

TEST_F(RetentionCommands, AReadThroughALinkOrOntoAFolderIsRefused) {
  put("real/file.txt", "x");
  fs::create_directory_symlink(company() / "real", company() / "linked");
  EXPECT_EQ(error_of("read_diesel_retention_file", read_args("linked/file.txt")),
            "The retained company-file path contains a symbolic link.");
  fs::create_symlink(company() / "real/file.txt", company() / "file-link");
  EXPECT_EQ(error_of("read_diesel_retention_file", read_args("file-link")),
            "The retained company-file path contains a symbolic link.");
  EXPECT_EQ(error_of("read_diesel_retention_file", read_args("real")),
            "The retained company-file path does not resolve to a regular file.");
  EXPECT_EQ(error_of("read_diesel_retention_file", read_args("real/file.txt/x")),
            "The retained company-file path does not resolve to a regular file.");
  EXPECT_TRUE(error_of("read_diesel_retention_file", read_args("missing.pdf"))
                  .starts_with("Cannot inspect the retained company file: "));
}

TEST_F(RetentionCommands, BothCommandsNeedAClientCompanyWhileClientDataIsOpen) {
  Json ws = workspace_json(3);
  ws["entities"].push_back(Json{{"id", "demo-1"}, {"name", "Sample farm"}, {"kind", "sample_demo"},
                                {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}});
  write_file(data / "workspace.json", stored(ws));
  EXPECT_EQ(error_of("list_diesel_retention_files", {{"entityId", "demo-1"}}),
            "That client company is not in the durable workspace.");
  EXPECT_EQ(error_of("list_diesel_retention_files", {{"entityId", "ent-9"}}),
            "That client company is not in the durable workspace.");
  ws["activeEntityId"] = "demo-1";
  ws["demoSession"] = {{"demoEntityId", "demo-1"}, {"returnEntityId", "ent-1"}};
  write_file(data / "workspace.json", stored(ws));
  for (const char* id : {"ent-1", "demo-1", "ent-9"}) {
    EXPECT_EQ(error_of("list_diesel_retention_files", {{"entityId", id}}),
              "Return fully to client data before creating a company-removal backup.")
        << id;
  }
  EXPECT_EQ(error_of("read_diesel_retention_file", read_args("x.txt")),
            "Return fully to client data before creating a company-removal backup.");
  EXPECT_EQ(error_of("list_diesel_retention_files", {{"entityId", "bad id!"}}), "Invalid company id.");
}

}  // namespace
}  // namespace fuelbook::testing
