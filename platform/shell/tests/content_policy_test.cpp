#include "shell/content_policy.h"
#include "shell/page_script_hashes.h"
#include "shell_fixture_files.h"

#include <gtest/gtest.h>

namespace tolvar::shell {
namespace {

TEST(ContentPolicy, HashesJoinScriptSrc) {
  struct Case {
    const char* policy;
    std::vector<std::string_view> hashes;
    const char* expected;
  } cases[] = {
      {"default-src 'self'; script-src 'self'; connect-src 'self'", {"'sha256-AAA='"},
       "default-src 'self'; script-src 'self' 'sha256-AAA='; connect-src 'self'"},
      {"default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", {"'sha256-A='", "'sha256-B='"},
       "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-A=' 'sha256-B='"},
      // No script-src: one is made from default-src so other scripts keep their rule.
      {"default-src 'self' data:; img-src 'self'", {"'sha256-A='"},
       "default-src 'self' data:; img-src 'self'; script-src 'self' data: 'sha256-A='"},
      {"default-src 'self'; script-src 'self'", {}, "default-src 'self'; script-src 'self'"},
  };
  for (const auto& c : cases) EXPECT_EQ(policy_with_script_hashes(c.policy, c.hashes), c.expected) << c.policy;
}

TEST(ContentPolicy, APageBuiltWithoutItsManifestHasNoScriptHashes) {
  // The fixture's page build writes no manifest: the scripts cannot be named.
  auto sources = script_hash_sources(tolvar::embedded::shell_fixture_files());
  ASSERT_FALSE(sources.ok());
  EXPECT_EQ(sources.error().rfind("The page build has no manifest: ", 0), 0u) << sources.error();
}

TEST(ContentPolicy, ScriptHashIsBase64Sha256OfTheText) {
  // The well-known example: printf "alert('Hello, world.');" | openssl dgst -sha256 -binary | base64
  EXPECT_EQ(script_hash_source("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

}  // namespace
}  // namespace tolvar::shell
