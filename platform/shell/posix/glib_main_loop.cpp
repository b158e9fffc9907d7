/*
 * Passes each task to GLib as a heap copy, which the source's destroy callback frees.
 */
#include "shell/posix/glib_main_loop.h"

#include <glib.h>

namespace tolvar::shell {

void GlibMainLoop::post(std::function<void()> task) {
  auto* heap = new std::function<void()>(std::move(task));
  // Default priority, above the usual idle one, keeps tasks from waiting behind redraws.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removing the source makes the task run once and triggers the delete.
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tolvar::shell
