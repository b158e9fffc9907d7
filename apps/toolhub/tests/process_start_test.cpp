// The real process start with stand-in executables: they record that they ran,
// their working folder, where their standard streams go and their parent.
#include "launch.h"
#include "posix_process_start.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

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
  void SetUp() override {
    fs::create_directories(install);
    fs::create_directories(logs);
    setenv("TOOLHUB_STANDIN_LOG", logs.c_str(), 1);
  }
  void TearDown() override { unsetenv("TOOLHUB_STANDIN_LOG"); }
};

}  // namespace

TEST_F(StandinRun, StartsDetachedInItsOwnFolderWithStdioOnDevNull) {
  fs::path program = put_standin(install, "taxdesk");
  PosixProcessStart starter;
  const fs::path before = fs::current_path();
  Status started = starter.start(program, install);
  ASSERT_TRUE(started) << started.error();
  auto found = wait_for_logs(logs, 1);
  ASSERT_EQ(found.size(), 1u);
  auto lines = lines_of(read_file(found[0]));
  ASSERT_EQ(lines.size(), 7u) << read_file(found[0]);
  EXPECT_EQ(lines[0], "ran");
  EXPECT_EQ(fs::path(lines[1]), install);
  EXPECT_EQ(lines[2], "/dev/null");
  EXPECT_EQ(lines[3], "/dev/null");
  EXPECT_EQ(lines[4], "/dev/null");
  EXPECT_NE(lines[5], std::to_string(getpid()));  // adopted by init, not our child
  EXPECT_EQ(lines[6], "0");                        // no arguments
  EXPECT_EQ(fs::current_path(), before);
  // No child of ours is left behind: the intermediate child was reaped.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(StandinRun, LaunchToolStartsTheStandinTwiceAsTwoProcesses) {
  put_standin(install, "vatdesk");
  PosixProcessStart starter;
  ResolvedToolCache cache;
  Launcher launcher(starter, [this]() -> Result<fs::path> { return install / "toolhub"; }, cache);
  ASSERT_EQ(launcher.launch_tool("launch_vat").value(), "launched");
  ASSERT_EQ(launcher.launch_tool("launch_vat").value(), "launched");
  auto found = wait_for_logs(logs, 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0], found[1]);
  for (const auto& log : found) EXPECT_EQ(fs::path(lines_of(read_file(log)).at(1)), install);
}

TEST_F(StandinRun, AFileThatCannotBeExecutedReportsTheSystemMessage) {
  fs::path program = install / "leasedesk";
  write_file(program, std::string("\x7f\x01\x02\x03 not a program"));
  make_executable(program);
  PosixProcessStart starter;
  Status started = starter.start(program, install);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "Exec format error");

  ResolvedToolCache cache;
  Launcher launcher(starter, [this]() -> Result<fs::path> { return install / "toolhub"; }, cache);
  auto reply = launcher.launch_tool("launch_lease");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Failed to launch Leasedesk: Exec format error");
  EXPECT_TRUE(cache.look_up("launch_lease"));
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(StandinRun, AMissingWorkingFolderOrProgramReportsTheSystemMessage) {
  fs::path program = put_standin(install, "fuelbook");
  PosixProcessStart starter;
  Status no_folder = starter.start(program, install / "gone");
  ASSERT_FALSE(no_folder);
  EXPECT_EQ(no_folder.error(), "No such file or directory");
  Status no_program = starter.start(install / "missing", install);
  ASSERT_FALSE(no_program);
  EXPECT_EQ(no_program.error(), "No such file or directory");
}
