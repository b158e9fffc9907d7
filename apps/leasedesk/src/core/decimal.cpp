#include "core/decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// Result scales (every result is exact whenever it fits, otherwise rounded half to
// even at the largest scale <= 28 whose rounded coefficient is below 2^96):
// - add, sub: max(scale a, scale b)           1.10 + 2.005 = 3.105
// - mul:      scale a + scale b, at most 28   1.10 * 2.00 = 2.2000
// - div:      the smallest scale >= max(scale a - scale b, 0) that holds the exact
//             quotient (1 / 4 = 0.25, 1.00 / 2 = 0.50, 10 / 5.0 = 2); a quotient
//             that does not terminate keeps as many places as fit (1 / 3 has 28).
// A result that is zero carries no minus sign. When even the whole part does not
// fit, the result is kDecimalOverflow; a zero divisor gives kDecimalDivisionByZero.
//
// The common path works in unsigned __int128; wide intermediates (a product of two
// 96-bit coefficients, sums aligned to 28 places) use a 192-bit helper on the stack.
// Nothing here allocates except the text conversions and the error sentences.

namespace leasedesk {

namespace {

using u64 = std::uint64_t;
constexpr u128 kMax = Decimal::kMaxCoefficient;

constexpr u128 pow10_u128(unsigned k) {
  u128 r = 1;
  for (unsigned i = 0; i < k; ++i) r *= 10;
  return r;
}

struct Pow10Table {
  u128 v[39];
  constexpr Pow10Table() : v{} {
    for (unsigned k = 0; k < 39; ++k) v[k] = pow10_u128(k);
  }
};
constexpr Pow10Table kPow10;

inline u128 p10(unsigned k) { return kPow10.v[k]; }

// Below 2^127 / 10^k a coefficient times 10^k stays below 2^127.
struct AlignLimitTable {
  u128 v[29];
  constexpr AlignLimitTable() : v{} {
    for (unsigned k = 0; k < 29; ++k) v[k] = (static_cast<u128>(1) << 127) / pow10_u128(k);
  }
};
constexpr AlignLimitTable kAlignLimit;

// (hi:lo) / d with hi < d: the quotient fits 64 bits.
inline u64 div128by64(u64 hi, u64 lo, u64 d, u64& rem) {
#if defined(__x86_64__)
  u64 q;
  __asm__("divq %4" : "=a"(q), "=d"(rem) : "a"(lo), "d"(hi), "rm"(d));
  return q;
#else
  const u128 cur = (static_cast<u128>(hi) << 64) | lo;
  rem = static_cast<u64>(cur % d);
  return static_cast<u64>(cur / d);
#endif
}

// An unsigned 192-bit integer, limbs least significant first.
struct U192 {
  u64 w[3] = {0, 0, 0};

