#pragma once
// Heap memory that commands freed, given back to the system a moment after the last
// answer. glibc keeps what a thread frees in that thread's arena: a register read,
// verified and printed on a few threads leaves hundreds of MB freed but still held by
// the window's process, at every screen after. A program that keeps its heap for the
// next command (`tolvar::grow_heap_in_large_steps`) gives it back only half a minute
// after its last call with a large argument (shell/heap_release_delay.h).

#include <glib.h>

#include <chrono>
#include <optional>

namespace tolvar::shell {

class FreedMemoryRelease {
 public:
  FreedMemoryRelease() = default;
  FreedMemoryRelease(const FreedMemoryRelease&) = delete;
  FreedMemoryRelease& operator=(const FreedMemoryRelease&) = delete;
  ~FreedMemoryRelease();

  // (Re)starts the wait on the main loop (heap_release_delay); when it ends with no
  // other answer given meanwhile, the free memory of every arena goes back to the
  // system. `large_call`: the answered call carried a large argument.
  void after_answer(bool large_call);

 private:
  guint timer_ = 0;
  std::optional<std::chrono::steady_clock::time_point> last_large_call_;
};

}  // namespace tolvar::shell
