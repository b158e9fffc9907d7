/*
 * Chooses a thread count from the soft address-space limit; a failed query counts as uncapped.
 */
#include "native/process_limits.h"

#include <sys/resource.h>

namespace tolvar {

std::size_t threads_for_allocating_work(std::size_t most) {
  rlimit cap{};
  if (::getrlimit(RLIMIT_AS, &cap) == 0 && cap.rlim_cur != RLIM_INFINITY) return 1;
  return most;
}

}  // namespace tolvar
