// An independent check of the decimal type: seeded random operations compared with
// an exact rational computation (Boost.Multiprecision). Where the exact result fits
// (coefficient below 2^96 at a scale of at most 28) it must come out exact at the
// operation's natural scale; otherwise it must be the exact value rounded half to
// even at the largest scale that fits, or the overflow error when none does.

#include "core/decimal.h"
#include "decimal_print.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>

namespace leasedesk {
namespace {

namespace mp = boost::multiprecision;
using mp::cpp_int;
using mp::cpp_rational;

// Repeats Decimal operations in exact rational arithmetic and demands the same coefficient, scale
// and sign. A Generator draws operands weighted toward the edges of the range, value_of turns them
// into rationals, expect_result applies the result rule to the exact answer, and check compares.
// The helpers read a Decimal through its coefficient, sign bit and scale, so they share no
// rounding code with it. Seeds are fixed, so a failing draw returns on the next run with the same
// build, as long as the order of draws in that test is unchanged.
cpp_int to_int(u128 x) {
  cpp_int r = static_cast<std::uint64_t>(x >> 64);
  r <<= 64;
  r |= static_cast<std::uint64_t>(x);
  return r;
}

// Integer arithmetic keeps this exact for every k. Multiplication asks for up to 10^56, and a
// double holds powers of ten exactly only up to 10^22.
cpp_int pow10(unsigned k) {
  cpp_int r = 1;
  for (unsigned i = 0; i < k; ++i) r *= 10;
  return r;
}

cpp_rational value_of(const Decimal& d) {
  cpp_int n = to_int(d.coefficient());
  if (d.sign_bit()) n = -n;
  return cpp_rational(n, pow10(d.scale()));
}

const cpp_int kMaxInt = to_int(Decimal::kMaxCoefficient);

// round half to even of a rational, as a signed integer.
cpp_int round_half_even(const cpp_rational& x) {
  const cpp_int n = mp::numerator(x), d = mp::denominator(x);  // d > 0
  const bool neg = n < 0;
  // Rounding works on the magnitude and restores the sign at the end, so negative values mirror
  // positive ones.
  const cpp_int an = neg ? cpp_int(-n) : n;
  cpp_int q = an / d;
  const cpp_int r = an % d;
  const cpp_int twice = r * 2;
  // Comparing twice the remainder with the divisor avoids a fraction. For 5/2, q is 2 and twice is
  // 2, a tie, and the even 2 stays; for 7/2 the odd 3 moves up to 4.
  if (twice > d || (twice == d && (q & 1) != 0)) q += 1;
  return neg ? cpp_int(-q) : q;
}

// The coefficient carries the sign, unlike Decimal's, which keeps it in a separate bit.
// Coefficient and scale mean nothing once overflow is set.
struct Expected {
  bool overflow = false;
  cpp_int coefficient;  // signed
  unsigned scale = 0;
};

// The result rule: `natural` is the scale at which an exact result is kept. For a
// division, `exact_from` is the smallest scale tried for an exact quotient.
Expected expect_result(const cpp_rational& v, std::optional<unsigned> natural, unsigned exact_from) {
  if (natural) {
    const cpp_rational x = v * cpp_rational(pow10(*natural));
    // A denominator of 1 means the scaled value is whole, so the natural scale holds the result
    // without rounding.
    if (*natural <= 28 && mp::denominator(x) == 1 && mp::abs(mp::numerator(x)) <= kMaxInt) {
      return {false, mp::numerator(x), *natural};
    }
  } else {
    // For 1/8 from scale 0, the products 0.125, 1.25 and 12.5 are not whole, and 125 at scale 3 is
    // the first that is.
    for (unsigned s = exact_from; s <= 28; ++s) {
      const cpp_rational x = v * cpp_rational(pow10(s));
      if (mp::denominator(x) == 1) {
        if (mp::abs(mp::numerator(x)) <= kMaxInt) return {false, mp::numerator(x), s};
        // A whole value that is already too large only grows at higher scales, so the search ends
        // and rounding at a lower scale decides.
        break;
      }
    }
  }
  const unsigned top = natural ? std::min(*natural, 28u) : 28u;
  // The first scale that fits is the largest, since the loop runs downward. The index is signed
  // because an unsigned one could not pass below zero to end the loop.
  for (int s = static_cast<int>(top); s >= 0; --s) {
    // Each attempt rounds the exact value afresh. Rounding a rounded value can go wrong: 0.1451
    // becomes 0.15 and then 0.2, while the direct result at one place is 0.1.
    const cpp_int r = round_half_even(v * cpp_rational(pow10(static_cast<unsigned>(s))));
    if (mp::abs(r) <= kMaxInt) return {false, r, static_cast<unsigned>(s)};
  }
  return {true, 0, 0};
}

struct Generator {
  std::mt19937_64 rng;
  explicit Generator(std::uint64_t seed) : rng(seed) {}