  static U192 from(u128 x) {
    U192 r;
    r.w[0] = static_cast<u64>(x);
    r.w[1] = static_cast<u64>(x >> 64);
    return r;
  }
  bool fits_u128() const { return w[2] == 0; }
  u128 low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
  bool is_zero() const { return (w[0] | w[1] | w[2]) == 0; }
  int bit_length() const {
    for (int i = 2; i >= 0; --i) {
      if (w[i] != 0) return 64 * i + (64 - std::countl_zero(w[i]));
    }
    return 0;
  }
  // this *= m; the caller guarantees no overflow past 192 bits.
  void mul_small(u64 m) {
    u128 carry = 0;
    for (auto& limb : w) {
      const u128 t = static_cast<u128>(limb) * m + carry;
      limb = static_cast<u64>(t);
      carry = t >> 64;
    }
  }
  // this /= d, returns the remainder.
  u64 div_small(u64 d) {
    u64 rem = 0;
    int i = w[2] != 0 ? 2 : (w[1] != 0 ? 1 : 0);
    for (; i >= 0; --i) w[i] = div128by64(rem, w[i], d, rem);
    return rem;
  }
  void add(const U192& o) {
    u128 carry = 0;
    for (int i = 0; i < 3; ++i) {
      const u128 t = static_cast<u128>(w[i]) + o.w[i] + carry;
      w[i] = static_cast<u64>(t);
      carry = t >> 64;
    }
  }
  // this -= o; requires this >= o.
  void sub(const U192& o) {
    u64 borrow = 0;
    for (int i = 0; i < 3; ++i) {
      const u64 a = w[i];
      const u64 t = a - o.w[i] - borrow;
      borrow = (a < o.w[i] || (a - o.w[i]) < borrow) ? 1 : 0;
      w[i] = t;
    }
  }
  friend int compare(const U192& a, const U192& b) {
    for (int i = 2; i >= 0; --i) {
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
  }
};

// x * 10^k for x < 2^96 and k <= 28 (the product stays below 2^190).
U192 mul_pow10(u128 x, unsigned k) {
  U192 r = U192::from(x);
  while (k > 0) {
    const unsigned step = std::min(k, 19u);
    r.mul_small(static_cast<u64>(p10(step)));
    k -= step;
  }
  return r;
}

// a * b for a, b < 2^96.
U192 mul_wide(u128 a, u128 b) {
  const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
  const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
  const u128 p00 = static_cast<u128>(a0) * b0;
  const u128 p01 = static_cast<u128>(a0) * b1;  // < 2^96
  const u128 p10v = static_cast<u128>(a1) * b0;  // < 2^96
  const u128 p11 = static_cast<u128>(a1) * b1;  // < 2^64
  U192 r;
  r.w[0] = static_cast<u64>(p00);
  const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10v);
  r.w[1] = static_cast<u64>(mid);
  const u128 hi = (mid >> 64) + (p01 >> 64) + (p10v >> 64) + p11;
  r.w[2] = static_cast<u64>(hi);
  return r;
}

// Rounds mag / 10^k half to even (k >= 1). The result may still exceed 2^96.
U192 div_pow10_half_even(U192 mag, unsigned k) {
  bool sticky = false;
  while (k > 19) {
    sticky |= mag.div_small(static_cast<u64>(p10(19))) != 0;
    k -= 19;
  }
  const u64 divisor = static_cast<u64>(p10(k));
  const u64 rem = mag.div_small(divisor);
  const u64 half = divisor / 2;
  const bool odd = (mag.w[0] & 1) != 0;
  if (rem > half || (rem == half && (sticky || odd))) mag.add(U192::from(1));
  return mag;
}

const U192 kMaxWide = U192::from(kMax);

// The decimal of magnitude `mag` at `scale` places (scale may exceed 28): exact when it
// fits, otherwise rounded half to even at the largest scale that fits.
Result<Decimal> reduce(bool negative, const U192& mag, unsigned scale) {
  if (scale <= Decimal::kMaxScale && compare(mag, kMaxWide) <= 0) {
    return Decimal::from_parts(negative && !mag.is_zero(), mag.low128(), scale);
  }
  // Fewest digits to drop: enough for the scale, and (for a magnitude of b bits) at
  // least floor((b - 97) * log10(2)) since mag >= 2^(b-1) and the result is < 2^96.
  unsigned k = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 1;
  const int bits = mag.bit_length();
  if (bits > 97) {
    const unsigned est = static_cast<unsigned>((bits - 97) * 30102 / 100000);
    k = std::max(k, est);
  }
  for (; k <= scale; ++k) {
    const U192 q = div_pow10_half_even(mag, k);
    if (compare(q, kMaxWide) <= 0) {
      return Decimal::from_parts(negative && !q.is_zero(), q.low128(), scale - k);
    }
  }
  return tolvar::fail(kDecimalOverflow);
}

// Magnitudes a and b aligned to the larger scale, as 128-bit values when they fit.
struct Aligned {
  bool narrow;
  u128 a, b;
  U192 wa, wb;
  unsigned scale;
};

Aligned align(u128 ca, unsigned sa, u128 cb, unsigned sb) {
  Aligned r{};
  r.scale = std::max(sa, sb);
  const unsigned da = r.scale - sa, db = r.scale - sb;
  // Below 2^127 each, so that the sum still fits 128 bits.
  if (da == 0 && db == 0) {
    r.narrow = true;
    r.a = ca;
    r.b = cb;
  } else if (da == 0 ? cb < kAlignLimit.v[db] : ca < kAlignLimit.v[da]) {
    r.narrow = true;
    r.a = ca * p10(da);
    r.b = cb * p10(db);
  } else {
    r.narrow = false;
    r.wa = mul_pow10(ca, da);
    r.wb = mul_pow10(cb, db);
  }
  return r;
}

Result<Decimal> add_signed(bool na, u128 ca, unsigned sa, bool nb, u128 cb, unsigned sb) {
  if (sa == sb) {
    // Same scale: both below 2^96, so the sum fits 128 bits.
    u128 mag;
    bool neg;
    if (na == nb) {
      mag = ca + cb;
      neg = na;
    } else if (ca >= cb) {
      mag = ca - cb;
      neg = na;
    } else {
      mag = cb - ca;
      neg = nb;
    }
    if (mag <= kMax) return Decimal::from_parts(neg && mag != 0, mag, sa);
    return reduce(neg, U192::from(mag), sa);
  }
  const Aligned al = align(ca, sa, cb, sb);
  if (al.narrow) {
    bool neg;
    u128 mag;
    if (na == nb) {
      mag = al.a + al.b;
      neg = na;
    } else if (al.a >= al.b) {
      mag = al.a - al.b;
      neg = na;
    } else {
      mag = al.b - al.a;
      neg = nb;
    }
    if (mag <= kMax) return Decimal::from_parts(neg && mag != 0, mag, al.scale);
    return reduce(neg, U192::from(mag), al.scale);
  }
  U192 mag;
  bool neg;
  if (na == nb) {
    mag = al.wa;
    mag.add(al.wb);
    neg = na;
  } else if (compare(al.wa, al.wb) >= 0) {
    mag = al.wa;
    mag.sub(al.wb);
    neg = na;
  } else {
    mag = al.wb;
    mag.sub(al.wa);
    neg = nb;
  }
  return reduce(neg, mag, al.scale);
}

// The float 10^scale by repeated squaring; the stored number form depends on this exact float.
double powi10(int b) {
  double a = 10.0, r = 1.0;
  while (true) {
    if (b & 1) r *= a;
    b /= 2;
    if (b == 0) break;
    a *= a;
  }
  return r;
}

std::string u128_digits(u128 x) {
  if (x == 0) return "0";
  char buf[48];
  int i = 48;
  while (x != 0) {
    buf[--i] = static_cast<char>('0' + static_cast<int>(x % 10));
    x /= 10;
  }
  return std::string(buf + i, buf + 48);
}

std::string quote_for_message(std::string_view text) {
  constexpr std::size_t kLimit = 60;
  if (text.size() <= kLimit) return std::string(text);
  return std::string(text.substr(0, kLimit)) + "...";
}

// Plain decimal text, more than 28 places rounded half to even.
enum class ParseOutcome { kOk, kNotDecimal, kOutOfRange };

ParseOutcome parse_plain(std::string_view text, bool& negative, u128& coefficient, unsigned& scale) {
  negative = false;
  coefficient = 0;
  scale = 0;
  if (text.empty()) return ParseOutcome::kNotDecimal;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  } else if (text[0] == '_') {
    return ParseOutcome::kNotDecimal;
  }
  // First pass: check the characters and count digits.
  bool seen_point = false;
  std::size_t digits = 0, fraction_digits = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    const char c = text[j];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (seen_point) ++fraction_digits;
    } else if (c == '.') {
      if (seen_point) return ParseOutcome::kNotDecimal;
      seen_point = true;
    } else if (c == '_') {
      // skipped (never the first character: handled above)
    } else {
      return ParseOutcome::kNotDecimal;
    }
  }
  if (digits == 0) return ParseOutcome::kNotDecimal;
  // Second pass: digits up to 28 fraction places are kept; later ones only round.
  const std::size_t keep_fraction = std::min<std::size_t>(fraction_digits, Decimal::kMaxScale);
  std::size_t fraction_seen = 0;
  bool after_point = false;
  int significant = 0;  // significant digits accumulated (more than 29 cannot fit)
  u128 acc = 0;
  int first_dropped = -1;
  bool sticky = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    const char c = text[j];
    if (c == '.') {
      after_point = true;
      continue;
    }
    if (c == '_') continue;
    const int d = c - '0';
    if (after_point) {
      ++fraction_seen;
      if (fraction_seen > keep_fraction) {
        if (first_dropped < 0) {
          first_dropped = d;
        } else if (d != 0) {
          sticky = true;
        }
        continue;
      }
    }
    if (significant == 0 && d == 0) continue;
    if (++significant > 29) return ParseOutcome::kOutOfRange;
    acc = acc * 10 + static_cast<unsigned>(d);
  }
  if (first_dropped > 5 || (first_dropped == 5 && (sticky || (acc & 1) != 0))) ++acc;
  if (acc > kMax) return ParseOutcome::kOutOfRange;
  coefficient = acc;
  scale = static_cast<unsigned>(keep_fraction);
  return ParseOutcome::kOk;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Construction

