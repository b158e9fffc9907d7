#pragma once
// Timestamps of the lease records as RFC 3339 text in UTC. The functions that take
// a time are pure; only the `now_` forms read a clock, the one they are given.

#include "native/clock.h"

#include <chrono>
#include <string>

namespace leasedesk {

// UTC with the numeric offset "+00:00" and as many fraction digits (none, 3, 6 or
// 9) as the time needs: "2026-08-03T09:15:42+00:00", "2026-08-03T09:15:42.120+00:00".
// The form of a lease's `updatedAt` and an audit event's `timestamp`.
std::string format_rfc3339(std::chrono::system_clock::time_point time);

// UTC to whole seconds with the suffix "Z", the fraction dropped:
// "2026-08-03T09:15:42Z". The form of a provenance's `calculatedAtUtc`.
std::string format_rfc3339_seconds(std::chrono::system_clock::time_point time);

// format_rfc3339 of the clock's time.
std::string now_rfc3339(const tolvar::Clock& clock);

}  // namespace leasedesk