  // The distribution includes both ends, hence n - 1. n must be at least 1, since 0 would wrap
  // round to the full 64-bit range.
  std::uint64_t below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng); }

  u128 random_bits(unsigned bits) {
    u128 x = (static_cast<u128>(rng()) << 64) | rng();
    // A shift by 128 would be undefined, so the mask is built only for narrower widths.
    if (bits < 128) x &= (static_cast<u128>(1) << bits) - 1;
    return x;
  }

  // Uniform 96-bit draws would nearly all have 28 or 29 digits, so the cases also favour small
  // values, varied widths and the neighbourhood of the limits. Every case stays within
  // kMaxCoefficient, which decimal() relies on when it takes the value without a check.
  u128 coefficient() {
    const u128 max = Decimal::kMaxCoefficient;
    switch (below(8)) {
      case 0: return below(10000);
      case 1: return random_bits(1 + static_cast<unsigned>(below(96)));
      case 2: return max - below(1000);
      // 2^95 plus at most 2^95 - 1 reaches 2^96 - 1, the maximum, and no further.
      case 3: return (static_cast<u128>(1) << 95) + random_bits(95);  // top half
      case 4: {  // power of ten times a small number
        u128 c = 1 + below(99);
        const unsigned k = static_cast<unsigned>(below(27));
        for (unsigned i = 0; i < k && c <= max / 10; ++i) c *= 10;
        return c;
      }
      // In a row of nines, one rounding step upward carries through every digit.
      case 5: {  // 10^k - 1
        u128 c = 1;
        const unsigned k = 1 + static_cast<unsigned>(below(28));
        for (unsigned i = 0; i < k; ++i) c *= 10;
        return c - 1;
      }
      // Two operands near half the maximum give sums on either side of the limit.
      case 6: return max / 2 + below(1000) - 500;
      default: return random_bits(96);
    }
  }

  // Scales 0 and 28 each get at least a quarter of the draws, so that operands often lie as far
  // apart as they can when their places are aligned.
  unsigned scale() {
    switch (below(4)) {
      case 0: return 0;
      case 1: return 28;
      case 2: return static_cast<unsigned>(below(5));
      default: return static_cast<unsigned>(below(29));
    }
  }

  // A zero coefficient can come with a minus sign, so negative zeros are among the operands.
  Decimal decimal() {
    return Decimal::from_parts(below(2) == 1, coefficient(), scale()).value();
  }
};

// A failed ASSERT leaves only this function; the calling loop goes on to the next pair.
void check(const char* op, const Decimal& a, const Decimal& b, const Result<Decimal>& got, const Expected& want) {
  const std::string what = std::string(op) + "(" + a.to_string() + ", " + b.to_string() + ")";
  if (want.overflow) {
    ASSERT_FALSE(got.ok()) << what << " gave " << got->to_string();
    ASSERT_EQ(got.error(), kDecimalOverflow) << what;
    return;
  }
  ASSERT_TRUE(got.ok()) << what << ": " << got.error();
  const Decimal& d = got.value();
  cpp_int c = to_int(d.coefficient());
  if (d.sign_bit()) c = -c;
  // The scale comes first, because coefficients can be compared only at the same scale.
  ASSERT_EQ(d.scale(), want.scale) << what << " gave " << d.to_string() << ", want coefficient " << want.coefficient;
  ASSERT_EQ(c, want.coefficient) << what << " gave " << d.to_string();
  if (d.is_zero()) {
    ASSERT_FALSE(d.sign_bit()) << what << ": a zero result carries no minus sign";
  }
}

constexpr int kRounds = 3000;

TEST(DecimalOracle, Add) {
  Generator g(101);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal(), b = g.decimal();
    // The natural scale of a sum is the larger of the two: 1.5 + 0.25 is 1.75 at scale 2.
    check("add", a, b, a.add(b), expect_result(value_of(a) + value_of(b), std::max(a.scale(), b.scale()), 0));
  }
}

