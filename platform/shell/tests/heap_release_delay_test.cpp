/*
 * Checks, from a table of cases, how long to wait before releasing heap memory, given whether the
 * program keeps its heap and how long ago its last large call was.
 */
#include "shell/heap_release_delay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tolvar::shell {
namespace {

using std::chrono::milliseconds;

// With a kept heap the delay is what remains of 30000 ms, but not less than 1500 ms: 10000 ms
// after the call leaves 20000, while 29000 ms leaves 1000 and is raised to 1500. Without a kept
// heap or a large call it is 1500.
TEST(HeapReleaseDelay, KeptOnlyForHalfAMinuteAfterALargeCall) {
  struct Case {
    const char* name;
    bool heap_kept;
    std::optional<milliseconds> since_large_call;
    milliseconds expected;
  };
  const Case cases[] = {
      {"a program that keeps no heap, just after a large call", false, milliseconds(0), milliseconds(1500)},
      {"a program that keeps no heap, no large call yet", false, std::nullopt, milliseconds(1500)},
      {"kept heap, no large call yet (a document only loaded)", true, std::nullopt, milliseconds(1500)},
      {"kept heap, the large call just answered", true, milliseconds(0), milliseconds(30000)},
      {"kept heap, a read 10 s after the save", true, milliseconds(10000), milliseconds(20000)},
      {"kept heap, a read 29 s after the save", true, milliseconds(29000), milliseconds(1500)},
      {"kept heap, half a minute after the save", true, milliseconds(30000), milliseconds(1500)},
      {"kept heap, long after the save", true, milliseconds(600000), milliseconds(1500)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(heap_release_delay(c.heap_kept, c.since_large_call), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tolvar::shell
