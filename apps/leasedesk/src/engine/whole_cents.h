#pragma once
// Money amounts of a lease input must be whole cents: a schedule, journal or balance
// built from a fraction of a cent cannot add up exactly, so such an amount is refused
// before anything is calculated.

#include "native/result.h"
#include "records/lease_input.h"

namespace leasedesk {

// In this order: the payment amount, each custom cash-flow amount, the balloon payment
// and the guaranteed residual value; for a capitalised lease also the prepayments,
// initial direct costs, lease incentive and restoration cost estimate (which make up
// the right-of-use asset) and the liability and right-of-use asset at import; for every
// lease then, of each modification, its new payment amount (not for an early
// termination), settlement amount and stepped remaining payments. The first amount that rounding to cents would change fails with
// "<label> must be entered in whole cents; received <the amount as entered>."
tolvar::Status check_whole_cents(const LeaseInput& input, bool capitalised);

}  // namespace leasedesk
