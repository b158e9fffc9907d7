#pragma once
// The schedule period from which each lease modification applies, and the order in
// which the schedule applies them.

#include "native/result.h"
#include "records/lease_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace leasedesk {

inline constexpr const char* kModificationWithoutDateOrPeriod = "Modification requires an effective date or period.";

struct ResolvedModification {
  std::uint32_t period = 0;
  // Position in the input's `modifications` list.
  std::size_t index = 0;
};

// `effectiveFromPeriod` when it is not 0; otherwise the period of `effectiveDate`
// counted from the contract start date (period_for_date). Errors: no date, a date
// that cannot be read (start date first), and period_for_date's.
tolvar::Result<std::uint32_t> resolve_modification_period(const LeaseModification& modification,
                                                          const LeaseInput& input);

// Every modification with its period, in input order, then sorted by period; equal
// periods keep their input order. The first failure is returned.
tolvar::Result<std::vector<ResolvedModification>> resolve_modifications(const LeaseInput& input);

// How a modification is named in a sentence: its description when not empty, else its
// type as "FloatingRateChange", "CpiIndexEscalation", ...
std::string modification_label(const LeaseModification& modification);

// The sentence for a modification whose period lies beyond the final schedule period.
std::string modification_beyond_schedule_sentence(const LeaseModification& modification, std::uint32_t period,
                                                  std::uint32_t last_period);

}  // namespace leasedesk
