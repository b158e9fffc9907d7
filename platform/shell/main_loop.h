#pragma once
// The event loop the bridge answers on (the window's, or the test host's).

#include <functional>

namespace tolvar::shell {

class MainLoop {
 public:
  virtual ~MainLoop() = default;
  // Queues `task` to run later on the loop's thread, never inside post(). Callable
  // from any thread.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace tolvar::shell
