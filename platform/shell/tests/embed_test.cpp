// Round trip of the generated table against the build output it was made from.
#include "shell_fixture_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// Binary mode keeps line endings and wasm bytes unchanged for the exact comparison. A file that
// cannot be opened yields an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const tolvar::embed::FileTable& table() { return tolvar::embedded::shell_fixture_files(); }

TEST(EmbeddedFiles, EveryBuiltFileResolvesToItsExactBytesAndType) {
  // Looked up with at(), which throws for an extension not listed, so a new kind of file in the
  // fixture needs an entry here.
  const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
  };
  const fs::path dist = TOLVAR_FIXTURE_DIST;
  std::size_t count = 0;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    // Files whose own name starts with a dot are neither looked up nor counted, so the count check
    // below fails if the table holds one.
    if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
    // Table paths start with a slash and use forward slashes: dist/assets/x.js is looked up as
    // /assets/x.js.
    const std::string path = "/" + fs::relative(e.path(), dist).generic_string();
    const auto* entry = table().find(path);
    ASSERT_NE(entry, nullptr) << path;
    auto bytes = table().read(*entry);
    ASSERT_TRUE(bytes.ok()) << path;
    EXPECT_EQ(*bytes, slurp(e.path())) << path;
    EXPECT_EQ(entry->content_type, types.at(e.path().extension().string())) << path;
    ++count;
  }
  // The loop proves that each counted file is in the table; equal counts prove that the table has
  // nothing more. The minimum of six keeps an empty build folder from passing as 0 == 0.
  EXPECT_EQ(count, table().file_count());
  EXPECT_GE(count, 6u);
}

TEST(EmbeddedFiles, IdenticalContentsAreStoredOnce) {
  const auto* a = table().find("/same-a.txt");
  const auto* b = table().find("/same-b.txt");
  ASSERT_TRUE(a && b);
  // Compares addresses, not contents: equal pointers mean one stored copy. The check against the
  // index page rules out a table that returns the same address for everything.
  EXPECT_EQ(table().stored(*a).data(), table().stored(*b).data());
  EXPECT_NE(table().stored(*a).data(), table().stored(*table().find("/index.html")).data());
}

TEST(EmbeddedFiles, OnlyExactPathsAreFound) {
  ASSERT_NE(table().find("/index.html"), nullptr);
  // Lookup does no normalising: case, a missing or doubled leading slash, a trailing slash or
  // space, and a bare folder name all miss.
  for (const char* path : {"", "/", "index.html", "/INDEX.html", "/index.htm", "/index.html/", "/index.html ",
                           "//index.html", "/unknown", "/assets"}) {
    EXPECT_EQ(table().find(path), nullptr) << path;
  }
  EXPECT_FALSE(table().read("/unknown").ok());
}

TEST(EmbeddedFiles, InlineScriptHashesOfThePage) {
  const auto* page = table().find("/index.html");
  const auto hashes = table().inline_script_hashes(*page);
  ASSERT_EQ(hashes.size(), 1u);
  // printf "window.__hashedInlineRan = true;" | openssl dgst -sha256 -binary | base64
  EXPECT_EQ(hashes[0], "'sha256-jFH+SNIzG46OEv2awDDVvV6Ze0qmASHYpYFHWm5AhUI='");
}

}  // namespace
