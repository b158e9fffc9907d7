/*
 * Checks the fixed table of programs, the search for a program's executable and the cleaning of
 * paths for display. The lookup tests build a small folder tree, pick a row with find_tool and
 * pass both to resolve_tool_executable, which answers with a path or an error sentence. The
 * folder's name steers the search: from one called debug the release sibling is used, otherwise
 * the program must lie directly inside.
 */
#include "tools.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace tolvar::toolhub;
using namespace toolhub_test;

TEST(ToolTable, HasTheSixProgramsInOrder) {
  ASSERT_EQ(TOOLS.size(), 6u);
  const char* expected[6][3] = {
      {"launch_adk", "assetdesk", "Assetdesk"},     {"launch_lease", "leasedesk", "Leasedesk"},
      {"launch_tax", "taxdesk", "Taxdesk"},         {"launch_sanitizer", "scrubber", "Scrubber"},
      {"launch_vat", "vatdesk", "Vatdesk"},         {"launch_diesel", "fuelbook", "Fuelbook"},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(TOOLS[i].command, expected[i][0]);
    EXPECT_EQ(TOOLS[i].stem, expected[i][1]);
    EXPECT_EQ(TOOLS[i].label, expected[i][2]);
  }
  EXPECT_EQ(executable_file_name(TOOLS[2]), "taxdesk");
}

TEST(ToolTable, FindsCommandsExactly) {
  ASSERT_NE(find_tool("launch_tax"), nullptr);
  EXPECT_EQ(find_tool("launch_tax")->label, "Taxdesk");
  EXPECT_EQ(find_tool("Launch_tax"), nullptr);
  EXPECT_EQ(find_tool("launch_tax "), nullptr);
  // A command of toolhub, but one that launches nothing, so it has no row.
  EXPECT_EQ(find_tool("tool_availability"), nullptr);
}

TEST(ExecutableLookup, FindsTheProgramBesideToolhub) {
  TempDir dir;
  fs::path taxdesk = put_executable(dir.path(), "taxdesk");
  auto found = resolve_tool_executable(dir.path(), *find_tool("launch_tax"));
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found.value(), taxdesk);
}

TEST(ExecutableLookup, MissingProgramGivesTheNotFoundSentence) {
  TempDir dir;
  fs::path folder = dir.path() / "Tolvar Tools";
  fs::create_directories(folder);
  auto found = resolve_tool_executable(folder, *find_tool("launch_tax"));
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), not_found("Taxdesk", folder / "taxdesk"));
}

// A folder usually has its execute bits set, so a permission check alone would accept it.
TEST(ExecutableLookup, AFolderIsNotAnExecutable) {
  TempDir dir;
  fs::create_directories(dir.path() / "taxdesk");
  auto found = resolve_tool_executable(dir.path(), *find_tool("launch_tax"));
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), not_found("Taxdesk", dir.path() / "taxdesk"));
}

TEST(ExecutableLookup, ARegularFileWithoutExecutePermissionIsNotAnExecutable) {
  TempDir dir;
  write_file(dir.path() / "taxdesk", "#!/bin/sh\n");
  fs::permissions(dir.path() / "taxdesk", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(resolve_tool_executable(dir.path(), *find_tool("launch_tax")));
}

TEST(ExecutableLookup, FollowsLinksAndRefusesBrokenOnes) {
  TempDir dir;
  fs::path real = put_executable(dir.path() / "elsewhere", "real-vatdesk");
  fs::create_symlink(real, dir.path() / "vatdesk");
  auto found = resolve_tool_executable(dir.path(), *find_tool("launch_vat"));
  ASSERT_TRUE(found);
  // The link's own path comes back, not its target's, so the result stays inside the folder that
  // was searched.
  EXPECT_EQ(found.value(), dir.path() / "vatdesk");

  fs::create_symlink(dir.path() / "nowhere", dir.path() / "fuelbook");
  EXPECT_FALSE(resolve_tool_executable(dir.path(), *find_tool("launch_diesel")));
}

TEST(ExecutableLookup, DebugFolderPrefersTheReleaseSibling) {
  TempDir dir;
  fs::path debug = dir.path() / "build" / "debug";
  fs::path release = dir.path() / "build" / "release";
  // Both builds exist, so the result shows a preference and not a fallback.
  put_executable(debug, "vatdesk");
  fs::path wanted = put_executable(release, "vatdesk");
  auto found = resolve_tool_executable(debug, *find_tool("launch_vat"));
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found.value(), wanted);

  // Appending an empty name adds a trailing slash, which makes filename() empty; the folder must
  // still be recognised as debug.
  auto with_slash = resolve_tool_executable(debug / "", *find_tool("launch_vat"));
  ASSERT_TRUE(with_slash) << with_slash.error();
  EXPECT_EQ(with_slash.value(), wanted);
}

