#include "shell/gtk/freed_memory.h"

#include "native/heap_steps.h"

#include <malloc.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace tolvar::shell {

namespace {

// Long enough that a page's burst of commands (a screen's reads) ends first.
constexpr guint kQuietMs = 1500;

std::atomic<bool> releasing{false};

// On a thread of its own: giving back several hundred MB scattered over the arenas
// takes the better part of a second (madvise on every free run of pages), which on the
// main loop would stop the window. Each arena is locked only while it is walked.
void release_in_background() {
  if (releasing.exchange(true)) return;
  try {
    std::thread([] {
      malloc_trim(0);
      releasing = false;
    }).detach();
  } catch (const std::system_error&) {
    releasing = false;  // no thread to be had: the memory stays held until the next try
  }
}

}  // namespace

FreedMemoryRelease::~FreedMemoryRelease() {
  if (timer_ != 0) g_source_remove(timer_);
}

void FreedMemoryRelease::after_answer() {
  // A program that keeps its heap for its next large command (a document save that
  // would pay for every page again) keeps it.
  if (heap_kept_for_next_command()) return;
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = g_timeout_add(kQuietMs, +[](gpointer data) -> gboolean {
    static_cast<FreedMemoryRelease*>(data)->timer_ = 0;
    release_in_background();
    return G_SOURCE_REMOVE;
  }, this);
}

}  // namespace tolvar::shell
