// The command table as `<program>-testhost --describe` prints it.
#include "shell/describe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvar::shell {
namespace {
namespace fs = std::filesystem;

// Declaring zeta before alpha makes declaration order differ from alphabetical order, so a sorted
// table would fail here. The Context parameter gets no key, and an optional parameter such as
// count is listed like a required one.
TEST(DescribeCommands, NamesKindsAndKeysInDeclarationOrder) {
  Program program("described");
  program.command("zeta", [](Context&) { return 1; })
      .async_command("export_book", [](Context&, Bytes, std::string) { return 2; }, "bytes", "suggestedName")
      .command("alpha", [](Context&, std::string, bool, std::optional<int>) { return 3; }, "name", "flag", "count")
      .async_command("wait", [](Context&) {})
      .permission_set("page", {"zeta"});  // commands outside the page's grants are listed too
  EXPECT_EQ(write_json_compact(describe_commands(program)),
            R"({"program":"described","commands":[)"
            R"({"name":"zeta","run":"sync","keys":[]},)"
            R"({"name":"export_book","run":"async","keys":["bytes","suggestedName"]},)"
            R"({"name":"alpha","run":"sync","keys":["name","flag","count"]},)"
            R"({"name":"wait","run":"async","keys":[]}]})");
}

TEST(DescribeCommands, ACommandsOwnArgumentLimitIsShown) {
  Program program("described");
  // The limit is set after both commands are declared and finds its command by name. 140 * 1024 *
  // 1024 gives the 146800640 in the output, while load, which has no limit of its own, shows no
  // maxArgumentBytes key at all.
  program.async_command("export_book", [](Context&, std::string_view) { return 2; }, "bytesBase64")
      .command("load", [](Context&) { return 1; })
      .max_argument_bytes("export_book", 140u * 1024u * 1024u);
  EXPECT_EQ(write_json_compact(describe_commands(program)),
            R"({"program":"described","commands":[)"
            R"({"name":"export_book","run":"async","keys":["bytesBase64"],"maxArgumentBytes":146800640},)"
            R"({"name":"load","run":"sync","keys":[]}]})");
}

TEST(DescribeCommands, AProgramWithoutCommandsHasAnEmptyList) {
  EXPECT_EQ(write_json_compact(describe_commands(Program("empty"))), R"({"program":"empty","commands":[]})");
}

struct Finished {
  // Stays -1 when the pipe could not be made; run() also gives -1 for a child ended by a signal,
  // so neither can pass for an exit code.
  int status = -1;
  std::string out;
};

// Runs `argv` with HOME and XDG_DATA_HOME at `home`, collecting standard output.
Finished run(const std::vector<std::string>& argv, const fs::path& home) {
  int pipe_fds[2];
  // With O_CLOEXEC both pipe ends close in the child at execv. The copy that dup2 puts on
  // descriptor 1 does not inherit the flag, so it stays open as the program's standard output.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], 1);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    std::vector<char*> args;
    // execv wants non-const pointers and a null entry at the end. The pointers borrow from argv,
    // which stays alive until the process image is replaced.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, which would otherwise run or be flushed twice.
    _exit(127);
  }
  // While the parent still held a write end, read would never report end of file and the loop
  // below would hang.
  close(pipe_fds[1]);
  Finished result;
  char buffer[4096];
  // Draining the pipe before waitpid matters: a child with more output than the pipe holds would
  // block on writing while the parent waited for it to exit.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class DescribeOption : public ::testing::Test {
 protected:
  fs::path home;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tolvar-describe-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(home, ec);
  }
};

TEST_F(DescribeOption, PrintsTheLinkedProgramsTableAndTouchesNothing) {
  const Finished r = run({TOLVAR_FIXTURE_TESTHOST, "--describe"}, home);
  EXPECT_EQ(r.status, 0);
  // The same table the test host serves: the fixture's description, one line.
  EXPECT_EQ(r.out, write_json_compact(describe_commands(program_description())) + "\n");
  // The comparison above uses the same function on both sides, so these literal entries catch a
  // mistake that both would share.
  EXPECT_NE(r.out.find(R"({"name":"start_process","run":"sync","keys":["program","args","workingDir"]})"),
            std::string::npos);
  EXPECT_NE(r.out.find(R"({"name":"save_text","run":"async","keys":["contents","suggestedName"]})"), std::string::npos);
  // No data folder, no listening line.
  EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(DescribeOption, TakesNoOtherArguments) {
  // The option is tried first and last, so neither position lets extra arguments through. Both
  // runs must exit with 2, print nothing on standard output and leave the home folder empty.
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {TOLVAR_FIXTURE_TESTHOST, "--describe", "--port", "0"},
           {TOLVAR_FIXTURE_TESTHOST, "--port", "0", "--describe"}}) {
    const Finished r = run(argv, home);
    EXPECT_EQ(r.status, 2) << argv.back();
    EXPECT_EQ(r.out, "") << argv.back();
  }
  EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
}  // namespace tolvar::shell
