// The decimal type: worked examples as tables, text reading (plain and exponent
// forms), float conversions, and edge cases of the arithmetic.

#include "../engine/test_support.h"
#include "core/decimal.h"
#include "decimal_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace leasedesk {
namespace {

// Pins how a decimal is read, rounded, printed, compared, calculated and converted to and from
// double. Most cases turn text into a Decimal and compare to_string, which fixes the scale as well
// as the value; operator== ignores scale, so it is used where only the value matters. Operations
// that can fail return a Result, and S turns either outcome into text, so a value and an error are
// checked in the same way. The tests share no state and can run in any order.
std::string S(const Result<Decimal>& r) { return r.ok() ? r.value().to_string() : "error: " + r.error(); }

// The scale is the number of written places less the exponent, but not below zero. "1.50e1" has 2
// places and exponent 1, so it reads as 15.0 at scale 1; "1.5e3" would come to -2, so its
// coefficient is filled out to 1500 at scale 0. Written trailing zeros survive, leading zeros do
// not.
TEST(DecimalParse, AcceptedTexts) {
  struct Case {
    const char* text;
    const char* exact;
    unsigned scale;
  };
  // An underscore may follow a digit or a sign ("-_1"), but "_1" is refused in the next test. In
  // the rows past 28 places the whole tail decides: 1.5 units of the last place go to 2, 2.5 also
  // go to 2, but 2.50001 is past the tie and goes to 3.
  const Case cases[] = {
      {"0", "0", 0},
      {"1234.50", "1234.50", 2},
      {"0.10", "0.10", 2},
      {".5", "0.5", 1},
      {"-.5", "-0.5", 1},
      {"+7", "7", 0},
      {"1_000.50", "1000.50", 2},
      {"1_000", "1000", 0},
      {"-_1", "-1", 0},
      {"1.", "1", 0},
      {"000123.4500", "123.4500", 4},
      {"1.5e3", "1500", 0},
      {"2E-2", "0.02", 2},
      {"1.50e1", "15.0", 1},
      {"1e+2", "100", 0},
      {"12.5e-3", "0.0125", 4},
      {"79228162514264337593543950335", "79228162514264337593543950335", 0},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
      {"0.0000000000000000000000000001", "0.0000000000000000000000000001", 28},
      // More than 28 places: rounded half to even to 28.
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002", 28},
      {"0.00000000000000000000000000025", "0.0000000000000000000000000002", 28},
      {"0.000000000000000000000000000250001", "0.0000000000000000000000000003", 28},
      {"0.00000000000000000000000000004", "0.0000000000000000000000000000", 28},
      {"1.00000000000000000000000000001", "1.0000000000000000000000000000", 28},
  };
  for (const auto& c : cases) {
    auto r = Decimal::parse(c.text);
    // The assertion leaves the test here on a refused text, because the checks below read a value
    // that an error does not hold.
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(r->to_string(), c.exact) << c.text;
    EXPECT_EQ(r->scale(), c.scale) << c.text;
  }
}

// Excess places are treated differently by form. Plain digits past the 28th place are rounded, but
// an exponent that pushes the scale to 29, as in "1e-29" or "0.1e-28", is refused. A coefficient
// of 2^96 with 28 places is refused too, not shortened by a place as addition does.
TEST(DecimalParse, RefusedTexts) {
  const char* refused[] = {"",     "12,5",  "abc",  " 1",    "1 ",   "-",      "+",     ".",
                           "_1",   "1.2.3", "1e",   "e5",    "1e5.5", "1e-29", "0x10",  "1e1e1",
                           "--1",  "1-",    "inf",  "NaN",   "1,000", "1e+-2", "١٢",    "1.5e3 ",
                           // Coefficient beyond 96 bits.
                           "79228162514264337593543950336", "7.9228162514264337593543950336",
                           "9.9999999999999999999999999999", "1e29", "100000000000000000000000000000",
                           "0.1e-28"};
  for (const char* text : refused) {
    auto r = Decimal::parse(text);
    EXPECT_FALSE(r.ok()) << "'" << text << "' read as " << (r.ok() ? r->to_string() : "");
  }
  // Malformed text and a number too large for the type have separate messages, and both quote the
  // input unchanged.
  EXPECT_EQ(Decimal::parse("12,5").error(), "Invalid decimal text '12,5'.");
  EXPECT_EQ(Decimal::parse("79228162514264337593543950336").error(),
            "Decimal text '79228162514264337593543950336' is beyond the decimal range.");
}

// A tie goes to the even cent: 0.125 gives 0.12 and 0.135 gives 0.14, while 0.1251 is past the tie
// and gives 0.13. Rounding does not pad, so 0.1 stays 0.1. The input is exact decimal, so 2.675 is
// a real tie and gives 2.68, where the double 2.675 lies just below it.
TEST(DecimalRounding, CentsHalfEven) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.125", "0.12"}, {"0.135", "0.14"},  {"-0.125", "-0.12"}, {"-0.135", "-0.14"},
      {"0.1251", "0.13"}, {"0.12", "0.12"},  {"0.1", "0.1"},       {"7", "7"},
      {"999.995", "1000.00"}, {"2.675", "2.68"}, {"2.665", "2.66"}, {"0.005", "0.00"},
      {"0.015", "0.02"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(D(in).round_cents().to_string(), out) << in;
  EXPECT_EQ(D("1.23456").round_dp(4).to_string(), "1.2346");
  // Both are ties at the fifth place: after 5 the even neighbour is up (1.2346), after 4 it is
  // down (1.2344).
  EXPECT_EQ(D("1.23455").round_dp(4).to_string(), "1.2346");
  EXPECT_EQ(D("1.23445").round_dp(4).to_string(), "1.2344");
  EXPECT_EQ(D("7.9228162514264337593543950335").round_dp(0).to_string(), "8");
  EXPECT_EQ(D("79228162514264337593543950335").round_dp(0).to_string(), "79228162514264337593543950335");
  // The sign of a value that rounds to zero is kept but prints as zero.
  const Decimal z = D("-0.004").round_cents();
  // sign_bit reports the stored sign, while is_negative also needs a value other than zero. Code
  // that asks whether an amount is below zero must use is_negative.
  EXPECT_TRUE(z.sign_bit());
  EXPECT_FALSE(z.is_negative());
  EXPECT_EQ(z.to_string(), "0.00");
  EXPECT_EQ(z, Decimal());
}

// truncate_dp cuts toward zero and leaves shorter values alone. rescaled gives exactly the wanted
// scale, by padding with zeros or rounding half to even (1.25 to 1.2). Padding multiplies the
// coefficient by ten for each place, which is why rescaled can fail and returns a Result.
TEST(DecimalRounding, TruncateAndRescale) {
  EXPECT_EQ(D("10.4789").truncate_dp(2).to_string(), "10.47");
  EXPECT_EQ(D("-1.239").truncate_dp(2).to_string(), "-1.23");
  EXPECT_EQ(D("1.2").truncate_dp(4).to_string(), "1.2");
  EXPECT_EQ(S(D("1.2").rescaled(4)), "1.2000");
  EXPECT_EQ(S(D("1.25").rescaled(1)), "1.2");
  // One more place would need a coefficient ten times the maximum.
  EXPECT_EQ(S(D("79228162514264337593543950335").rescaled(1)), "error: Decimal overflow in the lease calculation.");
  EXPECT_FALSE(D("1").rescaled(29).ok());
  EXPECT_EQ(D("1000.00").normalized().to_string(), "1000");
  EXPECT_EQ(D("0.0100").normalized().to_string(), "0.01");
  // Normalizing strips trailing zeros and also drops the sign of a zero, unlike round_cents.
  EXPECT_EQ(D("-0.00").normalized().to_string(), "0");
  EXPECT_FALSE(D("-0.00").normalized().sign_bit());
}

TEST(DecimalText, FixedCut) {
  EXPECT_EQ(D("10.4789").to_fixed_cut(2), "10.47");
  EXPECT_EQ(D("0.5").to_fixed_cut(4), "0.5000");
  EXPECT_EQ(D("-1.239").to_fixed_cut(2), "-1.23");
  EXPECT_EQ(D("12").to_fixed_cut(2), "12.00");
  EXPECT_EQ(D("12").to_fixed_cut(0), "12");
  EXPECT_EQ(D("12.99").to_fixed_cut(0), "12");
  EXPECT_EQ(D("0.0001").to_fixed_cut(10), "0.0001000000");
  // The cut leaves only zeros, so the minus sign must go as well.
  EXPECT_EQ(D("-0.001").to_fixed_cut(2), "0.00");
  EXPECT_EQ(D("12.6825030131969720661201").to_fixed_cut(2), "12.68");
  EXPECT_EQ(D("12.6825030131969720661201").to_fixed_cut(4), "12.6825");
}

TEST(DecimalText, ToString) {
  EXPECT_EQ(Decimal().to_string(), "0");
  EXPECT_EQ(Decimal::from_int(-250).to_string(), "-250");
  // The lowest int64 has no positive counterpart in its own type, so its magnitude cannot be had
  // by plain negation.
  EXPECT_EQ(Decimal::from_int(std::numeric_limits<std::int64_t>::min()).to_string(), "-9223372036854775808");
  EXPECT_EQ(Decimal::from_uint(std::numeric_limits<std::uint64_t>::max()).to_string(), "18446744073709551615");
  // The arguments are sign, coefficient and scale: 125 at scale 3 is 0.125.
  EXPECT_EQ(Decimal::from_parts(true, 125, 3)->to_string(), "-0.125");
  EXPECT_EQ(Decimal::from_parts(false, 5, 28)->to_string(), "0.0000000000000000000000000005");
  // One step past either limit is refused: a coefficient above kMaxCoefficient, or a scale above
  // 28.
  EXPECT_FALSE(Decimal::from_parts(false, Decimal::kMaxCoefficient + 1, 0).ok());
  EXPECT_FALSE(Decimal::from_parts(false, 1, 29).ok());
}

// Order follows the value, not the coefficient: -2 is below -1.5 although 2 is less than 15.
TEST(DecimalCompare, NumericOrder) {
  EXPECT_EQ(D("1000.00"), D("1000"));
  EXPECT_EQ(D("-0"), D("0"));
  EXPECT_EQ(D("-0.000"), D("0"));
  EXPECT_LT(D("-1"), D("0"));
  EXPECT_LT(D("-2"), D("-1.5"));
  EXPECT_LT(D("0.0000000000000000000000000001"), D("0.0000000000000000000000000002"));
  // Both sides have the same 29 digits and differ only in scale. Bringing the left one to 28
  // places takes a factor of 10^28, far beyond 96 bits, so the comparison must not be made in that
  // width.
  EXPECT_GT(D("79228162514264337593543950335"), D("7.9228162514264337593543950335"));
  EXPECT_GT(D("0.0000000000000000000000000001"), D("-79228162514264337593543950335"));
}

// Addition keeps the larger scale and multiplication adds the scales. A quotient starts from the
// difference of the scales, so 1.00 / 2 prints 0.50, and gains places only until it is exact, so 1
// / 4 prints 0.25.
TEST(DecimalArithmetic, Examples) {
  EXPECT_EQ(S(D("1.10").add(D("2.005"))), "3.105");
  EXPECT_EQ(S(D("1.10").mul(D("2.00"))), "2.2000");
  EXPECT_EQ(S(D("1").div(D("4"))), "0.25");
  EXPECT_EQ(S(D("1.00").div(D("2"))), "0.50");
  EXPECT_EQ(S(D("10").div(D("5.0"))), "2");
  EXPECT_EQ(S(D("1").div(D("3"))), "0.3333333333333333333333333333");
  EXPECT_EQ(S(D("2").div(D("3"))), "0.6666666666666666666666666667");
  // Only 27 places here: with 28 the coefficient would be about 3.3 x 10^29, above the limit of
  // about 7.9 x 10^28.
  EXPECT_EQ(S(D("100").div(D("3"))), "33.333333333333333333333333333");
  EXPECT_EQ(S(D("1").sub(D("1"))), "0");
  EXPECT_EQ(S(D("-1").add(D("1.00"))), "0.00");
  // A sum that cancels out is a positive zero, even when the first operand was negative.
  EXPECT_FALSE(D("-1").add(D("1.00")).value().sign_bit());
  EXPECT_EQ(S(D("8.5").div(D("100")).value().div(D("12"))), "0.0070833333333333333333333333");
  // 1.01^12 exactly.
  Decimal f = Decimal::from_int(1);
  // Each step adds two places, so the result ends at 24, within the 28 allowed, and nothing is
  // rounded.
  for (int i = 0; i < 12; ++i) f = f.mul(D("1.01")).value();
  EXPECT_EQ(f.to_string(), "1.126825030131969720661201");
}

TEST(DecimalArithmetic, OverflowAndDivisionByZeroAreErrors) {
  const Decimal max = D("79228162514264337593543950335");
  EXPECT_EQ(S(max.add(D("1"))), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.negated().sub(D("1"))), "error: Decimal overflow in the lease calculation.");
  // The sum has to lose its one decimal place. The maximum is odd, so the tie at 0.5 rounds up to
  // 2^96 and overflows, while 0.4 rounds back down to the maximum.
  EXPECT_EQ(S(max.add(D("0.5"))), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.add(D("0.4"))), "79228162514264337593543950335");
  EXPECT_EQ(S(max.mul(D("2"))), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.mul(max)), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.div(D("0.5"))), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.div(D("0.0000000000000000000000000001"))), "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(D("1").div(D("0"))), "error: Division by zero in the lease calculation.");
  // A zero dividend does not hide a zero divisor.
  EXPECT_EQ(S(D("0").div(D("0.00"))), "error: Division by zero in the lease calculation.");
  // Near the top: rounding the quotient up would reach 2^96, so one place fewer.
  EXPECT_EQ(S(D("7.9228162514264337593543950335").add(D("0.0000000000000000000000000001"))),
            "7.922816251426433759354395034");
  EXPECT_EQ(S(max.mul(D("0.1"))), "7922816251426433759354395033.5");
  // A quotient whose 28-place coefficient truncates to 2^96 - 1 and rounds up.
  EXPECT_EQ(S(D("5.5459713759985036315480765235").div(D("0.7"))), "7.922816251426433759354395034");
  // The same digits as above without decimal places: the quotient is the maximum plus about 0.7,
  // which rounds up to 2^96, and there is no place left to give up.
  EXPECT_EQ(S(D("55459713759985036315480765235").div(D("0.7"))),
            "error: Decimal overflow in the lease calculation.");
  EXPECT_EQ(S(max.div(D("1"))), "79228162514264337593543950335");
  // The raw product has 28 places and a coefficient far beyond 96 bits; it must be brought back to
  // scale 0 without losing a digit.
  EXPECT_EQ(S(max.mul(D("1.0000000000000000000000000000"))), "79228162514264337593543950335");
}

