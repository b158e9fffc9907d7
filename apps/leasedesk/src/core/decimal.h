#pragma once
// Exact decimal amounts for the lease calculation: a sign, an unsigned coefficient
// below 2^96 and a scale of 0-28 decimal places (value = coefficient / 10^scale).
// Results are exact where they fit; otherwise they keep as many decimal places as
// the coefficient allows, the dropped digits rounded half to even. A result that
// cannot fit at all (overflow, division by zero) is an error value, never a throw.
// No packaged library has exactly these semantics, hence our own type.

#include "native/result.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace leasedesk {

using tolvar::Result;
using u128 = unsigned __int128;

// The error sentences of the decimal arithmetic.
// A result beyond the range (its whole part needs more than 96 bits), at any scale:
inline constexpr const char* kDecimalOverflow = "Decimal overflow in the lease calculation.";
// A division whose divisor is zero:
inline constexpr const char* kDecimalDivisionByZero = "Division by zero in the lease calculation.";
// from_parts with a coefficient of 2^96 or more, or a scale above 28:
inline constexpr const char* kDecimalOutOfRange = "Decimal coefficient or scale out of range.";

class Decimal {
 public:
  static constexpr std::uint32_t kMaxScale = 28;
  // 2^96 - 1, the largest coefficient.
  static constexpr u128 kMaxCoefficient = (static_cast<u128>(1) << 96) - 1;

  // Zero with no decimal places.
  constexpr Decimal() = default;

  // Fails when coefficient > kMaxCoefficient or scale > kMaxScale.
  static Result<Decimal> from_parts(bool negative, u128 coefficient, std::uint32_t scale);
  static Decimal from_int(std::int64_t value);
  static Decimal from_uint(std::uint64_t value);

  // Decimal text: optional sign, digits with at most one point (".5" is 0.5),
  // underscores after the first character skipped, no white space; the text's
  // decimal places are kept (trailing zeros included). When that fails and the text
  // holds 'e'/'E', it is read once more as exponent notation ("1.5e3" -> 1500,
  // "2E-2" -> 0.02). More than 28 places are rounded half to even to 28.
  static Result<Decimal> parse(std::string_view text);

  bool is_negative() const { return negative_ && coefficient_ != 0; }
  // True for -0 as well: the sign of a zero is kept but it compares equal to 0.
  bool sign_bit() const { return negative_; }
  bool is_zero() const { return coefficient_ == 0; }
  std::uint32_t scale() const { return scale_; }
  u128 coefficient() const { return coefficient_; }

  // Result scales: add/sub max(a, b); mul a + b; div the least scale >= max(a - b, 0)
  // that holds the quotient exactly (1 / 4 = 0.25, 1.00 / 2 = 0.50). Where that does
  // not fit (coefficient >= 2^96 or scale > 28), the largest scale that fits, rounded
  // half to even (1 / 3 = 0.3333333333333333333333333333). A zero result has no minus
  // sign. Errors: kDecimalOverflow, and kDecimalDivisionByZero for div.
  Result<Decimal> add(const Decimal& other) const;
  Result<Decimal> sub(const Decimal& other) const;
  Result<Decimal> mul(const Decimal& other) const;
  // Division by zero is an error.
  Result<Decimal> div(const Decimal& other) const;

  Decimal negated() const;
  Decimal abs() const;

  // Half to even at `places` (0.125 -> 0.12, 0.135 -> 0.14); values with fewer
  // places are returned unchanged (their scale is not raised).
  Decimal round_dp(std::uint32_t places) const;
  Decimal round_cents() const { return round_dp(2); }
  // Drops digits beyond `places` without rounding.
  Decimal truncate_dp(std::uint32_t places) const;
  // The same value at exactly `scale` places: raising the scale appends zeros (an
  // error when the coefficient would pass 2^96 - 1 or the scale 28); lowering it
  // rounds half to even.
  Result<Decimal> rescaled(std::uint32_t scale) const;
  // Same value with trailing fractional zeros removed (1000.00 -> 1000).
  Decimal normalized() const;

  // Numeric comparison: 1000.00 == 1000, -0 == 0.
  std::strong_ordering operator<=>(const Decimal& other) const;
  bool operator==(const Decimal& other) const;

  // Exact text with every decimal place of the scale: "1234.50", "-0.125", "0".
  // A zero prints without "-" whatever its sign bit ("-0.00" prints "0.00").
  std::string to_string() const;
  // Fixed places, extra digits cut (not rounded), missing ones filled with zeros:
  // 10.4789 with 2 -> "10.47"; 0.5 with 4 -> "0.5000"; -1.239 with 2 -> "-1.23".
  std::string to_fixed_cut(std::uint32_t places) const;

  // The float of the JSON number form: a scale-0 value converts as a whole number;
  // otherwise whole and fraction are converted separately and recombined.
  double to_f64() const;

 private:
  constexpr Decimal(bool negative, u128 coefficient, std::uint32_t scale)
      : coefficient_(coefficient), scale_(scale), negative_(negative) {}

  u128 coefficient_ = 0;
  std::uint32_t scale_ = 0;
  bool negative_ = false;
};

// The exact binary value of a float as a decimal (7.1 -> 7.0999999999999996447286321175).
// Reasons: "must be finite." or "cannot be represented as a Decimal." (the caller puts
// the field's name in front).
Result<Decimal> finite_decimal(double value);

// finite_decimal, or zero when the float is not finite or too large.
Decimal decimal_or_zero(double value);

}  // namespace leasedesk
