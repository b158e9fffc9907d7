// A program killed while it saves: a helper saves a state document in a loop and is
// killed with SIGKILL at random moments. After every kill the document loads at once
// (no recovery needed), its counter never goes back, and the backup is the same
// version or the one before it.
#include "native/state_file.h"

#include "native/testing/temp_dir.h"
#include "state_file_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

pid_t start_save_loop(const fs::path& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(TOLVAR_STATE_SAVE_LOOP, TOLVAR_STATE_SAVE_LOOP, dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

std::int64_t counter_of(const Json& doc) { return doc.at("counter").get<std::int64_t>(); }

TEST(StateFileKill, EveryKillLeavesADocumentThatLoadsAsItIs) {
  TempDir dir("tolvar-kill");
  const auto state = sample_state_file(dir.path());
  std::mt19937 rng(std::random_device{}());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::int64_t last = -1;
  int rounds = 0;
  for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    const pid_t child = start_save_loop(dir.path());
    ASSERT_GT(child, 0);
    // From just after the start to a few saves in (each save flushes four times):
    // some kills land in the first load, most in a save (between its two writes,
    // inside one, at a rename).
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 100000));
    // On a busy machine the helper may not have been scheduled at all by then: once
    // half the rounds have gone by without a save, a round first waits (up to 10 s)
    // for the helper's first saved version, so later kills land in saves.
    if (last <= 0 && rounds >= 5) {
      const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < patience) {
        auto saved = state.format.read(state.paths.active);
        if (saved && counter_of(*saved) > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper stopped on its own (exit " << WEXITSTATUS(status)
                                     << "): a load or save failed";

    auto active = state.format.read(state.paths.active);
    if (!active) {
      ASSERT_FALSE(fs::exists(state.paths.active)) << "round " << rounds << ": " << active.error().text;
      ASSERT_EQ(last, -1) << "a document once saved never disappears";
      continue;
    }
    const std::int64_t now = counter_of(*active);
    EXPECT_GE(now, last) << "round " << rounds << ": a saved version never goes back";
    last = now;
    if (fs::exists(state.paths.backup)) {
      auto backup = state.format.read(state.paths.backup);
      ASSERT_TRUE(backup.ok()) << "round " << rounds << ": " << backup.error().text;
      EXPECT_TRUE(counter_of(*backup) == now || counter_of(*backup) == now - 1)
          << "round " << rounds << ": backup " << counter_of(*backup) << ", active " << now;
    }
    auto loaded = load_state(state);
    ASSERT_TRUE(loaded.ok()) << "round " << rounds << ": " << loaded.error();
    EXPECT_FALSE(loaded->recovered_from_backup) << "round " << rounds;
  }
  EXPECT_GE(rounds, 10) << "too few rounds in the time allowed";
  EXPECT_GT(last, 0) << "the helper hardly got to save: the kills taught nothing";
}

}  // namespace
}  // namespace tolvar