TEST(DecimalOracle, Sub) {
  Generator g(202);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal(), b = g.decimal();
    check("sub", a, b, a.sub(b), expect_result(value_of(a) - value_of(b), std::max(a.scale(), b.scale()), 0));
  }
}

TEST(DecimalOracle, Mul) {
  Generator g(303);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal(), b = g.decimal();
    // Scales add up in a product: 1.5 * 0.25 is 0.375 at scale 3. The sum can reach 56, and above
    // 28 expect_result always takes the rounding path.
    check("mul", a, b, a.mul(b), expect_result(value_of(a) * value_of(b), a.scale() + b.scale(), 0));
  }
}

TEST(DecimalOracle, Div) {
  Generator g(404);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal(), b = g.decimal();
    if (b.is_zero()) {
      ASSERT_EQ(a.div(b).error(), kDecimalDivisionByZero);
      continue;
    }
    // An exact quotient keeps at least the difference of the scales, so 6.00 / 2 is 3.00 and not
    // 3. The comparison prevents an unsigned subtraction from wrapping when b has more places.
    const unsigned from = a.scale() > b.scale() ? a.scale() - b.scale() : 0;
    check("div", a, b, a.div(b), expect_result(value_of(a) / value_of(b), std::nullopt, from));
  }
}

TEST(DecimalOracle, DivTerminatingQuotients) {
  // Quotients that terminate: a = b * c, so a / b must be exactly c at the least scale.
  Generator g(405);
  int checked = 0;
  for (int i = 0; i < kRounds; ++i) {
    // Adding 1 keeps the divisor from being zero.
    const Decimal b = Decimal::from_parts(g.below(2) == 1, 1 + g.below(1000000), g.scale()).value();
    const Decimal c = Decimal::from_parts(g.below(2) == 1, g.random_bits(1 + g.below(60)), g.scale()).value();
    const auto a = b.mul(c);
    if (!a.ok()) continue;
    const unsigned from = a->scale() > b.scale() ? a->scale() - b.scale() : 0;
    check("div", a.value(), b, a->div(b), expect_result(value_of(a.value()) / value_of(b), std::nullopt, from));
    // The product may have been rounded when the scales add up to more than 28. Only an exact one
    // must give c back.
    if (value_of(a.value()) == value_of(b) * value_of(c)) {
      ASSERT_EQ(a->div(b).value(), c);
    }
    ++checked;
  }
  // Products that overflow are skipped, so this makes sure that more than 1500 of the 3000 rounds
  // were really compared.
  EXPECT_GT(checked, kRounds / 2);
}

TEST(DecimalOracle, RoundAndRescale) {
  Generator g(505);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal();
    const unsigned places = static_cast<unsigned>(g.below(29));
    const Decimal r = a.round_dp(places);
    // round_dp never adds places, while rescaled further down pads with zeros: 1.5 at three places
    // stays 1.5 in the first and becomes 1.500 in the second.
    if (a.scale() <= places) {
      ASSERT_EQ(r.coefficient(), a.coefficient());
      ASSERT_EQ(r.scale(), a.scale());
    } else {
      const cpp_int want = round_half_even(value_of(a.abs()) * cpp_rational(pow10(places)));
      ASSERT_EQ(to_int(r.coefficient()), want) << a.to_string() << " at " << places;
      ASSERT_EQ(r.scale(), places);
    }
    // Rounding keeps the sign bit even when the digits become zero, unlike the arithmetic results
    // that check() covers.
    ASSERT_EQ(r.sign_bit(), a.sign_bit());

    const auto rs = a.rescaled(places);
    if (places <= a.scale()) {
      ASSERT_TRUE(rs.ok());
      ASSERT_EQ(rs->coefficient(), r.coefficient());
      ASSERT_EQ(rs->scale(), places);
    } else {
      const cpp_int want = to_int(a.coefficient()) * pow10(places - a.scale());
      // Padding multiplies the coefficient by ten for each place, so it can pass the maximum;
      // rescaled then refuses instead of settling for fewer places.
      if (want <= kMaxInt) {
        ASSERT_TRUE(rs.ok());
        ASSERT_EQ(to_int(rs->coefficient()), want);
        ASSERT_EQ(rs->scale(), places);
      } else {
        ASSERT_FALSE(rs.ok());
      }
    }

    const Decimal t = a.truncate_dp(places);
    if (a.scale() > places) {
      ASSERT_EQ(to_int(t.coefficient()), to_int(a.coefficient()) / pow10(a.scale() - places));
    }
    const Decimal n = a.normalized();
    ASSERT_EQ(value_of(n), value_of(a));
    // Trailing zeros may remain only at scale 0, where they belong to the whole number, as in
    // 1500.
    ASSERT_TRUE(n.is_zero() || n.scale() == 0 || n.coefficient() % 10 != 0);
  }
}

