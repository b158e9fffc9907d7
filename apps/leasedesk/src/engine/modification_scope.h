#pragma once
// Changes in the scope of a lease: a partial termination (a decrease in scope, part of
// the liability and asset derecognised with a gain or loss, the rest remeasured) and a
// scope increase that is not a separate lease (the liability remeasured, the asset
// moving by the same amount).

#include "engine/modification_remeasurement.h"

namespace leasedesk {

inline constexpr const char* kPartialTerminationNeedsPercent =
    "Partial termination requires scope decrease percent (IFRS 16.46).";
inline constexpr const char* kScopeDecreaseOutOfRange = "Scope decrease percent must be greater than 0 and less than 100.";
inline constexpr const char* kPartialTerminationNeedsRate =
    "Partial termination requires a revised borrowing rate at the effective date.";
inline constexpr const char* kScopeIncreaseNeedsRate =
    "Scope increase requires a revised borrowing rate at the effective date.";

// Derecognises the percent of the opening liability and of the asset's carrying
// amount (each rounded; the gain or loss is their difference), then remeasures what
// remains at the revised rate with the new payment.
tolvar::Result<ModificationEvent> apply_partial_termination(const ModificationContext& context,
                                                            const LeaseModification& modification,
                                                            ScheduleState& state);

// Remeasures at the revised rate with the new payment; the asset moves by the same
// amount as the liability. A movement that would take the asset below zero is refused:
// "Scope increase: liability movement (-9000.00) must equal ROU movement (-8000.00)
// per IFRS 16.45."
tolvar::Result<ModificationEvent> apply_scope_increase(const ModificationContext& context,
                                                       const LeaseModification& modification, ScheduleState& state);

}  // namespace leasedesk
