/*
 * Sets glibc's process-wide malloc options and keeps one flag recording that large steps were
 * asked for; the flag is set even where the options do not exist.
 */
#include "native/heap_steps.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tolvar {

namespace {
bool kept = false;
}  // namespace

bool heap_kept_for_next_command() { return kept; }

void grow_heap_in_large_steps() {
  kept = true;
  one_heap_for_every_thread();
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

void one_heap_for_every_thread() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tolvar
