#include "native/large_text.h"

#include <cstdint>
#include <sys/mman.h>

namespace tolvar {
namespace {

constexpr std::uintptr_t kHugePage = 2u * 1024u * 1024u;

}  // namespace

void reserve_large(std::string& text, std::size_t capacity) {
  text.reserve(capacity);
#ifdef MADV_HUGEPAGE
  // Only whole 2 MiB pages inside the buffer: the advice never reaches memory the
  // buffer does not own.
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t last = (begin + text.capacity()) / kHugePage * kHugePage;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace tolvar
