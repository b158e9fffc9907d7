// ns/op of the lease decimal type's operations and of a 1200-period present value.
// Run: build/bench/bench_decimal

#include "core/decimal.h"
#include "core/rates.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace leasedesk;

namespace {

// Storing a total through a volatile is an observable effect, so the compiler cannot discard the
// sums as unused.
volatile std::uint64_t g_sink;

// Calls f once before the clock starts, then divides the elapsed time by iterations, which must
// not be zero. The figure includes the loop and the lambda's conversion to an integer. The total
// is unsigned, so it may wrap without harm.
template <class F>
void run(const char* name, long iterations, F&& f) {
  f();  // warm
  const auto t0 = std::chrono::steady_clock::now();
  std::uint64_t acc = 0;
  for (long i = 0; i < iterations; ++i) acc += f();
  const auto t1 = std::chrono::steady_clock::now();
  g_sink = acc;
  const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(iterations);
  std::printf("%-44s %12.1f ns/op\n", name, ns);
}

Decimal D(const char* t) { return Decimal::parse(t).value(); }

}  // namespace

int main() {
  const Decimal cents_a = D("12345.67"), cents_b = D("890.12");
  // 8.5 percent over 12 is about 0.0070833 a month, a fraction that never ends, which is why this
  // operand fills its 28 places and makes the mixed-scale cases costly to compare.
  const Decimal rate = periodic_rate_from_percent(8.5, 12);  // 28 places
  const Decimal base = Decimal::from_int(1).add(rate).value();
  const Decimal factor = compound_factor(rate, 600).value();
  const Decimal amount = D("10000.00");

  // The cast keeps just the low 64 bits of a wider coefficient. That is enough here, since the
  // number merely feeds run's total and is not checked.
  run("add (2 places + 2 places)", 20'000'000, [&] { return static_cast<std::uint64_t>(cents_a.add(cents_b)->coefficient()); });
  run("add (2 places + 28 places)", 5'000'000, [&] { return static_cast<std::uint64_t>(cents_a.add(rate)->coefficient()); });
  run("mul (2 places x 2 places)", 20'000'000, [&] { return static_cast<std::uint64_t>(cents_a.mul(cents_b)->coefficient()); });
  run("mul (factor x (1 + rate), 28 x 28 places)", 5'000'000, [&] { return static_cast<std::uint64_t>(factor.mul(base)->coefficient()); });
  run("div (amount / factor)", 2'000'000, [&] { return static_cast<std::uint64_t>(amount.div(factor)->coefficient()); });
  run("div (2 places / 12)", 2'000'000, [&] { return static_cast<std::uint64_t>(cents_a.div(Decimal::from_int(12))->coefficient()); });
  run("round_cents (28 places)", 10'000'000, [&] { return static_cast<std::uint64_t>(factor.round_cents().coefficient()); });
  // 12345.67 is above the rate, so this adds 0 on each pass; the comparison is what is timed.
  run("compare (2 places vs 28 places)", 20'000'000, [&] { return static_cast<std::uint64_t>(cents_a < rate); });
  run("parse \"12345.67\"", 5'000'000, [&] { return static_cast<std::uint64_t>(Decimal::parse("12345.67")->coefficient()); });
  run("to_f64 (28 places)", 10'000'000, [&] { return static_cast<std::uint64_t>(factor.to_f64()); });
  run("finite_decimal(7.1)", 2'000'000, [&] { return static_cast<std::uint64_t>(finite_decimal(7.1)->coefficient()); });

  std::vector<CashFlow> flows;
  // Periods are numbered from 1 to 1200, with the same 10000.00 in each.
  for (std::uint32_t p = 1; p <= 1200; ++p) flows.push_back({amount, p});
  // One operation here covers all 1200 flows, hence 200 iterations instead of millions; divide the
  // printed figure by 1200 for the cost per flow.
  run("present_value_at_rate, 1200 monthly flows", 200, [&] {
    return static_cast<std::uint64_t>(present_value_at_rate(flows, rate)->coefficient());
  });
  run("compound_factor(rate, 1200) afresh", 200, [&] {
    return static_cast<std::uint64_t>(compound_factor(rate, 1200)->coefficient());
  });
  return 0;
}
