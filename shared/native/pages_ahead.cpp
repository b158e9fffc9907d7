#include "native/pages_ahead.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/mman.h>

namespace tolvar {
namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = 2u * 1024u * 1024u;

}  // namespace

void PagesAhead::follow(const std::string& text) {
  std::unique_lock<std::shared_mutex> lock(moving_);
  base_ = text.data();
  const auto begin = reinterpret_cast<std::uintptr_t>(base_);
  // Whole pages only: the page the text ends in is already there, and the last page
  // may be shared with whatever follows the buffer.
  end_ = (begin + text.capacity()) / kPage * kPage;
  next_.store((begin + text.size() + kHugePage - 1) / kHugePage * kHugePage);
  written_.store(begin + text.size());
}

void PagesAhead::leave() {
  std::unique_lock<std::shared_mutex> lock(moving_);
  end_ = 0;
}

bool PagesAhead::fault_next() {
#ifdef MADV_POPULATE_WRITE
  if (unsupported_.load(std::memory_order_relaxed)) return false;
  std::shared_lock<std::shared_mutex> lock(moving_);
  std::uintptr_t at = next_.load();
  for (;;) {
    const std::uintptr_t limit = std::min(end_, written_.load(std::memory_order_relaxed) + lead_);
    if (at >= limit) return false;
    if (next_.compare_exchange_weak(at, at + kHugePage)) break;
  }
  const std::uintptr_t stop = std::min(at + kHugePage, end_);
  if (::madvise(reinterpret_cast<void*>(at), stop - at, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
    unsupported_ = true;  // a kernel older than the advice
  }
  return true;
#else
  return false;
#endif
}

}  // namespace tolvar
