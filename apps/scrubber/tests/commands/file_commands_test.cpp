// The commands as the page calls them: through the real bridge and command table,
// on real folders.
#include "commands_fixture.h"

#include "native/base64.h"
#include "native/testing/files.h"

namespace scrubber {
namespace {
namespace fs = std::filesystem;
using tolvar::OrderedJson;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

// Asking whether a path exists answers false, not an error, even for a path below a regular file.
// Creating folders makes the missing parents and succeeds again on a folder that is already there.
TEST_F(CommandsTest, VersionExistenceAndFolders) {
  EXPECT_EQ(call("app_version", OrderedJson::object()).value(), "0.2.1");
  write_file(root() / "file.txt", "x");
  EXPECT_EQ(call("path_exists", {{"path", root().string()}}).value(), true);
  EXPECT_EQ(call("path_exists", {{"path", (root() / "file.txt").string()}}).value(), true);
  EXPECT_EQ(call("path_exists", {{"path", (root() / "missing").string()}}).value(), false);
  EXPECT_EQ(call("path_exists", {{"path", (root() / "file.txt" / "below").string()}}).value(), false);

  const fs::path deep = root() / "a" / "b" / "c";
  EXPECT_TRUE(call("create_dir_all", {{"path", deep.string()}}).ok());
  EXPECT_TRUE(fs::is_directory(deep));
  // The file shows that the second create_dir_all leaves the contents of an existing folder alone.
  write_file(deep / "kept.txt", "kept");
  EXPECT_TRUE(call("create_dir_all", {{"path", deep.string()}}).ok());
  EXPECT_EQ(read_file(deep / "kept.txt"), "kept");
  // A regular file in the middle of the path cannot become a folder, and the system's reason
  // reaches the page behind the command's own prefix.
  EXPECT_EQ(error_of("create_dir_all", {{"path", (root() / "file.txt" / "x").string()}}),
            "Could not create folder: Not a directory");
}

// A link to a folder is listed with is_dir false, so a page that descends only into folders does
// not follow it.
TEST_F(CommandsTest, ListsEntriesWithLinksNeverFolders) {
  fs::create_directories(root() / "list" / "folder");
  write_file(root() / "list" / "file.txt", "x");
  fs::create_directory_symlink(root() / "list" / "folder", root() / "list" / "link");
  // The byte 0xFF is never valid UTF-8. The entry is still listed, with that byte replaced by
  // U+FFFD, which is EF BF BD in the expected name.
  write_file(root() / "list" / "bad\xff.txt", "x");
  auto reply = call("list_dir", {{"path", (root() / "list").string()}});
  ASSERT_TRUE(reply.ok());
  std::map<std::string, bool> listed;
  for (const auto& entry : reply.value()) {
    // Checks that the name is the first key of each entry, as the replies keep their key order.
    ASSERT_EQ(entry.begin().key(), "name");
    listed[entry["name"].get<std::string>()] = entry["is_dir"].get<bool>();
  }
  // Compared as a map because the order in which a folder yields its entries is not fixed.
  EXPECT_EQ(listed, (std::map<std::string, bool>{
                        {"folder", true}, {"file.txt", false}, {"link", false}, {"bad\xEF\xBF\xBD.txt", false}}));
  EXPECT_EQ(error_of("list_dir", {{"path", (root() / "list" / "file.txt").string()}}),
            "Could not list folder: Not a directory");
}

// Text comes back unchanged, with its byte order mark and CRLF kept. Bytes that are not UTF-8 fail
// as text but can still be read as Base64.
TEST_F(CommandsTest, ReadsBytesAndTextAsTheyAre) {
  write_file(root() / "bom.txt", "\xEF\xBB\xBFhello\r\n");
  write_file(root() / "bad.txt", "ok\xff");
  EXPECT_EQ(call("read_text_file", {{"path", (root() / "bom.txt").string()}}).value(), "\xEF\xBB\xBFhello\r\n");
  EXPECT_EQ(error_of("read_text_file", {{"path", (root() / "bad.txt").string()}}),
            "Could not read file: stream did not contain valid UTF-8");
  // The bytes 6F 6B FF fill one Base64 group exactly, so the result has no padding.
  EXPECT_EQ(call("read_file_b64", {{"path", (root() / "bad.txt").string()}}).value(), "b2v/");
  EXPECT_EQ(error_of("read_file_b64", {{"path", (root() / "missing").string()}}),
            "Could not read file: No such file or directory");
  EXPECT_EQ(error_of("read_file_b64", {{"path", root().string()}}), "Could not read file: Is a directory");
}

// Covers the write guard, the order of its check against the data's, and the overwrite flag with
// its backup.
TEST_F(CommandsTest, WritesOnlyInsideTheProjectAndOutputFolders) {
  const fs::path outside = root() / "plain" / "a.txt";
  EXPECT_EQ(error_of("write_text_file", {{"path", outside.string()}, {"contents", "x"}, {"overwrite", true}}),
            "Refusing to write a file outside the project/sanitized-output folders.");
  // The parent folder is missing too: a refused write must not create folders on its way.
  EXPECT_FALSE(fs::exists(root() / "plain"));
  // The guard's sentence before the data's.
  EXPECT_EQ(error_of("write_file_b64", {{"path", outside.string()}, {"dataB64", "abc"}, {"overwrite", true}}),
            "Refusing to write a file outside the project/sanitized-output folders.");
  const fs::path inside = root() / "sanitized-output" / "a.bin";
  // The same data as above, now at an allowed path: three characters without padding are not a
  // full Base64 group, so only here does the data's sentence appear.
  EXPECT_EQ(error_of("write_file_b64", {{"path", inside.string()}, {"dataB64", "abc"}, {"overwrite", true}}),
            "Invalid file data.");
  // The data is decoded before anything is created, so the output folder does not exist yet.
  EXPECT_FALSE(fs::exists(root() / "sanitized-output"));

  ASSERT_TRUE(call("write_file_b64", {{"path", inside.string()}, {"dataB64", "AP8="}, {"overwrite", false}}).ok());
  // The length is given because the first byte is NUL, at which a plain literal would end.
  EXPECT_EQ(read_file(inside), std::string("\x00\xff", 2));
  const fs::path project = root() / ".tolvar-sanitizer" / "project.json";
  ASSERT_TRUE(call("write_text_file", {{"path", project.string()}, {"contents", "{}\n"}, {"overwrite", false}}).ok());
  // Without overwrite an existing file is refused. The text written first is still there for the
  // next write to back up.
  EXPECT_EQ(error_of("write_text_file", {{"path", project.string()}, {"contents", "{\"a\":1}"}, {"overwrite", false}}),
            "Could not write file: File already exists: " + project.string());
  ASSERT_TRUE(call("write_text_file", {{"path", project.string()}, {"contents", "{\"a\":1}"}, {"overwrite", true}}).ok());
  EXPECT_EQ(read_file(project), "{\"a\":1}");
  // The backup holds the text that the overwrite replaced, not the new one.
  EXPECT_EQ(read_file(project.string() + ".bak"), "{}\n");
}

// Only the backup exists, so the read has to recover from it. The reply is compared as dumped
// text, since comparing values key by key would not show a changed order.
TEST_F(CommandsTest, RecoveryRepliesKeepTheirKeyOrder) {
  const fs::path project = root() / ".tolvar-sanitizer" / "project.json";
  write_file(project.string() + ".bak", "{\"p\":1}");
  auto reply = call("read_text_file_recoverable", {{"path", project.string()}});
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(reply.value().dump(),
            R"({"contents":"{\"p\":1}","recoveredFromBackup":true,"notice":"Recovered project.json from its last valid backup after the active file was missing or corrupt."})");
  // This path lies directly in the temporary folder, outside any project folder, so the guard
  // refuses it before a backup is looked for.
  EXPECT_EQ(error_of("restore_text_file_from_backup", {{"path", (root() / "x.json").string()}}),
            "Refusing to write a file outside the project/sanitized-output folders.");
}

// A regular file and a missing path are refused with the system's reason; only a folder is passed
// to the opener.
TEST_F(CommandsTest, ShowsOnlyAnExistingFolder) {
  write_file(root() / "file.txt", "x");
  EXPECT_TRUE(call("show_in_folder", {{"path", root().string()}}).ok());
  EXPECT_EQ(error_of("show_in_folder", {{"path", (root() / "file.txt").string()}}),
            "Could not open folder: Not a directory");
  EXPECT_EQ(error_of("show_in_folder", {{"path", (root() / "missing").string()}}),
            "Could not open folder: No such file or directory");
  const OrderedJson asked = recorder_.list();
  // One entry for three calls shows that the two refused paths never reached the opener. It is an
  // assertion because the next line reads the first entry.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["path"], root().string());
}

// The plaintext holds a character outside ASCII, so the round trip also covers its way through the
// JSON arguments and the UTF-8 check on opening.
TEST_F(CommandsTest, SealsAndOpensThroughTheTaskPool) {
  auto sealed = call("vault_seal", {{"passphrase", "p"}, {"plaintext", "{\"a\":\"é\"}"}});
  ASSERT_TRUE(sealed.ok()) << sealed.error().dump();
  auto opened = call("vault_open", {{"passphrase", "p"}, {"vaultJson", sealed.value()}});
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.value(), "{\"a\":\"é\"}");
  // A wrong passphrase gives a different key, the tag does not match, and the reply is the same
  // sentence as for a damaged file.
  EXPECT_EQ(error_of("vault_open", {{"passphrase", "q"}, {"vaultJson", sealed.value()}}),
            "Incorrect passphrase or corrupted vault.");
  EXPECT_EQ(error_of("vault_seal", {{"passphrase", ""}, {"plaintext", "x"}}), "Passphrase must not be empty.");
}

// Sealed and written in one command: the file opens to the plaintext, an existing file
// is kept unless replacing is asked for (its last valid text then kept as ".bak"), and
// the write guard and the cipher refuse as the separate commands do.
TEST_F(CommandsTest, SealsStraightIntoAGuardedFile) {
  const fs::path report = root() / ".tolvar-sanitizer" / "runs" / "r-detailed-report.enc.json";
  const std::string plaintext = "{\"warnings\":[\"Mokoena \u00e9\"]}";
  ASSERT_TRUE(call("seal_to_file", {{"path", report.string()}, {"passphrase", "p"}, {"plaintext", plaintext}, {"overwrite", false}}).ok());
  const std::string sealed = read_file(report);
  // The plaintext must not be readable in the file that was written.
  EXPECT_EQ(sealed.find("Mokoena"), std::string::npos);
  auto opened = call("vault_open", {{"passphrase", "p"}, {"vaultJson", sealed}});
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.value(), plaintext);

