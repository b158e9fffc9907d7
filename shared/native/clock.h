#pragma once
// Where code reads the current time: timestamps, ids and the names of backups.
// Programs reach it through the shell's context, which reads the system clock unless
// a test gave it a clock of its own.

#include <chrono>

namespace tolvar {

class Clock {
 public:
  virtual ~Clock() = default;
  // UTC, as std::chrono::system_clock counts it.
  virtual std::chrono::system_clock::time_point now() const = 0;
};

// The system's clock.
const Clock& system_time();

// A clock that always reads the same time.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::chrono::system_clock::time_point time) : time_(time) {}
  std::chrono::system_clock::time_point now() const override { return time_; }

 private:
  std::chrono::system_clock::time_point time_;
};

}  // namespace tolvar
