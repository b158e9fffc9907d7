/*
 * Turns the start of each modification, given as a period number or a date, into a schedule period
 * and puts the list in the order of application. Each period travels with the position of its
 * modification in the input, so sorting leaves the input untouched and the caller can still find
 * the full record. The text functions name a modification in the messages about those that cannot
 * be applied.
 */
#include "engine/modification_periods.h"

#include "core/calendar.h"
#include "engine/lease_periods.h"

#include <algorithm>

namespace leasedesk {

tolvar::Result<std::uint32_t> resolve_modification_period(const LeaseModification& modification,
                                                          const LeaseInput& input) {
  // A period number wins over a date, which is then not read. It is returned as given, without
  // comparing it with the length of the schedule.
  if (modification.effective_from_period != 0) return modification.effective_from_period;
  if (!modification.effective_date) return tolvar::fail(kModificationWithoutDateOrPeriod);
  auto start = parse_iso_date(input.contract.start_date);
  if (!start) return tolvar::fail(start.error());
  auto effective = parse_iso_date(*modification.effective_date);
  if (!effective) return tolvar::fail(effective.error());
  return period_for_date(*start, *effective, input.financial.payment_interval);
}

tolvar::Result<std::vector<ResolvedModification>> resolve_modifications(const LeaseInput& input) {
  std::vector<ResolvedModification> resolved;
  resolved.reserve(input.modifications.size());
  for (std::size_t i = 0; i < input.modifications.size(); ++i) {
    auto period = resolve_modification_period(input.modifications[i], input);
    if (!period) return tolvar::fail(period.error());
    resolved.push_back({*period, i});
  }
  // Input periods 7, 3, 7 become (3, index 1), (7, index 0), (7, index 2). A plain sort could swap
  // the two 7s and so change which is applied first. The binary search in modification_events
  // relies on the ascending periods.
  std::stable_sort(resolved.begin(), resolved.end(),
                   [](const ResolvedModification& a, const ResolvedModification& b) { return a.period < b.period; });
  return resolved;
}

std::string modification_label(const LeaseModification& modification) {
  if (!modification.description.empty()) return modification.description;
  switch (modification.modification_type) {
    case LeaseModificationType::kFloatingRateChange: return "FloatingRateChange";
    case LeaseModificationType::kCpiIndexEscalation: return "CpiIndexEscalation";
    case LeaseModificationType::kStructuralModification: return "StructuralModification";
    case LeaseModificationType::kPartialTermination: return "PartialTermination";
    case LeaseModificationType::kScopeIncrease: return "ScopeIncrease";
    case LeaseModificationType::kEarlyTermination: return "EarlyTermination";
  }
  return "";
}

// Only words the message; comparing the period with last_period is left to the caller.
std::string modification_beyond_schedule_sentence(const LeaseModification& modification, std::uint32_t period,
                                                  std::uint32_t last_period) {
  return "Modification '" + modification_label(modification) + "' takes effect from period " +
         std::to_string(period) + ", which is beyond the final schedule period (" + std::to_string(last_period) +
         "). Correct the effective date/period or remove the modification.";
}

}  // namespace leasedesk
