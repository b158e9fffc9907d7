// Threads for allocating work: as many as asked, but one once the address space is
// capped (tried in a child process, whose cap cannot reach the other tests).
#include "native/process_limits.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvar {
namespace {

TEST(ProcessLimits, OneThreadWhenTheAddressSpaceIsCapped) {
  EXPECT_EQ(threads_for_allocating_work(6), 6u);
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit cap{};
    ::getrlimit(RLIMIT_AS, &cap);
    cap.rlim_cur = std::size_t{64} << 30;
    ::setrlimit(RLIMIT_AS, &cap);
    std::_Exit(threads_for_allocating_work(6) == 1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tolvar
