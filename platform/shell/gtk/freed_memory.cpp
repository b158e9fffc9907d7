#include "shell/gtk/freed_memory.h"

#include <malloc.h>

namespace tolvar::shell {

namespace {

// Long enough that a page's burst of commands (a screen's reads) ends first.
constexpr guint kQuietMs = 1500;

}  // namespace

FreedMemoryRelease::~FreedMemoryRelease() {
  if (timer_ != 0) g_source_remove(timer_);
}

void FreedMemoryRelease::after_answer() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = g_timeout_add(kQuietMs, +[](gpointer data) -> gboolean {
    static_cast<FreedMemoryRelease*>(data)->timer_ = 0;
    malloc_trim(0);
    return G_SOURCE_REMOVE;
  }, this);
}

}  // namespace tolvar::shell
