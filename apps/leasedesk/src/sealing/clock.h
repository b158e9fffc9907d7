#pragma once
// Where sealing reads the current time. The program passes the system clock; tests
// pass a clock that reads a chosen time.

#include <chrono>

namespace leasedesk {

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
};

// The system's clock (UTC by definition of system_clock).
const UtcClock& system_utc_clock();

// A clock that always reads the same time.
class FixedUtcClock final : public UtcClock {
 public:
  explicit FixedUtcClock(std::chrono::system_clock::time_point time) : time_(time) {}
  std::chrono::system_clock::time_point now() const override { return time_; }

 private:
  std::chrono::system_clock::time_point time_;
};

}  // namespace leasedesk
