/*
 * Answers every call with one shared clock, built on first use, which holds no state.
 */
#include "native/clock.h"

namespace tolvar {

namespace {

class SystemTime final : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace

const Clock& system_time() {
  static const SystemTime clock;
  return clock;
}

}  // namespace tolvar
