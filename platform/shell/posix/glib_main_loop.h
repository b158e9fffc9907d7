#pragma once
// The GLib default main context as the bridge's main loop (window and test host).

#include "shell/main_loop.h"

namespace tolvar::shell {

class GlibMainLoop : public MainLoop {
 public:
  // Queues `task` on the default main context; it always runs later, never inside post().
  void post(std::function<void()> task) override;
};

}  // namespace tolvar::shell
