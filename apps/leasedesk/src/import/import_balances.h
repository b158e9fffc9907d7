#pragma once
// What the engine expects a take-on lease to carry at its import date: the imported
// liability turned into the level payment that settles it over the periods still
// to pay, that payment valued over the whole term, and both the liability and the
// right-of-use asset run forward to the import date. Imports compare the balances
// they are given with these and warn at a difference of more than a cent.

#include "core/decimal.h"
#include "native/result.h"
#include "records/enums.h"
#include "records/lease_input.h"

#include <cstdint>

namespace leasedesk {

struct ExpectedBalances {
  Decimal liability;
  Decimal rou;
};

// The input must carry migration balances. Errors are the engine's.
tolvar::Result<ExpectedBalances> expected_balances_at_import(const LeaseInput& input);

// The level payment, rounded to cents, that settles the liability at import over the
// periods still to pay (from the period of the import date to the last).
tolvar::Result<Decimal> take_on_level_payment(const LeaseInput& input);

// The value at commencement, rounded to cents, of a level payment made every period
// of a `term_months` lease (a payment at commencement itself left out).
tolvar::Result<Decimal> liability_for_level_payment(const Decimal& payment, double annual_percent,
                                                    std::uint32_t term_months, PaymentInterval interval,
                                                    PaymentTiming timing);

}  // namespace leasedesk
