/*
 * Seals texts under a passphrase, opens them again and checks that damaged or excessive vaults are
 * refused. Most tests seal at small costs, read the result into a VaultFile, change fields of it
 * and write it back, so a refusal can be traced to the change. Refusals are compared by their
 * exact sentence, which also shows which check answered first when several could. The last test
 * leaves encryption aside and checks the text form that this rebuilding relies on.
 */
#include "vault/vault_cipher.h"

#include "native/base64.h"
#include "native/json_reader.h"
#include "vault/vault_file.h"
#include "vault/vault_key.h"

#include <gtest/gtest.h>

#include <chrono>

namespace scrubber {
namespace {

// Cheap costs for the tests that are not about the costs.
constexpr VaultCosts kCheap{64, 1, 1};

// Uses EXPECT because a gtest ASSERT cannot return from a function that has a result. On
// unreadable text the default VaultFile keeps the test running to its own comparisons instead of
// dereferencing an empty optional.
VaultFile parsed(const std::string& text) {
  auto file = read_vault_file(text);
  EXPECT_TRUE(file.has_value()) << text;
  return file.value_or(VaultFile{});
}

// The sizes are of Base64 text: a 16-byte salt takes 24 characters with its padding, and a 24-byte
// nonce takes 32 with none.
TEST(VaultSeal, WritesTheNineKeysInTheirFormWithTheProgramsCosts) {
  auto sealed = vault_seal("correct horse", "{\"entries\":[]}");
  ASSERT_TRUE(sealed) << sealed.error();
  const VaultFile file = parsed(*sealed);
  EXPECT_EQ(file.format, "tolvar-vault");
  EXPECT_EQ(file.version, 1u);
  EXPECT_EQ(file.kdf, "argon2id");
  EXPECT_EQ(file.m_cost_kib, 65536u);
  EXPECT_EQ(file.t_cost, 3u);
  EXPECT_EQ(file.p_cost, 1u);
  EXPECT_EQ(file.salt_b64.size(), 24u);
  EXPECT_EQ(file.nonce_b64.size(), 32u);
  // Reading and rewriting must give back the same bytes, so the sealer and write_vault_file have
  // to share one layout.
  EXPECT_EQ(*sealed, write_vault_file(file));
  EXPECT_EQ(sealed->substr(0, 30), "{\n  \"format\": \"tolvar-vault\",\n");
  EXPECT_EQ(sealed->back(), '}');
  auto opened = vault_open("correct horse", *sealed);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(*opened, "{\"entries\":[]}");
}

// Passphrase, text and costs are equal, so the differences can only come from a salt and nonce
// drawn afresh for each seal. Both files still open because each carries its own salt and nonce.
TEST(VaultSeal, TwoSealsOfOneTextDifferInSaltNonceAndCiphertextAndBothOpen) {
  auto first = vault_seal_with("pw", "same text", kCheap, 16);
  auto second = vault_seal_with("pw", "same text", kCheap, 16);
  ASSERT_TRUE(first && second);
  const VaultFile a = parsed(*first), b = parsed(*second);
  EXPECT_NE(a.salt_b64, b.salt_b64);
  EXPECT_NE(a.nonce_b64, b.nonce_b64);
  EXPECT_NE(a.ciphertext_b64, b.ciphertext_b64);
  EXPECT_EQ(vault_open("pw", *first).value(), "same text");
  EXPECT_EQ(vault_open("pw", *second).value(), "same text");
}

// The ciphertext is as long as the text plus a 16-byte tag, so an empty text leaves exactly 16
// bytes. The key derivation itself accepts an empty passphrase, as the key tests show; the refusal
// belongs to vault_seal.
TEST(VaultSeal, EmptyTextIsTheTagAloneAndAnEmptyPassphraseIsRefused) {
  auto sealed = vault_seal_with("x", "", kCheap, 16);
  ASSERT_TRUE(sealed) << sealed.error();
  EXPECT_EQ(tolvar::base64_decode_strict(parsed(*sealed).ciphertext_b64)->size(), 16u);
  EXPECT_EQ(vault_open("x", *sealed).value(), "");
  auto refused = vault_seal("", "text");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Passphrase must not be empty.");
}

// Every case starts from a vault that opens or from a hand-written text. Where two faults meet,
// the sentence fixes the order: with salt and nonce both invalid, the salt is named. A wrong
// passphrase and altered bytes share one sentence, since failed authentication cannot tell them
// apart. The edges are chosen by number: 4294967296 is one more than 32 bits hold, and 8 lanes at
// 8 KiB each need 64 KiB, so 63 is too small.
TEST(VaultOpen, AnswersEachFaultWithItsSentence) {
  const std::string good = vault_seal_with("pw", "secret", kCheap, 16).value();
  const VaultFile base = parsed(good);
  // Works on a copy of the good file, so no case sees the change made by another.
  const auto with = [&](auto change) {
    VaultFile file = base;
    change(file);
    return write_vault_file(file);
  };
  // Flips one bit in the decoded bytes and encodes them again. The Base64 stays valid, so the case
  // gets past decoding and fails at authentication.
  const std::string flipped_ciphertext = [&] {
    std::string bytes = *tolvar::base64_decode_strict(base.ciphertext_b64);
    bytes[0] = static_cast<char>(bytes[0] ^ 1);
    return tolvar::base64_encode(bytes);
  }();
  const struct { std::string why, passphrase, vault, error; } cases[] = {
      {"not JSON", "pw", "not json", "This file is not a valid vault file."},
      {"p_cost missing", "pw",
       R"({"format":"tolvar-vault","version":1,"kdf":"argon2id","m_cost_kib":64,"t_cost":1,"salt_b64":"","nonce_b64":"","ciphertext_b64":""})",
       "This file is not a valid vault file."},
      {"a cost as text", "pw",
       R"({"format":"tolvar-vault","version":1,"kdf":"argon2id","m_cost_kib":"64","t_cost":1,"p_cost":1,"salt_b64":"","nonce_b64":"","ciphertext_b64":""})",
       "This file is not a valid vault file."},
      {"a cost beyond 32 bits", "pw",
       R"({"format":"tolvar-vault","version":1,"kdf":"argon2id","m_cost_kib":4294967296,"t_cost":1,"p_cost":1,"salt_b64":"","nonce_b64":"","ciphertext_b64":""})",
       "This file is not a valid vault file."},
      {"version 2", "pw", with([](VaultFile& f) { f.version = 2; }), "Unsupported vault format."},
      {"another kdf", "pw", with([](VaultFile& f) { f.kdf = "argon2i"; }), "Unsupported vault format."},
      {"salt and nonce both invalid", "pw", with([](VaultFile& f) { f.salt_b64 = "!!"; f.nonce_b64 = "??"; }),
       "corrupted vault (salt)"},
      {"nonce invalid", "pw", with([](VaultFile& f) { f.nonce_b64 = "abc"; }), "corrupted vault (nonce)"},
      {"ciphertext invalid", "pw", with([](VaultFile& f) { f.ciphertext_b64 = "a b="; }),
       "corrupted vault (ciphertext)"},
      {"nonce of 12 bytes", "pw", with([](VaultFile& f) { f.nonce_b64 = tolvar::base64_encode(std::string(12, 'n')); }),
       "corrupted vault (nonce)"},
      {"wrong passphrase", "Pw", good, "Incorrect passphrase or corrupted vault."},
      {"one ciphertext byte changed", "pw", with([&](VaultFile& f) { f.ciphertext_b64 = flipped_ciphertext; }),
       "Incorrect passphrase or corrupted vault."},
      {"ciphertext shorter than the tag", "pw",
       with([](VaultFile& f) { f.ciphertext_b64 = tolvar::base64_encode("short"); }),
       "Incorrect passphrase or corrupted vault."},
      {"salt changed", "pw", with([](VaultFile& f) { f.salt_b64 = tolvar::base64_encode(std::string(16, 's')); }),
       "Incorrect passphrase or corrupted vault."},
      {"memory 4 KiB", "pw", with([](VaultFile& f) { f.m_cost_kib = 4; }), "KDF params: Memory cost is too small"},
      {"no passes", "pw", with([](VaultFile& f) { f.t_cost = 0; }), "KDF params: Time cost is too small"},
      {"no lanes", "pw", with([](VaultFile& f) { f.p_cost = 0; }), "KDF params: Too few lanes"},
      {"less than 8 KiB per lane", "pw", with([](VaultFile& f) { f.m_cost_kib = 63; f.p_cost = 8; }),
       "KDF params: Memory cost is too small"},
      {"4-byte salt", "pw", with([](VaultFile& f) { f.salt_b64 = tolvar::base64_encode("salt"); }),
       "key derivation failed: Salt is too short"},
  };
  for (const auto& c : cases) {
    auto opened = vault_open(c.passphrase, c.vault);
    // Stops the test if a vault opens after all, since the next line reads an error that would not
    // exist.
    ASSERT_FALSE(opened) << c.why;
    EXPECT_EQ(opened.error(), c.error) << c.why;
  }
}

// The limits are 1048576 KiB, 10 passes and 16 lanes, and most rows break one of them, some by a
// single step. The row with 4294967295 KiB and 16777215 lanes breaks two and must name the memory,
// so memory is checked before lanes. With 16777216 lanes the sentence changes to one without
// numbers.
TEST(VaultOpen, AskingTooMuchOfTheMachineIsRefusedBeforeAnyMemoryIsTaken) {
  const VaultFile base = parsed(vault_seal_with("pw", "secret", kCheap, 16).value());
  const struct { VaultCosts costs; std::string error; } cases[] = {
      {{4294967295u, 3, 1}, "KDF params: Memory cost is too large (4294967295 KiB; at most 1048576 KiB)"},
      {{1048577, 3, 1}, "KDF params: Memory cost is too large (1048577 KiB; at most 1048576 KiB)"},
      {{65536, 11, 1}, "KDF params: Time cost is too large (11 passes; at most 10)"},
      {{65536, 4294967295u, 1}, "KDF params: Time cost is too large (4294967295 passes; at most 10)"},
      {{1048576, 3, 17}, "KDF params: Too many lanes (17 lanes; at most 16)"},
      {{4294967295u, 3, 16777215}, "KDF params: Memory cost is too large (4294967295 KiB; at most 1048576 KiB)"},
      {{65536, 3, 16777216}, "KDF params: Too many lanes"},
  };
  for (const auto& c : cases) {
    VaultFile file = base;
    file.m_cost_kib = c.costs.memory_kib;
    file.t_cost = c.costs.passes;
    file.p_cost = c.costs.lanes;
    const auto start = std::chrono::steady_clock::now();
    auto opened = vault_open("pw", write_vault_file(file));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), c.error);
    // The short time shows that the refusal comes before key derivation, which at such costs would
    // take far longer or fail for lack of memory.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  }
}

// 128 KiB is the least memory that 16 lanes allow, at 8 KiB each, so this seal sits on the lower
// memory edge as well.
TEST(VaultOpen, TheBoundsThemselvesAreAccepted) {
  // Ten passes and sixteen lanes at a small memory; the memory bound is the program's
  // own cost times sixteen, too slow for a unit test, and checked by the table above.
  auto sealed = vault_seal_with("pw", "secret", {128, 10, 16}, 16);
  ASSERT_TRUE(sealed) << sealed.error();
  EXPECT_EQ(vault_open("pw", *sealed).value(), "secret");
}

// Sealing takes the bytes as they are, so this vault authenticates correctly. Only the check of
// the decrypted text fails, and its sentence differs from the one for a wrong passphrase.
TEST(VaultOpen, ADecryptedTextThatIsNotUtf8IsCorruptedContents) {
  auto sealed = vault_seal_with("pw", "\xff\xfe", kCheap, 16);
  ASSERT_TRUE(sealed);
  auto opened = vault_open("pw", *sealed);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "Corrupted vault contents.");
}

