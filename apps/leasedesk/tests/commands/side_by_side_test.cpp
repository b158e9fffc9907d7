// Pieces of work run side by side: each once, and the first exception thrown here
// after every thread has finished.
#include "commands/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

TEST(SideBySide, EveryPieceRunsOnceWhateverTheThreads) {
  for (const std::size_t count : {0u, 1u, 7u, 1000u}) {
    for (const std::size_t threads : {0u, 1u, 3u, 64u}) {
      std::vector<std::atomic<int>> runs(count);
      run_side_by_side(count, [&](std::size_t i) { ++runs[i]; }, threads);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " pieces, " << threads << " threads";
    }
  }
}

TEST(SideBySide, AThrownPieceStopsTheRestAndIsThrownHere) {
  // On one thread no piece after the thrown one begins.
  std::atomic<std::size_t> started{0};
  EXPECT_THROW(run_side_by_side(
                   1000,
                   [&](std::size_t i) {
                     ++started;
                     if (i == 10) throw std::runtime_error("piece 10");
                   },
                   1),
               std::runtime_error);
  EXPECT_EQ(started.load(), 11u);
  // On several, the one exception arrives here once they have all finished.
  std::atomic<int> running{0};
  try {
    run_side_by_side(1000, [&](std::size_t i) {
      ++running;
      if (i % 100 == 7) {
        --running;
        throw std::runtime_error("piece " + std::to_string(i));
      }
      --running;
    });
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("piece ")) << error.what();
  }
  EXPECT_EQ(running.load(), 0);
}

}  // namespace
}  // namespace leasedesk
