/*
 * Makes ids from the clock and one atomic counter shared by company and lease ids. The counter
 * starts at 0 in each process, so the taken callback covers ids made in earlier runs.
 */
#include "companies/ids.h"

#include <atomic>

namespace leasedesk {

namespace {

std::atomic<std::uint64_t> last_issued{0};

std::uint64_t millis_since_epoch(std::chrono::system_clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // A negative count would wrap to a huge value in the unsigned cast.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::string new_id(std::string_view prefix, const tolvar::Clock& clock, const IdTaken& taken) {
  for (;;) {
    std::string id = std::string(prefix) + std::to_string(next_id_millis(clock.now()));
    if (!taken || !taken(id)) return id;
  }
}

}  // namespace

std::uint64_t next_id_millis(std::chrono::system_clock::time_point now) {
  const std::uint64_t wanted = millis_since_epoch(now);
  std::uint64_t last = last_issued.load();
  for (;;) {
    // At clock 5000 with last 5000, next is 5001. A failed exchange reloads last, and next is
    // worked out again.
    const std::uint64_t next = wanted > last ? wanted : last + 1;
    if (last_issued.compare_exchange_weak(last, next)) return next;
  }
}

std::string new_company_id(const tolvar::Clock& clock, const IdTaken& taken) { return new_id("company-", clock, taken); }
std::string new_lease_id(const tolvar::Clock& clock, const IdTaken& taken) { return new_id("lease-", clock, taken); }

}  // namespace leasedesk