Result<Decimal> Decimal::from_parts(bool negative, u128 coefficient, std::uint32_t scale) {
  if (coefficient > kMaxCoefficient || scale > kMaxScale) return tolvar::fail(kDecimalOutOfRange);
  return Decimal(negative, coefficient, scale);
}

Decimal Decimal::from_int(std::int64_t value) {
  const bool neg = value < 0;
  const u64 mag = neg ? (~static_cast<u64>(value) + 1) : static_cast<u64>(value);
  return Decimal(neg, mag, 0);
}

Decimal Decimal::from_uint(std::uint64_t value) { return Decimal(false, value, 0); }

Result<Decimal> Decimal::parse(std::string_view text) {
  bool neg;
  u128 coef;
  unsigned scale;
  const ParseOutcome plain = parse_plain(text, neg, coef, scale);
  if (plain == ParseOutcome::kOk) return Decimal(neg, coef, scale);

  const std::string shown = quote_for_message(text);
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) {
    if (plain == ParseOutcome::kOutOfRange) {
      return tolvar::fail("Decimal text '" + shown + "' is beyond the decimal range.");
    }
    return tolvar::fail("Invalid decimal text '" + shown + "'.");
  }
  // Step 4: exponent notation, base then a whole exponent with an optional sign.
  const std::string_view base = text.substr(0, e);
  std::string_view exp_text = text.substr(e + 1);
  const ParseOutcome base_outcome = parse_plain(base, neg, coef, scale);
  if (base_outcome == ParseOutcome::kOutOfRange) {
    return tolvar::fail("Decimal text '" + shown + "' is beyond the decimal range.");
  }
  if (base_outcome != ParseOutcome::kOk) return tolvar::fail("Invalid decimal text '" + shown + "'.");
  bool exp_negative = false;
  if (!exp_text.empty() && (exp_text[0] == '+' || exp_text[0] == '-')) {
    exp_negative = exp_text[0] == '-';
    exp_text.remove_prefix(1);
  }
  if (exp_text.empty()) return tolvar::fail("Invalid decimal text '" + shown + "'.");
  u64 exponent = 0;
  for (char c : exp_text) {
    if (c < '0' || c > '9') return tolvar::fail("Invalid decimal text '" + shown + "'.");
    exponent = exponent * 10 + static_cast<unsigned>(c - '0');
    if (exponent > 1000) exponent = 1000;  // far beyond any decimal either way
  }
  const std::string beyond = "Decimal text '" + shown + "' is beyond the decimal range.";
  if (exp_negative) {
    if (scale + exponent > kMaxScale) return tolvar::fail(beyond);
    return Decimal(neg, coef, static_cast<std::uint32_t>(scale + exponent));
  }
  if (exponent <= scale) return Decimal(neg, coef, static_cast<std::uint32_t>(scale - exponent));
  const u64 up = exponent - scale;
  if (coef == 0) return Decimal(neg, 0, 0);
  if (up > 28) return tolvar::fail(beyond);
  const U192 wide = mul_pow10(coef, static_cast<unsigned>(up));
  if (compare(wide, kMaxWide) > 0) return tolvar::fail(beyond);
  return Decimal(neg, wide.low128(), 0);
}

