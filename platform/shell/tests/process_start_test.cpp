#include "shell/posix/process_start.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace tolvar::shell {
namespace {
namespace fs = std::filesystem;

class ProcessStart : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/tolvar-process-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::ofstream(dir / "stop");  // lets any probe still waiting end
    std::error_code ec;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::remove_all(dir, ec);
  }

  // Waits for the probe's report and parses its key=value lines.
  std::multimap<std::string, std::string> report(const fs::path& file) {
    for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::multimap<std::string, std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.emplace(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    return out;
  }
};

pid_t pid_of_ppid_line(const std::multimap<std::string, std::string>& r) { return std::stoi(r.find("ppid")->second); }

TEST_F(ProcessStart, StdioOnDevNullNoDescriptorsAndTheGivenFolder) {
  // A descriptor of ours without close-on-exec must still not reach the child.
  const int leaked = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(leaked, 0);
  PosixProcessStarter starter;
  const fs::path work = dir / "work folder";
  fs::create_directories(work);
  ASSERT_TRUE(starter.start({TOLVAR_PROCESS_PROBE, {(dir / "report").string(), (dir / "stop").string()}, work}).ok());
  auto r = report(dir / "report");
  ::close(leaked);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.find("fd0")->second, "/dev/null");
  EXPECT_EQ(r.find("fd1")->second, "/dev/null");
  EXPECT_EQ(r.find("fd2")->second, "/dev/null");
  EXPECT_EQ(r.count("extra"), 0u) << r.find("extra")->second;
  EXPECT_EQ(r.find("cwd")->second, work.string());
  // Adopted by init (or the nearest subreaper), not our child.
  EXPECT_NE(pid_of_ppid_line(r), getpid());
}

TEST_F(ProcessStart, NoShellParsesThePathOrTheArguments) {
  // A program path and arguments full of shell syntax are used as they stand.
  const fs::path odd = dir / "a b;c $(x) 'q'";
  fs::create_directories(odd);
  fs::copy_file(TOLVAR_PROCESS_PROBE, odd / "probe; echo hacked");
  PosixProcessStarter starter;
  const fs::path out = dir / "out; touch injected";
  ASSERT_TRUE(starter.start({odd / "probe; echo hacked", {out.string(), (dir / "stop").string()}, dir}).ok());
  EXPECT_FALSE(report(out).empty());
  EXPECT_FALSE(fs::exists(dir / "injected"));
}

TEST_F(ProcessStart, NoZombieIsLeftBehind) {
  PosixProcessStarter starter;
  std::ofstream(dir / "stop");  // the probe ends at once
  ASSERT_TRUE(starter.start({TOLVAR_PROCESS_PROBE, {(dir / "report").string(), (dir / "stop").string()}, dir}).ok());
  EXPECT_FALSE(report(dir / "report").empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // We have no child at all: neither the program nor an intermediate is ours to reap.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessStart, ChildKeepsRunningAfterTheStarterExits) {
  const fs::path report_file = dir / "report";
  const pid_t starter_pid = fork();
  ASSERT_GE(starter_pid, 0);
  if (starter_pid == 0) {
    PosixProcessStarter starter;
    const bool ok = starter.start({TOLVAR_PROCESS_PROBE, {report_file.string(), (dir / "stop").string()}, dir}).ok();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(starter_pid, &status, 0), starter_pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto r = report(report_file);
  ASSERT_FALSE(r.empty());
  // The probe outlived its starter: find it by its report and check it is alive.
  bool alive = false;
  DIR* proc = opendir("/proc");
  while (dirent* e = readdir(proc)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream cmdline("/proc/" + std::string(e->d_name) + "/cmdline");
    std::string args((std::istreambuf_iterator<char>(cmdline)), {});
    if (args.find(report_file.string()) != std::string::npos) {
      std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
      std::string s((std::istreambuf_iterator<char>(stat)), {});
      const char state = s[s.rfind(')') + 2];
      alive = state != 'Z' && kill(pid, 0) == 0;
    }
  }
  closedir(proc);
  EXPECT_TRUE(alive);
  EXPECT_NE(pid_of_ppid_line(r), starter_pid);
}

TEST_F(ProcessStart, FailuresAreSentences) {
  PosixProcessStarter starter;
  auto missing = starter.start({dir / "missing", {}, dir});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().rfind("Cannot start " + (dir / "missing").string() + ": ", 0), 0u) << missing.error();
  auto relative = starter.start({"relative/path", {}, {}});
  EXPECT_FALSE(relative.ok());
}

}  // namespace
}  // namespace tolvar::shell
