#pragma once
// How long the window waits after an answer before it gives the heap's freed memory back
// to the system. A program that keeps its heap for its next large command (a company
// document's save reads its argument into a tree several times the text's size) keeps
// it for half a minute after the last call that carried a large argument, so that the
// next save finds its pages again; after any other answer (a document's load, a screen's
// reads) the memory goes back once the page's burst of calls has ended.

#include <chrono>
#include <cstddef>
#include <optional>

namespace tolvar::shell {

// A call whose argument text has at least this many characters is a large one.
inline constexpr std::size_t kLargeArgumentChars = 1024 * 1024;
// Long enough that a page's burst of commands (a screen's reads) ends first.
inline constexpr std::chrono::milliseconds kReleaseAfterQuiet{1500};
// How long a kept heap stays kept after the last large call.
inline constexpr std::chrono::milliseconds kHeapKeptAfterLargeCall{30000};

// `since_large_call`: the time since the last answer to a large call; none when the
// program has answered none.
std::chrono::milliseconds heap_release_delay(bool heap_kept, std::optional<std::chrono::milliseconds> since_large_call);

}  // namespace tolvar::shell
