#pragma once
// Ids of companies and leases: "company-" or "lease-" followed by the milliseconds
// since the Unix epoch (0 for a clock before 1970).

#include "native/clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace leasedesk {

// Whether an id is already in use where the new one will live.
using IdTaken = std::function<bool(std::string_view id)>;

// The next id count: the clock's milliseconds, but always above every count this
// process handed out before, so two ids made in one millisecond still differ.
std::uint64_t next_id_millis(std::chrono::system_clock::time_point now);

// "company-<ms>" / "lease-<ms>" from the clock, moved on by a millisecond while `taken` says the
// id is in use (a clock set back can meet an id made earlier).
std::string new_company_id(const tolvar::Clock& clock, const IdTaken& taken = {});
std::string new_lease_id(const tolvar::Clock& clock, const IdTaken& taken = {});

}  // namespace leasedesk
