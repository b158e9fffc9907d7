#include "shell/gtk/freed_memory.h"

#include "native/heap_steps.h"
#include "shell/heap_release_delay.h"

#include <malloc.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace tolvar::shell {

namespace {

std::atomic<bool> releasing{false};

// On a thread of its own: giving back several hundred MB scattered over the arenas
// takes the better part of a second (madvise on every free run of pages), which on the
// main loop would stop the window. Each arena is locked only while it is walked (a
// program with one arena waits for the whole walk if it allocates meanwhile: 0.65 s for
// 650 MB, hence the longer quiet time there).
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

void FreedMemoryRelease::after_answer(bool large_call) {
  if (timer_ != 0) g_source_remove(timer_);
  const auto now = std::chrono::steady_clock::now();
  if (large_call) last_large_call_ = now;
  std::optional<std::chrono::milliseconds> since;
  if (last_large_call_) since = std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_large_call_);
  const auto delay = heap_release_delay(heap_kept_for_next_command(), since);
  timer_ = g_timeout_add(static_cast<guint>(delay.count()), +[](gpointer data) -> gboolean {
    static_cast<FreedMemoryRelease*>(data)->timer_ = 0;
    release_in_background();
    return G_SOURCE_REMOVE;
  }, this);
}

}  // namespace tolvar::shell