TEST(DecimalOracle, CompareAndText) {
  Generator g(606);
  for (int i = 0; i < kRounds; ++i) {
    const Decimal a = g.decimal();
    Decimal b = g.decimal();
    // Two random draws are almost never equal, so one round in four compares a with itself at
    // another scale. With fewer places the copy may be rounded, which gives a close neighbour
    // instead.
    if (g.below(4) == 0) {
      const auto same = a.rescaled(static_cast<unsigned>(g.below(29)));
      if (same.ok()) b = same.value();
    }
    const cpp_rational va = value_of(a), vb = value_of(b);
    const int want = va < vb ? -1 : (va > vb ? 1 : 0);
    const auto got = a <=> b;
    ASSERT_EQ(got < 0 ? -1 : (got > 0 ? 1 : 0), want) << a.to_string() << " vs " << b.to_string();
    ASSERT_EQ(a == b, want == 0);

    const auto back = Decimal::parse(a.to_string());
    ASSERT_TRUE(back.ok()) << a.to_string();
    // Coefficient and scale are compared rather than the value, so the text must keep trailing
    // zeros too.
    ASSERT_EQ(back->coefficient(), a.coefficient());
    ASSERT_EQ(back->scale(), a.scale());
  }
}

TEST(DecimalOracle, ChainsNeverCrash) {
  // Long chains of operations through overflow, underflow and zero divisors: every
  // step gives a value or one of the two error sentences.
  Generator g(707);
  for (int chain = 0; chain < 200; ++chain) {
    Decimal x = g.decimal();
    for (int step = 0; step < 50; ++step) {
      const Decimal y = g.decimal();
      // Result needs some starting value; each branch of the switch replaces it.
      Result<Decimal> r = x;
      switch (g.below(4)) {
        case 0: r = x.add(y); break;
        case 1: r = x.sub(y); break;
        case 2: r = x.mul(y); break;
        default: r = x.div(y); break;
      }
      if (r.ok()) {
        ASSERT_LE(r->coefficient(), Decimal::kMaxCoefficient);
        ASSERT_LE(r->scale(), Decimal::kMaxScale);
        x = r.value();
      } else {
        ASSERT_TRUE(r.error() == kDecimalOverflow || r.error() == kDecimalDivisionByZero) << r.error();
        // An error leaves no value to go on with, so the chain continues from a fresh draw.
        x = g.decimal();
      }
    }
  }
}

TEST(DecimalOracle, FloatConversionKeepsTheBinaryValue) {
  Generator g(808);
  for (int i = 0; i < kRounds; ++i) {
    // Dyadic values that fit 28 places and 96 bits exactly must convert exactly.
    const int e = static_cast<int>(g.below(100)) - 28;  // 2^-28 .. 2^71
    // With m below 2^20 and e at most 71 the value stays under 2^91. At the low end 2^-28 is 5^28
    // / 10^28, which needs exactly 28 places, so no value in this loop has to be rounded.
    const std::uint64_t m = g.below(1u << 20);
    const double x = std::ldexp(static_cast<double>(m), e) * (g.below(2) ? -1 : 1);
    const auto d = finite_decimal(x);
    ASSERT_TRUE(d.ok()) << x;
    cpp_rational exact;
    {
      cpp_int num = m;
      cpp_int den = 1;
      if (e >= 0) {
        num <<= e;
      } else {
        den <<= -e;
      }
      exact = cpp_rational(x < 0 ? cpp_int(-num) : num, den);
    }
    ASSERT_EQ(value_of(d.value()), exact) << x << " -> " << d->to_string();
  }
  for (int i = 0; i < kRounds; ++i) {
    // Any float below 2^95 converts to within 10^-28 plus a relative 2^-90 of its value.
    std::uint64_t bits = g.rng();
    // The sign and the 52 fraction bits stay random and only the exponent is replaced, which rules
    // out zero, subnormals, infinity and NaN.
    bits &= ~(0x7FFull << 52);
    bits |= static_cast<std::uint64_t>(1023 - 100 + g.below(195)) << 52;  // 2^-100 .. 2^94
    double x;
    std::memcpy(&x, &bits, sizeof x);
    const auto d = finite_decimal(x);
    ASSERT_TRUE(d.ok()) << x;
    cpp_rational exact;
    {
      int e;
      const double frac = std::frexp(x, &e);
      // frexp gives a fraction of magnitude 0.5 up to 1, and 53 bits hold all of a double's
      // digits, so the scaled value is whole and the cast loses nothing.
      const cpp_int num = static_cast<std::int64_t>(std::ldexp(frac, 53));
      e -= 53;
      exact = e >= 0 ? cpp_rational(num << e) : cpp_rational(num, cpp_int(1) << -e);
    }
    const cpp_rational err = mp::abs(value_of(d.value()) - exact);
    // The absolute term covers small values, whose digits end at the 28th place; the relative term
    // covers large ones, where the width of the coefficient sets the limit.
    const cpp_rational bound = cpp_rational(1, pow10(28)) + mp::abs(exact) / cpp_rational(cpp_int(1) << 90);
    ASSERT_LE(err, bound) << x << " -> " << d->to_string();
  }
}


