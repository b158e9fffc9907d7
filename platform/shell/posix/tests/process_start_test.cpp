// The real detached start: with a probe that reports what it inherited, and with
// shell-script stand-ins like the programs toolhub starts.
#include "shell/posix/process_start.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <cerrno>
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
#include <vector>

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
  // Adopted by init (or the nearest subreaper), not our child, in a session of its own.
  EXPECT_NE(pid_of_ppid_line(r), getpid());
  EXPECT_NE(r.find("sid")->second, std::to_string(getsid(0)));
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

TEST_F(ProcessStart, AnEmptyWorkingFolderKeepsOurs) {
  PosixProcessStarter starter;
  ASSERT_TRUE(starter.start({TOLVAR_PROCESS_PROBE, {(dir / "report").string(), (dir / "stop").string()}, {}}).ok());
  auto r = report(dir / "report");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.find("cwd")->second, fs::current_path().string());
}

// Failures carry the system's own message, so a caller can put it in its own sentence.
TEST_F(ProcessStart, FailuresAreTheSystemsMessage) {
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "not a program") << "\x7f\x01\x02\x03 not a program";
  fs::permissions(dir / "not a program", fs::perms::owner_all);
  std::ofstream(dir / "no permission") << "#!/bin/sh\nexit 0\n";
  struct Case {
    const char* why;
    ProcessSpec spec;
    std::string error;
  } cases[] = {
      {"missing program", {dir / "missing", {}, dir}, "No such file or directory"},
      {"missing working folder", {TOLVAR_PROCESS_PROBE, {"x", "y"}, dir / "gone"}, "No such file or directory"},
      {"not an executable format", {dir / "not a program", {}, dir}, "Exec format error"},
      {"no execute permission", {dir / "no permission", {}, dir}, "Permission denied"},
      {"a folder", {dir / "folder", {}, dir}, "Permission denied"},
      {"relative path", {"relative/path", {}, {}}, "The program path is not absolute."},
  };
  PosixProcessStarter starter;
  for (const auto& c : cases) {
    const Status started = starter.start(c.spec);
    ASSERT_FALSE(started.ok()) << c.why;
    EXPECT_EQ(started.error(), c.error) << c.why;
  }
  // Nothing of a failed start is left to reap either.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A stand-in program: when started it writes, to $TOLVAR_STANDIN_LOG/<name>.<pid>,
// that it ran, its working folder, where its standard input, output and error go,
// its parent process id and its argument count.
fs::path put_standin(const fs::path& folder, const std::string& name) {
  const fs::path path = folder / name;
  std::ofstream(path) << "#!/bin/sh\n"
                         "log=\"$TOLVAR_STANDIN_LOG/" << name << ".$$\"\n"
                         "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                         "{ echo ran; pwd; echo \"$in\"; echo \"$out\"; echo \"$err\";\n"
                         "  awk '{print $4}' /proc/$$/stat; echo \"$#\"; } > \"$log.tmp\"\n"
                         "mv \"$log.tmp\" \"$log\"\n";
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ProcessStart, AStandinRunsDetachedInItsOwnFolderWithNoArgumentsAndOurEnvironment) {
  const fs::path install = dir / "install";
  const fs::path logs = dir / "logs";
  fs::create_directories(install);
  fs::create_directories(logs);
  setenv("TOLVAR_STANDIN_LOG", logs.c_str(), 1);  // reaches the stand-in only through our environment
  const fs::path program = put_standin(install, "taxdesk");
  const fs::path before = fs::current_path();
  PosixProcessStarter starter;
  const Status started = starter.start({program, {}, install});
  unsetenv("TOLVAR_STANDIN_LOG");
  ASSERT_TRUE(started.ok()) << started.error();
  std::vector<fs::path> found;
  for (int i = 0; i < 500 && found.empty(); ++i) {
    for (const auto& entry : fs::directory_iterator(logs)) {
      if (entry.path().extension() != ".tmp") found.push_back(entry.path());
    }
    if (found.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(found.size(), 1u);
  const auto lines = lines_of(found[0]);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "ran");
  EXPECT_EQ(fs::path(lines[1]), install);
  EXPECT_EQ(lines[2], "/dev/null");
  EXPECT_EQ(lines[3], "/dev/null");
  EXPECT_EQ(lines[4], "/dev/null");
  EXPECT_NE(lines[5], std::to_string(getpid()));  // adopted by init, not our child
  EXPECT_EQ(lines[6], "0");                        // no arguments
  EXPECT_EQ(fs::current_path(), before);
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace tolvar::shell