  EXPECT_EQ(error_of("seal_to_file", {{"path", report.string()}, {"passphrase", "p"}, {"plaintext", "{}"}, {"overwrite", false}}),
            "Could not write file: File already exists: " + report.string());
  // Sealing again would draw a new salt and nonce and so change the text; equality shows that the
  // refused call wrote nothing.
  EXPECT_EQ(read_file(report), sealed);
  ASSERT_TRUE(call("seal_to_file", {{"path", report.string()}, {"passphrase", "p"}, {"plaintext", "{}"}, {"overwrite", true}}).ok());
  EXPECT_EQ(call("vault_open", {{"passphrase", "p"}, {"vaultJson", read_file(report)}}).value(), "{}");
  // The backup is the earlier sealed text byte for byte, so it still opens with the passphrase it
  // was sealed under.
  EXPECT_EQ(read_file(report.string() + ".bak"), sealed);

  const fs::path outside = root() / "plain" / "r.enc.json";
  EXPECT_EQ(error_of("seal_to_file", {{"path", outside.string()}, {"passphrase", "p"}, {"plaintext", "{}"}, {"overwrite", true}}),
            "Refusing to write a file outside the project/sanitized-output folders.");
  EXPECT_FALSE(fs::exists(root() / "plain"));
  const fs::path fresh = root() / ".tolvar-sanitizer" / "runs" / "other.enc.json";
  // The path is allowed here, so the refusal comes from the cipher, and the check below shows that
  // no empty or partial file stays behind.
  EXPECT_EQ(error_of("seal_to_file", {{"path", fresh.string()}, {"passphrase", ""}, {"plaintext", "{}"}, {"overwrite", false}}),
            "Passphrase must not be empty.");
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(CommandsTest, AMissingOrMistypedArgumentIsRefusedBeforeAnyWork) {
  const fs::path inside = root() / "sanitized-output" / "a.txt";
  // The flag is sent as a text instead of a boolean. The path and contents are valid, so nothing
  // else can cause the refusal.
  auto refused = call("write_text_file", {{"path", inside.string()}, {"contents", "x"}, {"overwrite", "yes"}});
  ASSERT_FALSE(refused.ok());
  // Only the argument's name is looked for, which leaves the rest of the sentence free to change.
  EXPECT_NE(refused.error().get<std::string>().find("overwrite"), std::string::npos);
  EXPECT_FALSE(fs::exists(root() / "sanitized-output"));
}

}  // namespace
}  // namespace scrubber