// A double brings its binary tail with it: 7.1 is held slightly low and does not become the
// decimal 7.1. Values under half a unit of the 28th place become a plain 0. The last row is 2^96 -
// 2^43, the largest double below 2^96.
TEST(FiniteDecimal, Vectors) {
  const std::pair<double, const char*> cases[] = {
      {7.1, "7.0999999999999996447286321175"},
      {0.1, "0.1000000000000000055511151231"},
      {8.5, "8.5"},
      {450000.0, "450000"},
      {1.0, "1"},
      {-2.25, "-2.25"},
      {100.0, "100"},
      {0.5, "0.5"},
      {1e-30, "0"},
      {5e-324, "0"},
      {79228162514264337593543950335.0 / 2, "39614081257132168796771975168"},
      {std::ldexp(1.0, 95), "39614081257132168796771975168"},
      {std::ldexp(1.0, 96) - std::ldexp(1.0, 43), "79228162514264328797450928128"},
  };
  for (const auto& [value, text] : cases) {
    auto r = finite_decimal(value);
    ASSERT_TRUE(r.ok()) << value;
    EXPECT_EQ(r->to_string(), std::string(text)) << value;
  }
  const auto neg_zero = finite_decimal(-0.0);
  ASSERT_TRUE(neg_zero.ok());
  EXPECT_TRUE(neg_zero->sign_bit());
  EXPECT_TRUE(neg_zero->is_zero());

  EXPECT_EQ(finite_decimal(std::nan("")).error(), "must be finite.");
  EXPECT_EQ(finite_decimal(std::numeric_limits<double>::infinity()).error(), "must be finite.");
  EXPECT_EQ(finite_decimal(-std::numeric_limits<double>::infinity()).error(), "must be finite.");
  EXPECT_EQ(finite_decimal(1e300).error(), "cannot be represented as a Decimal.");
  // 2^96 is the next double after the last accepted row of the table, so the two cases pin the
  // limit from both sides.
  EXPECT_EQ(finite_decimal(std::ldexp(1.0, 96)).error(), "cannot be represented as a Decimal.");
  EXPECT_EQ(finite_decimal(-1e30).error(), "cannot be represented as a Decimal.");
  EXPECT_EQ(finite_decimal(std::numeric_limits<double>::max()).error(), "cannot be represented as a Decimal.");
}

