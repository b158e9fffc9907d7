#pragma once
// What every lease input from the page or an import passes before it is calculated:
// numbers that cannot be calculated refused, texts trimmed and cut to their stored
// length, amounts and percentages brought into range.

#include "core/decimal.h"
#include "native/result.h"
#include "records/lease_input.h"

namespace leasedesk {

// 999999999999.99: the largest amount kept, for floats and decimals alike.
inline constexpr double kAmountCeilingFloat = 999999999999.99;
const Decimal& amount_ceiling();

inline constexpr std::size_t kLeaseNumberChars = 100;
inline constexpr std::size_t kProviderChars = 300;

// A decimal with its sign set (negative zero included) becomes 0; above the ceiling,
// the ceiling; anything else unchanged, decimal places included.
Decimal clamp_amount(const Decimal& amount);

// validate_lease_numbers first (its sentence is the error), then: lease number and
// provider trimmed of Unicode white space and cut to 100 and 300 characters; asset
// value into 0..ceiling; payment amount and the four commencement adjustments by
// clamp_amount; borrowing rate and the SME test's two percents into 0..100.
tolvar::Result<LeaseInput> normalize_lease_input(LeaseInput input);

}  // namespace leasedesk