// ---------------------------------------------------------------------------------
// Arithmetic

Result<Decimal> Decimal::add(const Decimal& o) const {
  return add_signed(negative_, coefficient_, scale_, o.negative_, o.coefficient_, o.scale_);
}

Result<Decimal> Decimal::sub(const Decimal& o) const {
  return add_signed(negative_, coefficient_, scale_, !o.negative_, o.coefficient_, o.scale_);
}

Result<Decimal> Decimal::mul(const Decimal& o) const {
  const bool neg = negative_ != o.negative_;
  const unsigned scale = scale_ + o.scale_;
  constexpr u128 k64 = static_cast<u128>(1) << 64;
  if (coefficient_ < k64 && o.coefficient_ < k64) {
    const u128 p = coefficient_ * o.coefficient_;
    if (p <= kMax && scale <= kMaxScale) return Decimal(neg && p != 0, p, scale);
    return reduce(neg, U192::from(p), scale);
  }
  return reduce(neg, mul_wide(coefficient_, o.coefficient_), scale);
}

Result<Decimal> Decimal::div(const Decimal& o) const {
  if (o.coefficient_ == 0) return tolvar::fail(kDecimalDivisionByZero);
  const bool neg = negative_ != o.negative_;
  const u128 d = o.coefficient_;
  // value = (a / d) * 10^(sd - sa): q is the coefficient of a / d at scale sa - sd.
  int s = static_cast<int>(scale_) - static_cast<int>(o.scale_);
  u128 q = coefficient_ / d;
  u128 r = coefficient_ - q * d;
  // Whole digits: the scale must reach 0; passing 2^96 on the way is an overflow.
  while (s < 0) {
    const unsigned step = std::min(static_cast<unsigned>(-s), 9u);
    const u128 rr = r * p10(step);
    const u128 digits = rr / d;
    q = q * p10(step) + digits;
    r = rr - digits * d;
    s += static_cast<int>(step);
    if (q > kMax) return tolvar::fail(kDecimalOverflow);
  }
  // Further places while the quotient is inexact and the coefficient has room.
  const int exact_from = s;
  while (r != 0 && s < static_cast<int>(kMaxScale)) {
    const unsigned max_step = std::min(static_cast<unsigned>(static_cast<int>(kMaxScale) - s), 9u);
    unsigned step = max_step;
    for (; step > 0; --step) {
      const u128 rr = r * p10(step);
      const u128 digits = rr / d;
      const u128 qn = q * p10(step) + digits;
      if (qn <= kMax) {
        q = qn;
        r = rr - digits * d;
        s += static_cast<int>(step);
        break;
      }
    }
    if (step != max_step) break;  // one more digit would not fit
  }
  if (r == 0) {
    // Digits are added up to nine at a time: drop the zeros after the exact end.
    while (s > exact_from && q % 10 == 0) {
      q /= 10;
      --s;
    }
  }
  if (r != 0) {
    const u128 twice = r * 2;
    const bool up = twice > d || (twice == d && (q & 1) != 0);
    if (up) {
      if (q == kMax) {
        // 2^96 - 1 ends in 5 and a non-zero fraction follows: one place fewer, rounded up.
        if (s == 0) return tolvar::fail(kDecimalOverflow);
        q = kMax / 10 + 1;
        s -= 1;
      } else {
        q += 1;
      }
    }
  }
  return Decimal(neg && q != 0, q, static_cast<std::uint32_t>(s));
}

