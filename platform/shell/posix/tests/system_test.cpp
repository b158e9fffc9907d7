// The backend's answers about this system: the running executable, which files
// can be started, and the start-up thread's stack.
#include "shell/backend.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <fstream>

namespace tolvar::shell {
namespace {
namespace fs = std::filesystem;

TEST(RunningExecutable, IsThisTestBinary) {
  auto path = running_executable_path();
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_TRUE(path.value().is_absolute());
  // Tied to the file name of the built test binary, so renaming that binary breaks this.
  EXPECT_EQ(path.value().filename(), "shell_posix_tests");
  EXPECT_TRUE(is_runnable_file(path.value()));
  EXPECT_EQ(executable_suffix(), "");
}

TEST(RunnableFile, OnlyRegularFilesWeMayExecuteFollowingLinks) {
  char tmpl[] = "/tmp/tolvar-runnable-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  std::ofstream(dir / "program") << "#!/bin/sh\n";
  fs::permissions(dir / "program", fs::perms::owner_all);
  std::ofstream(dir / "text") << "not executable\n";
  fs::permissions(dir / "text", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(dir / "folder");
  // The folder gets the execute bit as well, so only the regular-file check can refuse it.
  fs::permissions(dir / "folder", fs::perms::owner_all);
  fs::create_symlink(dir / "program", dir / "link");
  // The target is never created, so stat() fails through this link just as it does for the missing
  // name.
  fs::create_symlink(dir / "gone", dir / "broken");
  const struct {
    const char* name;
    bool runnable;
  } cases[] = {
      {"program", true}, {"link", true},     {"text", false},
      {"folder", false}, {"broken", false},  {"missing", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_runnable_file(dir / c.name), c.runnable) << c.name;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(StartUpThread, RunsTheWorkOnAStackOfTheAskedSize) {
  std::size_t stack = 0;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  // The call joins its thread before returning, so the captured locals can be read below without a
  // lock.
  ASSERT_TRUE(run_on_thread_with_stack(8u * 1024u * 1024u, [&] {
    other_thread = pthread_equal(pthread_self(), caller) == 0;
    pthread_attr_t attr;
    // A failed assertion here leaves only the lambda; stack then stays 0 and the size check below
    // fails too.
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  }));
  EXPECT_TRUE(other_thread);
  // The system may give more than the 8388608 bytes asked for, so this is a lower bound.
  EXPECT_GE(stack, 8u * 1024u * 1024u);
}

}  // namespace
}  // namespace tolvar::shell
