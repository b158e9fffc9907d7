/*
 * Turns the time since the last large call into a wait that is never below the quiet period.
 */
#include "shell/heap_release_delay.h"

#include <algorithm>

namespace tolvar::shell {

std::chrono::milliseconds heap_release_delay(bool heap_kept, std::optional<std::chrono::milliseconds> since_large_call) {
  if (!heap_kept || !since_large_call || *since_large_call >= kHeapKeptAfterLargeCall) return kReleaseAfterQuiet;
  // At 10000 ms, 20000 remain; at 29000 only 1000 remain, so 1500 wins.
  return std::max(kReleaseAfterQuiet, kHeapKeptAfterLargeCall - *since_large_call);
}

}  // namespace tolvar::shell
