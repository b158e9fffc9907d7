#pragma once
// Early termination of the whole lease: the liability and the asset are derecognised
// in full, a settlement is payable or receivable, the difference is the gain or loss,
// and the schedule ends with the termination's row.

#include "engine/modification_remeasurement.h"

namespace leasedesk {

// Settlement S = `settlementAmount` (0 when absent); gain or loss = opening liability -
// carrying amount - S, rounded. The row opens at 0 and pays nothing: the settlement
// takes the place of every payment still due, the balloon and guaranteed residual
// included. The last period becomes p.
tolvar::Result<ModificationEvent> apply_early_termination(const ModificationContext& context,
                                                          const LeaseModification& modification,
                                                          ScheduleState& state);

}  // namespace leasedesk