Decimal Decimal::negated() const { return Decimal(!negative_, coefficient_, scale_); }

Decimal Decimal::abs() const { return Decimal(false, coefficient_, scale_); }

Decimal Decimal::round_dp(std::uint32_t places) const {
  if (scale_ <= places) return *this;
  const u128 div = p10(scale_ - places);
  u128 q = coefficient_ / div;
  const u128 r = coefficient_ % div;
  const u128 twice = r * 2;  // r < 10^28, no overflow
  if (twice > div || (twice == div && (q & 1) != 0)) ++q;
  return Decimal(negative_, q, places);
}

Decimal Decimal::truncate_dp(std::uint32_t places) const {
  if (scale_ <= places) return *this;
  return Decimal(negative_, coefficient_ / p10(scale_ - places), places);
}

Result<Decimal> Decimal::rescaled(std::uint32_t scale) const {
  if (scale > kMaxScale) return tolvar::fail(kDecimalOutOfRange);
  if (scale <= scale_) return round_dp(scale);
  const unsigned up = scale - scale_;
  if (coefficient_ > kMaxCoefficient / p10(up)) return tolvar::fail(kDecimalOverflow);
  return Decimal(negative_, coefficient_ * p10(up), scale);
}

Decimal Decimal::normalized() const {
  if (coefficient_ == 0) return Decimal();
  u128 c = coefficient_;
  std::uint32_t s = scale_;
  while (s > 0 && c % 10 == 0) {
    c /= 10;
    --s;
  }
  return Decimal(negative_, c, s);
}

