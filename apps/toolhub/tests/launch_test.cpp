/*
 * Exercises Launcher against real files in a temporary folder, with the process start replaced by
 * a recorder and toolhub's own path by a lambda that can be told to fail. Each test builds its own
 * Install, which owns the folder, the recorder and a private cache, so the process-wide cache
 * stays out of play. The tests then check the reply, the recorded starts and what the cache holds
 * afterwards.
 */
#include "launch.h"
#include "tools.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tolvar;
using namespace tolvar::toolhub;
using namespace toolhub_test;

namespace {

// Stands in for the shell's process start. The call is recorded before the failure is returned, so
// refused starts show up in `calls` as well.
struct RecordingStart {
  Status operator()(const shell::ProcessSpec& spec) {
    calls.push_back(spec);
    if (failure) return fail(*failure);
    return {};
  }
  std::vector<shell::ProcessSpec> calls;
  std::optional<std::string> failure;
};

// toolhub "installed" in a temporary folder: its own executable path is
// <folder>/toolhub, the programs are stand-ins laid beside it.
struct Install {
  TempDir dir;
  fs::path folder = dir.path() / "Tolvar Tools";
  RecordingStart starter;
  ResolvedToolCache cache;
  // Counts how often toolhub's path was asked for, which shows whether a launch went past the
  // cache.
  int self_path_calls = 0;
  bool self_path_fails = false;

  Install() { fs::create_directories(folder); }

  // The lambdas capture `this`, so the Install must outlive the launchers it hands out. Calling
  // `starter` through it also records into this object and not into a copy held by std::function.
  Launcher launcher() {
    return Launcher(
        [this](const shell::ProcessSpec& spec) { return starter(spec); },
        [this]() -> Result<fs::path> {
          ++self_path_calls;
          if (self_path_fails) return fail("No such file or directory");
          return folder / "toolhub";
        },
        cache);
  }
};

}  // namespace

TEST(ToolAvailability, AllSixFoundInTableOrderAndCached) {
  Install install;
  for (const ToolEntry& entry : TOOLS) put_executable(install.folder, std::string(entry.stem));
  auto rows = install.launcher().tool_availability();
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 6u);
  std::vector<std::string> commands;
  for (const auto& row : rows.value()) {
    commands.push_back(row.command);
    EXPECT_TRUE(row.available);
    EXPECT_FALSE(row.reason);
  }
  // Spelled out instead of read from TOOLS, so reordering the table fails here.
  EXPECT_EQ(commands, (std::vector<std::string>{"launch_adk", "launch_lease", "launch_tax", "launch_sanitizer",
                                                "launch_vat", "launch_diesel"}));
  EXPECT_EQ(install.cache.size(), 6u);
  // The first 57 characters are the opening bracket, the whole first row and the comma after it,
  // which pins the key order and the null reason.
  EXPECT_EQ(write_json_compact(availability_json(rows.value())).substr(0, 57),
            R"([{"command":"launch_adk","available":true,"reason":null},)");
}

TEST(ToolAvailability, NoneFoundGivesEachItsOwnSentence) {
  Install install;
  auto rows = install.launcher().tool_availability();
  ASSERT_TRUE(rows);
  // Missing programs do not fail the call; each row carries its own sentence, built from the label
  // and the path that was tried.
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& row = rows.value()[i];
    EXPECT_FALSE(row.available);
    ASSERT_TRUE(row.reason);
    EXPECT_EQ(*row.reason, not_found(std::string(TOOLS[i].label), install.folder / std::string(TOOLS[i].stem)));
  }
  // Index 2 is Taxdesk's place in the table.
  EXPECT_EQ(write_json_compact(to_json(rows.value()[2])),
            R"({"command":"launch_tax","available":false,"reason":")" +
                not_found("Taxdesk", install.folder / "taxdesk") + "\"}");
  EXPECT_TRUE(install.starter.calls.empty());
}

TEST(ToolAvailability, AMissingProgramLosesItsCacheEntry) {
  Install install;
  fs::path taxdesk = put_executable(install.folder, "taxdesk");
  auto launcher = install.launcher();
  ASSERT_TRUE(launcher.tool_availability());
  // Only taxdesk exists, so the other five entries are removed without having been there.
  EXPECT_EQ(install.cache.size(), 1u);
  fs::remove(taxdesk);
  auto rows = launcher.tool_availability();
  ASSERT_TRUE(rows);
  // The second pass looks on disk again instead of trusting the entry from the first, and so
  // notices the deletion.
  EXPECT_FALSE(rows.value()[2].available);
  EXPECT_EQ(install.cache.size(), 0u);
}

TEST(ToolAvailability, FailsWholeWhenToolhubsPathCannotBeRead) {
  Install install;
  put_executable(install.folder, "taxdesk");
  install.cache.store("launch_vat", put_executable(install.dir.path(), "vatdesk"));
  install.self_path_fails = true;
  auto rows = install.launcher().tool_availability();
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error(), "Cannot resolve Launcher path: No such file or directory");
  // The pass returned before its loop, so the entry stored by hand is still there.
  EXPECT_EQ(install.cache.size(), 1u);
}

