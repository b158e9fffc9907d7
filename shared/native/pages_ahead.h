#pragma once
// Fresh memory for a long text, faulted in ahead of the one thread that writes it, by
// threads that would otherwise sit waiting for their turn to write.
//
// On this kind of machine the first touch of fresh memory is dear (a fault the
// hypervisor handles too): copying a 45 MB reply into a new buffer spent 0.4–0.5 s in
// faults, during which every other worker waited for its turn to append. Faulted here,
// the pages are in place when the writer reaches them, and the writer only copies.
// The text's bytes are never touched: the pages are asked for (MADV_POPULATE_WRITE),
// not written.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>

namespace tolvar {

class PagesAhead {
 public:
  // Faults at most `lead` bytes past what the writer has written.
  explicit PagesAhead(std::size_t lead) : lead_(lead) {}

  // The buffer of `text` from its present end: called by the writer once it has
  // reserved the buffer, and again once it has moved it.
  void follow(const std::string& text);
  // Called by the writer before it moves the buffer: waits for the faults under way
  // and starts none until follow().
  void leave();
  // The writer's progress: the text's size now.
  void written(std::size_t size) { written_.store(reinterpret_cast<std::uintptr_t>(base_) + size, std::memory_order_relaxed); }
  // Faults the next 2 MiB of the buffer within `lead` of the writer. False when there
  // is nothing to fault now (the writer is not far enough on, the buffer is faulted to
  // its end, or this system cannot fault memory ahead).
  bool fault_next();

 private:
  std::size_t lead_;
  std::shared_mutex moving_;
  const char* base_ = nullptr;
  std::uintptr_t end_ = 0;
  std::atomic<std::uintptr_t> next_{0};
  std::atomic<std::uintptr_t> written_{0};
  std::atomic<bool> unsupported_{false};
};

}  // namespace tolvar
