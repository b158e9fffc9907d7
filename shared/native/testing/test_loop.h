#pragma once
// A main loop for driving the real bridge in a test: posted tasks wait until the
// test pumps them. For tests that link the shell.

#include "shell/bridge.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tolvar::testing {

class TestLoop : public tolvar::shell::MainLoop {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard<std::mutex> g(mutex_);
    tasks_.push_back(std::move(task));
    cv_.notify_all();
  }
  // Runs queued tasks until `done()`; false after ten seconds without it.
  bool pump_until(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_until(lock, until, [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
};

// One call through the bridge, as the page makes it, waited for.
inline tolvar::shell::Reply invoke(tolvar::shell::Bridge& bridge, TestLoop& loop, const std::string& name,
                                   const std::string& args_json) {
  struct Outcome {
    bool done = false;
    tolvar::shell::Reply reply = tolvar::OrderedJson(nullptr);
  };
  auto outcome = std::make_shared<Outcome>();
  bridge.invoke(name, args_json, [outcome](const tolvar::shell::Reply& r) {
    outcome->reply = r;
    outcome->done = true;
  });
  if (!loop.pump_until([&] { return outcome->done; })) {
    return tolvar::fail_with(tolvar::OrderedJson("(no reply within ten seconds)"));
  }
  return outcome->reply;
}

}  // namespace tolvar::testing
