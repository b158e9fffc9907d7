#pragma once
// What every lease modification shares: the event it leaves on the row of its period,
// the checks of its rate members, the note of a remeasurement, and the remeasurement
// itself, which switches the schedule to the new payments and rate from the period on
// and revalues the liability at that rate.

#include "engine/schedule.h"
#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace leasedesk {

inline constexpr const char* kNewPaymentNotPositive = "Modification new payment amount must be greater than zero.";
inline constexpr const char* kSteppedPaymentsOnlyStructural =
    "Stepped remaining payments are only supported on structural modifications / term extensions.";
inline constexpr const char* kNegativeBorrowingRate = "Borrowing rate cannot be negative.";
inline constexpr const char* kFloatingRateNeedsRate = "Floating rate change requires a new borrowing rate.";
inline constexpr const char* kStructuralNeedsRate = "Structural modification requires a new borrowing rate.";
inline constexpr const char* kStructuralNeedsEndDate = "Structural modification requires a new contract end date.";

// Where a modification is applied: the lease, what stays fixed while its schedule runs,
// and the period p from which the modification takes effect.
struct ModificationContext {
  const LeaseInput& input;
  const ScheduleSetup& setup;
  std::uint32_t period = 0;
};

// What a modification leaves for the row of its period.
struct ModificationEvent {
  LeaseModificationType type = LeaseModificationType::kFloatingRateChange;
  std::string note;
  // Every type but early termination (0 for a CPI escalation under IFRS for SMEs).
  std::optional<Decimal> remeasurement_adjustment;
  // A CPI escalation under IFRS for SMEs: the rent per period above the level payment,
  // expensed as incurred.
  std::optional<Decimal> contingent_rent;
  // Partial and early termination.
  std::optional<Decimal> derecognised_liability;
  std::optional<Decimal> derecognised_rou;
  std::optional<Decimal> gain_loss;
  // Early termination: positive when payable by the lessee, negative when receivable.
  std::optional<Decimal> settlement;
};

// The rate member of a floating rate change, or kFloatingRateNeedsRate.
tolvar::Result<double> require_new_borrowing_rate(const std::optional<double>& rate_percent);
// The rate member of a structural modification, or kStructuralNeedsRate.
tolvar::Result<double> require_structural_rate(const std::optional<double>& rate_percent);
// The new end of a structural modification, or kStructuralNeedsEndDate.
tolvar::Result<std::string> require_new_contract_end_date(const std::optional<std::string>& end_date);

// "Floating rate change — payment 1050.00, rate 9.50% p.a." (the payment cut to two
// places, the rate rounded to two).
std::string modification_event_note(LeaseModificationType type, const Decimal& new_payment, double rate_percent);

// The event of a remeasuring modification: its adjustment, and its own description as
// the note, or the generated one when it has none.
ModificationEvent remeasurement_event(const LeaseModification& modification, double rate_percent,
                                      const Decimal& adjustment);

// The payments and rate a remeasurement puts in force from period p on.
struct RemeasuredTerms {
  // The annual percent the schedule reports as the current rate.
  double rate_percent = 0.0;
  // The periodic rate of the remeasurement, which the rows charge from then on.
  Decimal periodic_rate;
  Decimal level_payment;
  // Stepped payments by schedule row (see stepped_row_payments); none for level.
  std::optional<std::map<std::uint32_t, Decimal>> stepped_rows;
};

// Switches the schedule to `terms` from period p on and remeasures the liability: the
// new liability is the value, at the terms' rate, of every payment the rows p .. last
// will make under them (the terminal amount included, rent-free rows excluded),
// rounded to cents; row p opens at it. The adjustment is that liability less the
// opening the schedule carried, so a lease remeasured on its own terms adjusts only by
// the cents its rounded rows had drifted from the exact balance. The right-of-use
// asset moves by the same adjustment (never below zero) and is depreciated over the
// rows left. Returns the adjustment.
tolvar::Result<Decimal> remeasure(const ModificationContext& context, const RemeasuredTerms& terms,
                                  ScheduleState& state);

}  // namespace leasedesk