TEST(DecimalOracle, ParseRandomTexts) {
  // Random texts over the characters decimal text uses: never a crash; a plain text of
  // sign, digits and one point reads as its exact value (rounded half to even to 28
  // places), refused exactly when that coefficient needs more than 96 bits.
  Generator g(909);
  // Digits fill most of the alphabet, so that a fair share of the texts is readable.
  const char alphabet[] = "0123456789012345678900000.-+_eE ,x";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int n = static_cast<int>(g.below(45));
    // sizeof counts the terminating null character, and the - 1 keeps it out of the draw.
    for (int j = 0; j < n; ++j) text.push_back(alphabet[g.below(sizeof alphabet - 1)]);
    const auto r = Decimal::parse(text);
    if (r.ok()) {
      const auto back = Decimal::parse(r->to_string());
      ASSERT_TRUE(back.ok());
      ASSERT_EQ(back->coefficient(), r->coefficient()) << text;
      ASSERT_EQ(back->scale(), r->scale()) << text;
    }
  }
  for (int i = 0; i < kRounds; ++i) {
    std::string text;
    if (g.below(3) == 0) text.push_back(g.below(2) ? '-' : '+');
    const int whole = static_cast<int>(g.below(32));
    // -1 means no point at all, while 0 leaves a point with no digits after it, as in "12.", which
    // must still be read.
    const int frac = g.below(3) == 0 ? -1 : static_cast<int>(g.below(34));
    for (int j = 0; j < whole; ++j) text.push_back(static_cast<char>('0' + g.below(10)));
    if (frac >= 0) {
      text.push_back('.');
      for (int j = 0; j < frac; ++j) text.push_back(static_cast<char>('0' + g.below(10)));
    }
    // The exact value from the digits.
    cpp_int digits = 0;
    for (char c : text) {
      if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
    }
    const unsigned places = frac > 0 ? static_cast<unsigned>(frac) : 0;
    const bool any_digit = whole + std::max(frac, 0) > 0;
    const auto r = Decimal::parse(text);
    // A text with only a sign, only a point or nothing at all holds no number.
    if (!any_digit) {
      ASSERT_FALSE(r.ok()) << text;
      continue;
    }
    const unsigned scale = std::min(places, 28u);
    // With 30 places the digits are divided by 100 and rounded once; up to 28 places they are the
    // coefficient as they stand.
    const cpp_int want = places > 28 ? round_half_even(cpp_rational(digits, pow10(places - 28))) : digits;
    // Parsing does not give up places to make a long number fit, as the arithmetic does; it
    // refuses the text.
    if (want > kMaxInt) {
      ASSERT_FALSE(r.ok()) << text;
      continue;
    }
    ASSERT_TRUE(r.ok()) << text << ": " << r.error();
    ASSERT_EQ(to_int(r->coefficient()), want) << text;
    ASSERT_EQ(r->scale(), scale) << text;
    // A minus sign survives even before zero, so "-0" reads with its sign bit set.
    ASSERT_EQ(r->sign_bit(), !text.empty() && text[0] == '-') << text;
  }
}

}  // namespace
}  // namespace leasedesk