TEST(ExecutableLookup, CapitalDebugIsTheNormalLayout) {
  TempDir dir;
  fs::path debug = dir.path() / "build" / "Debug";
  fs::path beside = put_executable(debug, "vatdesk");
  // A decoy: it would win if the folder name were compared without regard to case.
  put_executable(dir.path() / "build" / "release", "vatdesk");
  auto found = resolve_tool_executable(debug, *find_tool("launch_vat"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found.value(), beside);
}

TEST(ExecutableLookup, DebugBuildOnlyAsksForTheReleaseBuild) {
  TempDir dir;
  fs::path debug = dir.path() / "build" / "debug";
  put_executable(debug, "fuelbook");
  auto found = resolve_tool_executable(debug, *find_tool("launch_diesel"));
  ASSERT_FALSE(found);
  const std::string& text = found.error();
  // Searching backwards from position 0 tests for a prefix. Just the start, one phrase and the
  // tail are pinned, so the wording between them may change.
  EXPECT_EQ(text.rfind("Dev mode: Fuelbook debug build requires its ", 0), 0u) << text;
  EXPECT_NE(text.find("development server"), std::string::npos);
  const std::string tail = " (release build expected at " + (dir.path() / "build" / "release" / "fuelbook").string() + ").";
  // Keeps the unsigned subtraction below from wrapping when the message is shorter than the tail.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

TEST(ExecutableLookup, DebugFolderWithNeitherSaysNotBuilt) {
  TempDir dir;
  fs::path debug = dir.path() / "build" / "debug";
  fs::create_directories(debug);
  auto found = resolve_tool_executable(debug, *find_tool("launch_diesel"));
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().rfind("Dev mode: Fuelbook is not built.", 0), 0u) << found.error();
  EXPECT_NE(found.error().find("repository root"), std::string::npos);
}

TEST(ExecutableLookup, NeverSearchesOtherFolders) {
  TempDir dir;
  // Two near misses, the right name one folder down and the name with an extension beside it;
  // neither may stand in for taxdesk.
  put_executable(dir.path() / "taxdesk-folder", "taxdesk");
  put_executable(dir.path(), "taxdesk.exe");
  EXPECT_FALSE(resolve_tool_executable(dir.path(), *find_tool("launch_tax")));
}

TEST(DisplayPath, ReplacesBytesThatAreNotText) {
  EXPECT_EQ(display_path("/opt/Tolvar Tools/taxdesk"), "/opt/Tolvar Tools/taxdesk");
  EXPECT_EQ(display_path("/opt/caf\xC3\xA9/x"), "/opt/caf\xC3\xA9/x");
  // A byte that cannot occur in UTF-8 becomes U+FFFD, the bytes EF BF BD. The literal is split
  // because a hex escape takes in all hex digits that follow, so the "a" would become part of it.
  EXPECT_EQ(display_path("/opt/\xFF" "a/x"), "/opt/\xEF\xBF\xBD" "a/x");
  // C3 opens a two-byte character whose second byte is missing; the cut-off start gives one
  // replacement character.
  EXPECT_EQ(display_path("/opt/\xC3"), "/opt/\xEF\xBF\xBD");
}