// ---------------------------------------------------------------------------------
// Comparison

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  const bool na = is_negative(), nb = o.is_negative();
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  int mag;  // compare |this| with |o|
  const Aligned al = align(coefficient_, scale_, o.coefficient_, o.scale_);
  if (al.narrow) {
    mag = al.a < al.b ? -1 : (al.a > al.b ? 1 : 0);
  } else {
    mag = compare(al.wa, al.wb);
  }
  if (na) mag = -mag;
  return mag < 0 ? std::strong_ordering::less
                 : (mag > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool Decimal::operator==(const Decimal& o) const { return (*this <=> o) == 0; }

// ---------------------------------------------------------------------------------
// Text and floats

std::string Decimal::to_string() const {
  std::string digits = u128_digits(coefficient_);
  if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
  std::string out;
  if (is_negative()) out.push_back('-');
  const std::size_t whole = digits.size() - scale_;
  out.append(digits, 0, whole);
  if (scale_ > 0) {
    out.push_back('.');
    out.append(digits, whole, std::string::npos);
  }
  return out;
}

std::string Decimal::to_fixed_cut(std::uint32_t places) const {
  const Decimal cut = truncate_dp(places);
  std::string out = cut.to_string();
  if (places > cut.scale_) {
    if (cut.scale_ == 0) out.push_back('.');
    out.append(places - cut.scale_, '0');
  }
  return out;
}

double Decimal::to_f64() const {
  if (scale_ == 0) {
    // The whole number as a signed integer: a zero loses its sign here.
    const double mag = static_cast<double>(coefficient_);
    return negative_ && coefficient_ != 0 ? -mag : mag;
  }
  const u128 precision = p10(scale_);
  // The same parts in 64-bit arithmetic when they fit (nearly every amount): a 128-bit
  // division costs several times as much.
  const u128 widest = ~u64{0};
  const bool narrow = coefficient_ <= widest && precision <= widest;
  const u128 integral_part =
      narrow ? u128{static_cast<u64>(coefficient_) / static_cast<u64>(precision)} : coefficient_ / precision;
  const u128 frac_part = coefficient_ - integral_part * precision;
  const double frac = static_cast<double>(frac_part) / static_cast<double>(precision);
  const double integral = static_cast<double>(integral_part);
  double value;
  if (frac == 0.0) {
    value = integral;
  } else {
    const double round_to = powi10(static_cast<int>(scale_));
    value = std::round((integral + frac) * round_to) / round_to;
  }
  return negative_ ? -value : value;
}

Result<Decimal> finite_decimal(double value) {
  if (!std::isfinite(value)) return tolvar::fail("must be finite.");
  std::uint64_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  const bool negative = (raw >> 63) != 0;
  const int biased_exponent = static_cast<int>((raw >> 52) & 0x7FF);
  const std::uint64_t mantissa = raw & 0x000F'FFFF'FFFF'FFFFull;
  if (biased_exponent == 0 && mantissa == 0) return Decimal::from_parts(negative, 0, 0);

  int exponent2 = biased_exponent - 1023;
  u128 bits = mantissa;
  if (biased_exponent == 0) {
    exponent2 += 1;  // subnormal
  } else {
    bits |= static_cast<u128>(1) << 52;  // hidden bit
  }
  exponent2 -= 52;

  // 2^e2 = 10^e2 / 5^e2: fold the powers of five into the coefficient.
  int exponent5 = -exponent2;
  int exponent10 = exponent2;
  while (exponent5 > 0) {
    if ((bits & 1) == 0) {
      exponent10 += 1;
      exponent5 -= 1;
      bits >>= 1;
    } else {
      exponent5 -= 1;
      const u128 times5 = bits * 5;
      if (times5 <= kMax) {
        bits = times5;
      } else {
        exponent10 += 1;
        bits >>= 1;  // the last bit is dropped
      }
    }
  }
  // A positive binary exponent: double while the top bit is free, else divide by 5.
  while (exponent5 < 0) {
    if ((bits & (static_cast<u128>(1) << 95)) == 0) {
      exponent10 -= 1;
      exponent5 += 1;
      bits <<= 1;
    } else if (exponent10 * 2 > -exponent5) {
      return tolvar::fail("cannot be represented as a Decimal.");
    } else {
      exponent5 += 1;
      bits /= 5;
    }
  }
  while (exponent10 > 0) {
    const u128 times10 = bits * 10;
    if (times10 > kMax) return tolvar::fail("cannot be represented as a Decimal.");
    bits = times10;
    exponent10 -= 1;
  }
  while (exponent10 < -static_cast<int>(Decimal::kMaxScale)) {
    const unsigned rem10 = static_cast<unsigned>(bits % 10);
    bits /= 10;
    exponent10 += 1;
    if (bits == 0) {
      exponent10 = 0;
    } else if (rem10 >= 5) {
      bits += 1;
    }
  }
  return Decimal::from_parts(negative, bits, static_cast<std::uint32_t>(-exponent10));
}

Decimal decimal_or_zero(double value) {
  auto d = finite_decimal(value);
  return d.ok() ? d.value() : Decimal();
}

}  // namespace leasedesk