TEST(ToolAvailability, APathWithoutParentHasNoInstallDirectory) {
  Install install;
  ResolvedToolCache cache;
  // The path is a lone file name here, so reading it succeeds and taking its parent folder is what
  // fails.
  Launcher launcher([&](const shell::ProcessSpec& spec) { return install.starter(spec); },
                    []() -> Result<fs::path> { return fs::path("toolhub"); }, cache);
  auto rows = launcher.tool_availability();
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error(), "Cannot resolve Launcher install directory.");
}

TEST(LaunchTool, StartsTheProgramInItsOwnFolder) {
  Install install;
  fs::path taxdesk = put_executable(install.folder, "taxdesk");
  auto reply = install.launcher().launch_tool("launch_tax");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply.value(), "launched");
  ASSERT_EQ(install.starter.calls.size(), 1u);
  EXPECT_EQ(install.starter.calls[0].program, taxdesk);
  EXPECT_EQ(install.starter.calls[0].working_dir, install.folder);
  EXPECT_TRUE(install.starter.calls[0].args.empty());
  // The launch itself filled the cache, as no availability pass ran before it.
  EXPECT_EQ(*install.cache.look_up("launch_tax"), taxdesk);
}

TEST(LaunchTool, UsesTheCachedPathWithoutALookup) {
  Install install;
  fs::path taxdesk = put_executable(install.folder, "taxdesk");
  auto launcher = install.launcher();
  ASSERT_TRUE(launcher.tool_availability());
  // From here a fresh lookup would fail, so a successful launch must come from the cache.
  install.self_path_fails = true;
  const int calls_before = install.self_path_calls;
  auto reply = launcher.launch_tool("launch_tax");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(install.self_path_calls, calls_before);
  EXPECT_EQ(install.starter.calls.back().program, taxdesk);
}

TEST(LaunchTool, LooksAgainWhenTheCachedFileIsGoneAndKeepsTheStaleEntry) {
  Install install;
  fs::path taxdesk = put_executable(install.folder, "taxdesk");
  auto launcher = install.launcher();
  ASSERT_TRUE(launcher.tool_availability());
  fs::remove(taxdesk);
  auto reply = launcher.launch_tool("launch_tax");
  ASSERT_FALSE(reply);
  // The cached path is rejected because its file is gone, and the new lookup then fails with the
  // usual sentence.
  EXPECT_EQ(reply.error(), not_found("Taxdesk", taxdesk));
  EXPECT_TRUE(install.starter.calls.empty());
  EXPECT_EQ(install.cache.size(), 1u);
  // Once the file is back, the entry that was kept is valid again and the launch succeeds.
  put_executable(install.folder, "taxdesk");
  EXPECT_TRUE(launcher.launch_tool("launch_tax"));
}

TEST(LaunchTool, ReturnsToolhubPathErrorsUnchanged) {
  Install install;
  install.self_path_fails = true;
  auto reply = install.launcher().launch_tool("launch_adk");
  ASSERT_FALSE(reply);
  // launch_tool passes this sentence on without adding the tool's label. The empty cache is what
  // makes it ask for the path.
  EXPECT_EQ(reply.error(), "Cannot resolve Launcher path: No such file or directory");
}

TEST(LaunchTool, AFailedStartNamesTheProgramAndKeepsThePathCached) {
  Install install;
  put_executable(install.folder, "leasedesk");
  install.starter.failure = "Permission denied";
  auto reply = install.launcher().launch_tool("launch_lease");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Failed to launch Leasedesk: Permission denied");
  // The path is stored before the start is tried, and a failed start does not remove it.
  EXPECT_TRUE(install.cache.look_up("launch_lease"));
}

TEST(LaunchTool, APathWithoutParentFolderIsRefused) {
  Install install;
  put_executable(install.folder, "taxdesk");
  const fs::path before = fs::current_path();
  // Makes the relative name "taxdesk" point to a runnable file. Otherwise look_up would reject it,
  // and the lookup would find the full path instead.
  fs::current_path(install.folder);
  install.cache.store("launch_tax", "taxdesk");
  auto reply = install.launcher().launch_tool("launch_tax");
  // Restored before the assertions, because a failing ASSERT leaves the test at once and later
  // tests would run in the wrong folder.
  fs::current_path(before);
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Cannot resolve directory for Taxdesk");
  EXPECT_TRUE(install.starter.calls.empty());
}

TEST(LaunchTool, TwiceInARowStartsTwice) {
  Install install;
  put_executable(install.folder, "scrubber");
  auto launcher = install.launcher();
  EXPECT_EQ(launcher.launch_tool("launch_sanitizer").value(), "launched");
  // The second launch takes the path from the cache, yet still makes its own start; nothing tracks
  // whether the program is already running.
  EXPECT_EQ(launcher.launch_tool("launch_sanitizer").value(), "launched");
  EXPECT_EQ(install.starter.calls.size(), 2u);
}

TEST(LaunchTool, RefusesANameOutsideTheTable) {
  Install install;
  // Names are compared exactly, so upper case does not match.
  EXPECT_FALSE(install.launcher().launch_tool("LAUNCH_TAX"));
  // A command of toolhub, but not an entry in the tool table.
  EXPECT_FALSE(install.launcher().launch_tool("tool_availability"));
}
