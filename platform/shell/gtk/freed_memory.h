#pragma once
// Heap memory that commands freed, given back to the system a moment after the last
// answer. glibc keeps what a thread frees in that thread's arena: a register read,
// verified and printed on a few threads leaves hundreds of MB freed but still held by
// the window's process, at every screen after. A program that keeps its heap for the
// next command (`tolvar::grow_heap_in_large_steps`) gives it back only after half a
// minute without an answer.

#include <glib.h>

namespace tolvar::shell {

class FreedMemoryRelease {
 public:
  FreedMemoryRelease() = default;
  FreedMemoryRelease(const FreedMemoryRelease&) = delete;
  FreedMemoryRelease& operator=(const FreedMemoryRelease&) = delete;
  ~FreedMemoryRelease();

  // (Re)starts the wait on the main loop (1.5 s, or 30 s where the heap is kept for
  // the next command); when it ends with no other answer given meanwhile, the free
  // memory of every arena goes back to the system.
  void after_answer();

 private:
  guint timer_ = 0;
};

}  // namespace tolvar::shell
