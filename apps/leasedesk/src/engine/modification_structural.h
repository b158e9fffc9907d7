#pragma once
// A structural modification or term extension: a new end date (so a new number of
// schedule rows), a new rate, and either one new payment or stepped payments given
// period by period for the rest of the term.

#include "engine/modification_remeasurement.h"
#include "records/financial_terms.h"

#include <cstdint>
#include <map>
#include <vector>

namespace leasedesk {

inline constexpr const char* kNewEndNotAfterRemainingStart =
    "New contract end date must be after the start of the remaining term.";
inline constexpr const char* kSteppedPaymentNotPositive = "Stepped remaining payment amounts must be greater than zero.";
inline constexpr const char* kFirstSteppedPaymentDiffers =
    "New payment amount must equal the first stepped remaining payment.";

// The stepped payments of periods first .. last, by period: exactly one entry per
// period (sorted by period, stably, they must run first, first + 1, ...), each above
// zero, the first equal to `new_payment`. A last period before `first` expects one.
tolvar::Result<std::map<std::uint32_t, Decimal>> stepped_remaining_payments(
    const std::vector<CustomPaymentEntry>& entries, std::uint32_t first, std::uint32_t last,
    const Decimal& new_payment);

// Which schedule row pays each stepped payment. In arrears the payment of period q is
// row q's. In advance it falls due at the start of period q, which row q - 1 shows: the
// payment due at the start of the first period was paid by the row before, and the
// last row pays only the terminal amount.
std::map<std::uint32_t, Decimal> stepped_row_payments(const std::map<std::uint32_t, Decimal>& by_period,
                                                      bool in_advance);

// The last period of a lease whose term a structural modification of period p ends at
// its new end date: the new end is required and must be after the start of the
// remaining term (the start date plus (p - 1) periods); the remaining term is counted
// in whole periods, at least one.
tolvar::Result<std::uint32_t> structural_last_period(const LeaseInput& input, const LeaseModification& modification,
                                                     std::uint32_t p);

// Checks the rate (required, not negative) and the new end date (required, after the
// start of the remaining term: the start date plus (p - 1) periods), moves the last
// period to follow the new end, and remeasures at the new rate with the new payment or
// the stepped payments.
tolvar::Result<ModificationEvent> apply_structural_modification(const ModificationContext& context,
                                                                const LeaseModification& modification,
                                                                ScheduleState& state);

}  // namespace leasedesk
