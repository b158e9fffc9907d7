// Launching through the shell's real process start, with stand-in executables that
// record that they ran and their working folder. What the start itself guarantees
// (stdio on /dev/null, no zombie, outliving the starter, the system's messages) is
// tested with the shell's backend.
#include "launch.h"

#include "shell/backend.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/wait.h>

using namespace tolvar;
using namespace tolvar::toolhub;
using namespace toolhub_test;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct StandinRun : ::testing::Test {
  TempDir dir;
  fs::path install = dir.path() / "install";
  fs::path logs = dir.path() / "logs";
  std::unique_ptr<shell::ProcessStarter> starter = shell::make_process_starter();
  ResolvedToolCache cache;

  void SetUp() override {
    fs::create_directories(install);
    fs::create_directories(logs);
    setenv("TOOLHUB_STANDIN_LOG", logs.c_str(), 1);
  }
  void TearDown() override { unsetenv("TOOLHUB_STANDIN_LOG"); }

  // toolhub "installed" in `install`, starting programs for real.
  Launcher launcher() {
    return Launcher([this](const shell::ProcessSpec& spec) { return starter->start(spec); },
                    [this]() -> Result<fs::path> { return install / "toolhub"; }, cache);
  }
};

TEST_F(StandinRun, LaunchToolStartsTheStandinTwiceAsTwoProcesses) {
  put_standin(install, "vatdesk");
  Launcher launcher = this->launcher();
  ASSERT_EQ(launcher.launch_tool("launch_vat").value(), "launched");
  ASSERT_EQ(launcher.launch_tool("launch_vat").value(), "launched");
  auto found = wait_for_logs(logs, 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0], found[1]);
  for (const auto& log : found) {
    const auto lines = lines_of(read_file(log));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "ran");
    EXPECT_EQ(fs::path(lines[1]), install);
    EXPECT_EQ(lines[2], "/dev/null");
    EXPECT_EQ(lines[6], "0");  // no arguments
  }
}

TEST_F(StandinRun, AFileThatCannotBeExecutedNamesTheProgramAndTheSystemMessage) {
  fs::path program = install / "leasedesk";
  write_file(program, std::string("\x7f\x01\x02\x03 not a program"));
  make_executable(program);
  auto reply = launcher().launch_tool("launch_lease");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Failed to launch Leasedesk: Exec format error");
  EXPECT_TRUE(cache.look_up("launch_lease"));
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