// Both kinds of failure become 0, so a caller cannot tell them from a real zero; finite_decimal is
// the form that reports them.
TEST(FiniteDecimal, OrZero) {
  EXPECT_EQ(decimal_or_zero(7.1).to_string(), "7.0999999999999996447286321175");
  EXPECT_EQ(decimal_or_zero(std::nan("")).to_string(), "0");
  EXPECT_EQ(decimal_or_zero(std::numeric_limits<double>::infinity()).to_string(), "0");
  EXPECT_EQ(decimal_or_zero(1e300).to_string(), "0");
}

// The doubles are compared for equality, without a tolerance, so a result one step off the nearest
// double fails. The long 7.0999... row is what finite_decimal makes of 7.1 and must lead back to
// it.
TEST(DecimalFloat, ToF64) {
  const std::pair<const char*, double> cases[] = {
      {"1500.00", 1500.0}, {"1234.50", 1234.5}, {"0", 0.0},       {"0.1", 0.1},
      {"12500.75", 12500.75}, {"-250", -250.0}, {"0.05", 0.05},   {"1e-5", 0.00001},
      {"7.0999999999999996447286321175", 7.1},
      {"79228162514264337593543950335", 79228162514264337593543950335.0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(D(text).to_f64(), value) << text;
  // A negative zero read from text carries its sign into the double; one requested through
  // from_parts comes out as positive zero.
  EXPECT_TRUE(std::signbit(D("-0.00").to_f64()));
  EXPECT_FALSE(std::signbit(Decimal::from_parts(true, 0, 0)->to_f64()));
  // Every short decimal of 2 places goes to its nearest float.
  for (int i = -20000; i <= 20000; i += 7) {
    // from_parts takes the sign apart from the magnitude, hence the absolute value. The loop
    // covers -200.00 to 199.98, with strtod on the printed text as the reference.
    const Decimal d = Decimal::from_parts(i < 0, static_cast<u128>(std::abs(i)), 2).value();
    EXPECT_EQ(d.to_f64(), std::strtod(d.to_string().c_str(), nullptr)) << d.to_string();
  }
}

}  // namespace
}  // namespace leasedesk
