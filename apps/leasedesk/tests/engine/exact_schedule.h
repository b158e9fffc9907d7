#pragma once
// An independent reckoning of a lease schedule in exact rationals (Boost.Multiprecision),
// for checking the engine's figures: the present value of the payments, and the rows
// worked by hand as an auditor would (interest = opening x rate rounded half to even
// to cents, capital = payment - interest, closing = opening - capital; the last row
// with a payment repays its opening and its interest is what the payment leaves).

#include "core/decimal.h"
#include "test_support.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace leasedesk::exact {

using Rational = boost::multiprecision::cpp_rational;
using Integer = boost::multiprecision::cpp_int;

// The exact value of a decimal.
inline Rational rational(const Decimal& d) {
  const u128 c = d.coefficient();
  Integer n = static_cast<std::uint64_t>(c >> 64);
  n <<= 64;
  n |= static_cast<std::uint64_t>(c);
  if (d.sign_bit()) n = -n;
  Integer scale = 1;
  for (std::uint32_t i = 0; i < d.scale(); ++i) scale *= 10;
  return Rational(n, scale);
}

inline Rational rational(std::string_view text) { return rational(D(text)); }

// x rounded half to even to cents.
inline Rational cents(const Rational& x) {
  const Rational hundredfold = x * 100;
  const Integer n = boost::multiprecision::numerator(hundredfold);
  const Integer d = boost::multiprecision::denominator(hundredfold);
  const bool negative = n < 0;
  const Integer magnitude = negative ? Integer(-n) : n;
  Integer q = magnitude / d;
  const Integer twice = (magnitude % d) * 2;
  if (twice > d || (twice == d && (q & 1) != 0)) q += 1;
  return Rational(negative ? Integer(-q) : q, 100);
}

// A cent amount as the engine writes it ("264115.40").
inline Decimal decimal(const Rational& amount) {
  const Rational c = cents(amount);
  const Integer hundredths = boost::multiprecision::numerator(Rational(c * 100));
  const bool negative = hundredths < 0;
  const Integer magnitude = negative ? Integer(-hundredths) : hundredths;
  return Decimal::from_parts(negative, static_cast<u128>(static_cast<std::uint64_t>(magnitude)), 2).value();
}

// sum of payments[i] / (1 + rate)^(i + 1): payments[i] (whole cents) falls at the end
// of period i + 1. With rate = a / b, N_k = N_(k-1) x (a + b) + 100 p_k x b^k is
// (a + b)^k x 100 times the sum up to k, worked in integers so that a long lease does
// not reduce a growing fraction at every step.
inline Rational present_value(const std::vector<Rational>& payments, const Rational& rate) {
  const Integer a = boost::multiprecision::numerator(rate);
  const Integer b = boost::multiprecision::denominator(rate);
  Integer sum = 0;
  Integer b_power = 1;
  Integer a_plus_b_power = 1;
  for (const Rational& payment : payments) {
    const Rational hundredfold = payment * 100;
    EXPECT_EQ(boost::multiprecision::denominator(hundredfold), 1) << "a payment of whole cents";
    b_power *= b;
    a_plus_b_power *= a + b;
    sum = sum * (a + b) + boost::multiprecision::numerator(hundredfold) * b_power;
  }
  return Rational(sum, a_plus_b_power * 100);
}

struct Row {
  Rational opening;
  Rational payment;
  Rational interest;
  Rational capital;
  Rational closing;
};

// The rows of a liability `opening` repaid by payments[i] in row i + 1 at `rate`.
inline std::vector<Row> literal_rows(Rational opening, const std::vector<Rational>& payments, const Rational& rate) {
  std::size_t final_row = payments.size();
  while (final_row > 0 && payments[final_row - 1] < Rational(1, 100)) --final_row;
  std::vector<Row> rows;
  for (std::size_t i = 0; i < payments.size(); ++i) {
    Row row{opening, payments[i], 0, 0, 0};
    if (i + 1 == final_row) {
      row.capital = opening;
      row.interest = row.payment - opening;
    } else if (i + 1 < final_row) {
      row.interest = cents(opening * rate);
      row.capital = row.payment - row.interest;
      row.closing = opening - row.capital;
    }
    rows.push_back(row);
    opening = row.closing;
  }
  return rows;
}

}  // namespace leasedesk::exact
