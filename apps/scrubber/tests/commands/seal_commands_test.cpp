// A sealed file written from pieces through the real bridge and command table: the
// same file as sealing the whole text in one call, the same refusals, and nothing
// left once the run gives up or the page goes.
#include "commands_fixture.h"

#include "native/testing/files.h"
#include "vault/seal_gathering.h"


namespace scrubber {
namespace {
namespace fs = std::filesystem;
using tolvar::OrderedJson;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

// The sealed file with its random parts (salt, nonce, ciphertext) blanked to their lengths.
std::string form_of(std::string sealed) {
  for (const std::string key : {"\"salt_b64\": \"", "\"nonce_b64\": \"", "\"ciphertext_b64\": \""}) {
    const std::size_t from = sealed.find(key);
    if (from == std::string::npos) return "no " + key + " in " + sealed.substr(0, 200);
    const std::size_t start = from + key.size();
    const std::size_t end = sealed.find('"', start);
    sealed.replace(start, end - start, std::to_string(end - start));
  }
  return sealed;
}

class SealCommandsTest : public CommandsTest {
 protected:
  fs::path runs() const { return root() / ".tolvar-sanitizer" / "runs"; }
  std::string open_gathering(const fs::path& path, bool overwrite = false) {
    auto opened = call("seal_open", {{"path", path.string()}, {"overwrite", overwrite}});
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().dump());
    return opened.ok() ? opened.value().get<std::string>() : std::string();
  }
  tolvar::shell::Reply append(const std::string& id, const std::string& piece) {
    return call("seal_append", {{"id", id}, {"piece", piece}});
  }
  std::string opened_plaintext(const fs::path& path, const std::string& passphrase = "p") {
    auto opened = call("vault_open", {{"passphrase", passphrase}, {"vaultJson", read_file(path)}});
    EXPECT_TRUE(opened.ok());
    return opened.ok() ? opened.value().get<std::string>() : std::string();
  }
};

// The report's text as the page writes it: indented JSON, with characters outside
// ASCII, escapes and a piece boundary inside a multi-byte character.
TEST_F(SealCommandsTest, PiecesSealToTheFileTheWholeTextGives) {
  std::string plaintext = "{\n  \"reportKind\": \"detailed\",\n  \"warnings\": [";
  for (int i = 0; i < 3000; ++i) plaintext += "\n    \"Sheet1!C" + std::to_string(i) + " Mokoena \xc3\xa9 \\\"\xe2\x82\xac\\\\\",";
  plaintext += "\n    \"end\"\n  ]\n}";

  const fs::path whole = runs() / "whole.enc.json";
  ASSERT_TRUE(call("seal_to_file", {{"path", whole.string()}, {"passphrase", "p"}, {"plaintext", plaintext}, {"overwrite", false}}).ok());

  const fs::path pieced = runs() / "pieced.enc.json";
  const std::string id = open_gathering(pieced);
  EXPECT_FALSE(fs::exists(pieced));
  // Pieces of uneven lengths, each ending on a whole character, as the page's do.
  for (std::size_t at = 0, step = 1; at < plaintext.size(); at += step, step = step * 3 % 4093 + 1) {
    while (at + step < plaintext.size() && (static_cast<unsigned char>(plaintext[at + step]) & 0xC0) == 0x80) ++step;
    ASSERT_TRUE(append(id, plaintext.substr(at, step)).ok());
  }
  ASSERT_TRUE(call("seal_finish", {{"id", id}, {"passphrase", "p"}}).ok());

  EXPECT_EQ(opened_plaintext(pieced), plaintext);
  EXPECT_EQ(opened_plaintext(whole), plaintext);
  EXPECT_EQ(form_of(read_file(pieced)), form_of(read_file(whole)));
  EXPECT_EQ(read_file(pieced).find("Mokoena"), std::string::npos);
  EXPECT_EQ(fs::status(pieced).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Finished: the identifier is spent.
  EXPECT_EQ(error_of("seal_append", {{"id", id}, {"piece", "x"}}), kGatheringGone);
}

TEST_F(SealCommandsTest, RefusesATargetBeforeAnyPieceIsSent) {
  const fs::path existing = runs() / "r.enc.json";
  write_file(existing, "{\"kept\": true}");
  const struct {
    fs::path path;
    bool overwrite;
    std::string sentence;
  } cases[] = {
      {existing, false, "Could not write file: File already exists: " + existing.string()},
      {root() / "plain" / "r.enc.json", true, "Refusing to write a file outside the project/sanitized-output folders."},
      {root() / ".tolvar-sanitizer" / ".." / "r.enc.json", true,
       "Refusing to write a file outside the project/sanitized-output folders."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of("seal_open", {{"path", c.path.string()}, {"overwrite", c.overwrite}}), c.sentence) << c.path;
  }
  EXPECT_FALSE(fs::exists(root() / "plain"));
  EXPECT_EQ(read_file(existing), "{\"kept\": true}");

  // Replacing is asked for: the old file is kept as its backup, as seal_to_file does.
  const std::string id = open_gathering(existing, true);
  ASSERT_TRUE(append(id, "{}").ok());
  ASSERT_TRUE(call("seal_finish", {{"id", id}, {"passphrase", "p"}}).ok());
  EXPECT_EQ(opened_plaintext(existing), "{}");
  EXPECT_EQ(read_file(existing.string() + ".bak"), "{\"kept\": true}");
}

// A failure at the finish spends the gathering: nothing is written, and nothing waits.
TEST_F(SealCommandsTest, AFailedFinishWritesNothingAndKeepsNothing) {
  const fs::path report = runs() / "r.enc.json";
  const std::string id = open_gathering(report);
  ASSERT_TRUE(append(id, "{\"a\": 1}").ok());
  EXPECT_EQ(error_of("seal_finish", {{"id", id}, {"passphrase", ""}}), "Passphrase must not be empty.");
  EXPECT_FALSE(fs::exists(report));
  EXPECT_EQ(error_of("seal_finish", {{"id", id}, {"passphrase", "p"}}), kGatheringGone);

  // A file that appeared meanwhile is not replaced without leave.
  const std::string late = open_gathering(report);
  write_file(report, "someone else's");
  ASSERT_TRUE(append(late, "{}").ok());
  EXPECT_EQ(error_of("seal_finish", {{"id", late}, {"passphrase", "p"}}),
            "Could not write file: File already exists: " + report.string());
  EXPECT_EQ(read_file(report), "someone else's");
}

TEST_F(SealCommandsTest, AGivenUpRunAndAGonePageLeaveNothingBehind) {
  const fs::path report = runs() / "r.enc.json";
  const std::string stopped = open_gathering(report);
  ASSERT_TRUE(append(stopped, "{\"a\": ").ok());
  ASSERT_TRUE(call("seal_give_up", {{"id", stopped}}).ok());
  ASSERT_TRUE(call("seal_give_up", {{"id", stopped}}).ok());
  EXPECT_EQ(error_of("seal_append", {{"id", stopped}, {"piece", "1}"}}), kGatheringGone);
  EXPECT_EQ(error_of("seal_finish", {{"id", stopped}, {"passphrase", "p"}}), kGatheringGone);

  std::vector<std::string> left;
  for (int i = 0; i < 4; ++i) {
    left.push_back(open_gathering(runs() / ("left" + std::to_string(i) + ".enc.json")));
    ASSERT_TRUE(append(left.back(), "{\"a\": ").ok());
  }
  EXPECT_EQ(error_of("seal_open", {{"path", report.string()}, {"overwrite", false}}), kTooManyGatherings);
  // The window's page goes (a reload, an ended web process): everything it left goes too.
  ASSERT_TRUE(program_.page_gone());
  program_.page_gone()();
  for (const std::string& id : left) EXPECT_EQ(error_of("seal_append", {{"id", id}, {"piece", "1}"}}), kGatheringGone);
  const std::string fresh = open_gathering(report);
  ASSERT_TRUE(append(fresh, "{}").ok());
  ASSERT_TRUE(call("seal_finish", {{"id", fresh}, {"passphrase", "p"}}).ok());
  EXPECT_EQ(opened_plaintext(report), "{}");
  EXPECT_FALSE(fs::exists(runs() / "left0.enc.json"));
}

}  // namespace
}  // namespace scrubber
