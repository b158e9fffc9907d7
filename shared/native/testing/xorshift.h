#pragma once
// A small seeded generator for property tests: the same seed gives the same inputs
// on every run, so a failure can be replayed.

#include <cstdint>

namespace tolvar::testing {

class XorShift {
 public:
  explicit XorShift(std::uint64_t seed) : state_(seed == 0 ? 1 : seed) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_;
};

}  // namespace tolvar::testing
