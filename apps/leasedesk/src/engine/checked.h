#pragma once
// Small helpers for engine code that chains fallible decimal arithmetic: every
// Decimal operation returns a Result, and the first error (an overflow or a division
// by zero sentence) ends the calculation as its error sentence.

#include "core/decimal.h"
#include "native/result.h"

#include <cstdint>
#include <string>

namespace leasedesk {

using tolvar::Status;

#define LEASE_CONCAT_INNER(a, b) a##b
#define LEASE_CONCAT(a, b) LEASE_CONCAT_INNER(a, b)

// Evaluates a Result-returning expression; on failure returns its error from the
// enclosing function (whose return type is a Result or Status), otherwise moves the
// value into `lhs`, which may be a declaration ("auto x") or an existing variable.
// Both macros expand to several statements: under an `if`, put them in braces.
#define ASSIGN_OR_RETURN(lhs, expr) ASSIGN_OR_RETURN_IMPL(LEASE_CONCAT(assign_or_return_, __LINE__), lhs, expr)
#define ASSIGN_OR_RETURN_IMPL(tmp, lhs, expr)        \
  auto tmp = (expr);                                 \
  if (!tmp.ok()) return tolvar::fail(tmp.error());   \
  lhs = std::move(tmp).value()

// Returns the error of a failed Status or Result from the enclosing function.
#define RETURN_IF_ERROR(expr) RETURN_IF_ERROR_IMPL(LEASE_CONCAT(return_if_error_, __LINE__), expr)
#define RETURN_IF_ERROR_IMPL(tmp, expr)             \
  auto tmp = (expr);                                \
  if (!tmp.ok()) return tolvar::fail(tmp.error())

// A decimal written as coefficient x 10^-scale, for the engine's fixed constants.
inline Decimal decimal_constant(std::uint64_t coefficient, std::uint32_t scale) {
  return Decimal::from_parts(false, coefficient, scale).value();
}

// 0.00: a zero amount shown with cents.
inline const Decimal kZeroCents = decimal_constant(0, 2);
// One cent, the smallest amount a schedule keeps.
inline const Decimal kCent = decimal_constant(1, 2);
// A periodic rate whose magnitude is below 10^-12 counts as zero.
inline const Decimal kZeroRateShortcut = decimal_constant(1, 12);

// True for 0.01 and more (a negative amount never is).
inline bool at_least_a_cent(const Decimal& amount) { return amount >= kCent; }
// True when |amount| >= 0.01.
inline bool at_least_a_cent_in_size(const Decimal& amount) { return amount.abs() >= kCent; }
inline bool negligible_rate(const Decimal& rate) { return rate.abs() < kZeroRateShortcut; }

}  // namespace leasedesk
