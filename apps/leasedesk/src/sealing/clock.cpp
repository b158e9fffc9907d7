/*
 * Provides one shared, stateless system clock, built on the first call and handed out by reference
 * from then on.
 */
#include "sealing/clock.h"

namespace leasedesk {

namespace {

class SystemUtcClock final : public UtcClock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace

const UtcClock& system_utc_clock() {
  static const SystemUtcClock clock;
  return clock;
}

}  // namespace leasedesk
