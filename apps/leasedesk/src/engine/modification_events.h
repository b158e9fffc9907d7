#pragma once
// Applying a lease's modifications inside its schedule: the checks every modification
// passes, the handler of each type, the order within a period, and the event members
// the period's row carries for the journals.

#include "engine/modification_periods.h"
#include "engine/modification_remeasurement.h"
#include "engine/schedule.h"

#include <vector>

namespace leasedesk {

// A modification dated in a period after an early termination of that same period.
std::string modification_after_termination_sentence(const LeaseModification& modification, std::uint32_t period);

// The checks every modification passes (stepped payments only on a structural
// modification; a new payment above zero on every type but an early termination),
// then its type's handler. Changes the state; gives the event.
tolvar::Result<ModificationEvent> apply_modification(const ModificationContext& context,
                                                     const LeaseModification& modification, ScheduleState& state);

// The schedule's hook: in each period, the resolved modifications of that period are
// applied in their sorted order. After every event but a CPI escalation under IFRS for
// SMEs the contingent rent ends, a capped liability's allocation rate and the one-cent
// floor are no longer used. The row carries the note and type of the period's last
// event; its amounts (adjustment, derecognised liability and asset, gain or loss,
// settlement) are the sums over the period's events, so that what the journals post
// from the row is every change the schedule made. `input` must outlive the hook.
PeriodEvents modification_events(const LeaseInput& input, std::vector<ResolvedModification> modifications);

}  // namespace leasedesk
