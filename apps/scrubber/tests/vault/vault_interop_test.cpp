// The vault against an independent writer and reader (tests/vault/vault_interop.py:
// the reference Argon2 library and libsodium through ctypes, Python's Base64 and JSON):
// each side opens the other's files, and both write the same text form.
#include "vault/vault_cipher.h"
#include "vault/vault_file.h"

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace scrubber {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

struct ScriptRun {
  int status = -1;
  std::string output;
};

class VaultInteropTest : public ::testing::Test {
 protected:
  // The script with `args` (passed as given; the tests use plain words), `input` on
  // its standard input.
  ScriptRun script(const std::string& args, const std::string& input) {
    write_file(dir_.path() / "in", input);
    const std::string command = std::string("python3 ") + TOLVAR_VAULT_INTEROP + " " + args + " < " +
                                (dir_.path() / "in").string() + " > " + (dir_.path() / "out").string();
    const int raw = std::system(command.c_str());
    return ScriptRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir_.path() / "out")};
  }
  tolvar::testing::TempDir dir_{"scrubber-interop"};
};

const std::string kPlaintext = "{\n  \"vaultVersion\": 1,\n  \"projectName\": \"Émile & Zoë (Pty) Ltd\"\n}";

TEST_F(VaultInteropTest, TheOtherSideOpensOurVaults) {
  auto sealed = vault_seal_with("pass phrase", kPlaintext, {32768, 2, 2}, 8);
  ASSERT_TRUE(sealed) << sealed.error();
  const ScriptRun cheap = script("open 'pass phrase'", *sealed);
  EXPECT_EQ(cheap.status, 0) << "3: the text is not in the written form";
  EXPECT_EQ(cheap.output, kPlaintext);
  EXPECT_EQ(script("open 'pass phrasE'", *sealed).status, 2);
  // And the command's own seal, byte for byte the form the other side writes.
  const ScriptRun opened = script("open secret-words", vault_seal("secret-words", kPlaintext).value());
  EXPECT_EQ(opened.status, 0);
  EXPECT_EQ(opened.output, kPlaintext);
}

TEST_F(VaultInteropTest, WeOpenTheOtherSidesVaults) {
  const char* cases[] = {"65536 3 1 16", "32768 2 2 8"};
  for (const char* costs : cases) {
    const ScriptRun sealed = script(std::string("seal 'pass phrase' ") + costs, kPlaintext);
    ASSERT_EQ(sealed.status, 0) << costs;
    auto opened = vault_open("pass phrase", sealed.output);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(*opened, kPlaintext);
    EXPECT_EQ(write_vault_file(*read_vault_file(sealed.output)), sealed.output);
    auto wrong = vault_open("pass phrasE", sealed.output);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "Incorrect passphrase or corrupted vault.");
  }
}

}  // namespace
}  // namespace scrubber