namespace scrubber {
namespace {

// A path holding a NUL or another control character reaches no file: the system
// would read "project.json\0.evil" as "project.json" and write over it unbacked.
TEST_F(CommandsTest, PathsWithControlCharactersReachNoFile) {
  const fs::path project = root() / ".tolvar-sanitizer" / "project.json";
  write_file(project, "{\"kept\":true}");
  const std::string refused = "Refused: the path or file name holds a control character.";
  // The tails are a NUL with text after it, a newline, an escape character and U+009B, a control
  // character that takes two bytes in UTF-8. The first needs its length of 6, or the string would
  // be empty and name the real file.
  for (const std::string& tail : {std::string("\0.evil", 6), std::string("\n"), std::string("\x1b"), std::string("\xC2\x9B")}) {
    const std::string named = project.string() + tail;
    EXPECT_EQ(error_of("write_text_file", {{"path", named}, {"contents", "{}"}, {"overwrite", true}}), refused);
    EXPECT_EQ(error_of("write_file_b64", {{"path", named}, {"dataB64", "AP8="}, {"overwrite", true}}), refused);
    EXPECT_EQ(error_of("read_text_file", {{"path", named}}), refused);
    EXPECT_EQ(error_of("read_file_b64", {{"path", named}}), refused);
    EXPECT_EQ(error_of("read_text_file_recoverable", {{"path", named}}), refused);
    EXPECT_EQ(error_of("restore_text_file_from_backup", {{"path", named}}), refused);
    EXPECT_EQ(error_of("create_dir_all", {{"path", named}}), refused);
    // Listing needs a folder, so the tail is put on the root and not on the file's path.
    EXPECT_EQ(error_of("list_dir", {{"path", root().string() + tail}}), refused);
    // path_exists has no refusal to give: such a path simply counts as missing, although the file
    // without the tail exists.
    EXPECT_EQ(call("path_exists", {{"path", named}}).value(), false);
  }
  EXPECT_EQ(read_file(project), "{\"kept\":true}");
  EXPECT_FALSE(fs::exists(project.string() + ".bak"));
  // Only project.json is left in the folder, so none of the calls made a backup, a kept damaged
  // copy or a file under one of the odd names.
  EXPECT_EQ(std::distance(fs::directory_iterator(project.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace scrubber
