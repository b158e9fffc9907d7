// Pieces of work run side by side: each once, and the first exception thrown here
// after every thread has finished.
#include "commands/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
  std::atomic<std::size_t> started{0};
  EXPECT_THROW(run_side_by_side(100000,
                                [&](std::size_t i) {
                                  ++started;
                                  if (i == 10) throw std::runtime_error("piece 10");
                                }),
               std::runtime_error);
  EXPECT_LT(started.load(), 100000u);
}

}  // namespace
}  // namespace leasedesk