// The one-letter values are not valid Base64, yet reading accepts them: decoding is left to
// vault_open. Rewriting drops the unknown key and restores the fixed order. In the second form the
// bytes 00 FF become "AP8="; their length is given explicitly because a C string would end at the
// zero byte.
TEST(VaultFileForm, ReadsKeysInAnyOrderAndIgnoresOthers) {
  auto file = read_vault_file(
      R"({"extra":[1],"ciphertext_b64":"c","nonce_b64":"n","salt_b64":"s","p_cost":1,"t_cost":2,"m_cost_kib":8,"kdf":"argon2id","version":1,"format":"tolvar-vault"})");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->t_cost, 2u);
  EXPECT_EQ(write_vault_file(*file),
            "{\n  \"format\": \"tolvar-vault\",\n  \"version\": 1,\n  \"kdf\": \"argon2id\",\n  \"m_cost_kib\": 8,\n"
            "  \"t_cost\": 2,\n  \"p_cost\": 1,\n  \"salt_b64\": \"s\",\n  \"nonce_b64\": \"n\",\n"
            "  \"ciphertext_b64\": \"c\"\n}");
  // The sealer's form: the ciphertext's bytes encoded straight into the text.
  EXPECT_EQ(write_vault_file(*file, std::string("\0\xFF", 2)),
            "{\n  \"format\": \"tolvar-vault\",\n  \"version\": 1,\n  \"kdf\": \"argon2id\",\n  \"m_cost_kib\": 8,\n"
            "  \"t_cost\": 2,\n  \"p_cost\": 1,\n  \"salt_b64\": \"s\",\n  \"nonce_b64\": \"n\",\n"
            "  \"ciphertext_b64\": \"AP8=\"\n}");
}

}  // namespace
}  // namespace scrubber
