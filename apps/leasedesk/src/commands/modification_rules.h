#pragma once
// Turning the modification the page sends into the one stored on the lease: checked
// against the rules of its type, brought into range, given its effective period,
// its remaining payments renumbered from that period and a description.

#include "native/result.h"
#include "records/lease_input.h"
#include "records/modification.h"

#include <string>
#include <vector>

namespace leasedesk {

// Stable by period, ascending.
std::vector<CustomPaymentEntry> sort_remaining_payments(std::vector<CustomPaymentEntry> entries);

// The description a modification gets when the user gave none: the type's label,
// " effective " and the date, then the type's figures (amounts with two decimals
// cut, rates rounded to two and scope percents to one decimal).
std::string default_modification_description(const LeaseModification& modification);

// Checks and completes the payload for the lease it modifies, in this order: the
// percents (finite and decimal), the ranges (payment and settlement clamped, rate
// into 0..100, description cut to 300 characters), a payment above zero (except an
// early termination), stepped payments only on a structural modification, the
// type's own requirements, then the effective period of the date counted in the
// lease's payment intervals from its start.
tolvar::Result<LeaseModification> complete_modification(const LeaseModificationPayload& payload,
                                                        const LeaseInput& lease);

}  // namespace leasedesk
