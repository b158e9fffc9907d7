#pragma once
// Modifications that change the rate or the payment of a running lease without
// changing its term or scope: a floating rate change, and a CPI or other index
// escalation (a remeasurement at the unchanged rate under IFRS 16; contingent rent,
// with the liability left as it is, under IFRS for SMEs).

#include "engine/modification_remeasurement.h"

namespace leasedesk {

// Remeasures at `newBorrowingRatePercent` (required, not negative) with the new payment.
tolvar::Result<ModificationEvent> apply_floating_rate_change(const ModificationContext& context,
                                                             const LeaseModification& modification,
                                                             ScheduleState& state);

// IFRS 16: remeasures with the new payment at the lease's rate at commencement (the
// borrowing rate, or the implicit rate when one was solved), whatever rate an earlier
// modification set. IFRS for SMEs: cpi_escalation_event; the rows show the contingent
// rent from this period on and nothing else changes.
tolvar::Result<ModificationEvent> apply_cpi_index_escalation(const ModificationContext& context,
                                                             const LeaseModification& modification,
                                                             ScheduleState& state);

// The IFRS for SMEs escalation: contingent rent = new payment - current level payment,
// rounded; no remeasurement (adjustment 0). Note "Contingent rent — CPI escalation:
// 50.00 per month (IFRS for SMEs Section 20: ...)", after the description and " — "
// when there is one.
tolvar::Result<ModificationEvent> cpi_escalation_event(const LeaseModification& modification,
                                                       const Decimal& current_level_payment, PaymentInterval interval);

}  // namespace leasedesk
