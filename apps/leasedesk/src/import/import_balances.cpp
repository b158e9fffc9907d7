/*
 * Works out the liability and right-of-use balances a migrated lease should show at its import
 * date. take_on_periods validates the input and places the import date in the schedule;
 * level_payment_from turns the imported liability into a payment over the remaining periods.
 * expected_balances_at_import values that payment from commencement, derives the opening asset and
 * steps both balances forward. The first error met ends the calculation and is passed on, so no
 * partial result leaves.
 */
#include "import/import_balances.h"

#include "core/calendar.h"
#include "core/rates.h"
#include "engine/amortization_step.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"
#include "engine/measurement.h"
#include "engine/validation.h"

#include <algorithm>
#include <vector>

namespace leasedesk {

tolvar::Result<Decimal> liability_for_level_payment(const Decimal& payment, double annual_percent,
                                                    std::uint32_t term_months, PaymentInterval interval,
                                                    PaymentTiming timing) {
  const std::uint32_t m = months_per_period(interval);
  // Rounds up, so a part period counts as a whole one: 37 months at 3 months a period gives (37 +
  // 2) / 3 = 13.
  const std::uint32_t n = (term_months + m - 1) / m;
  const std::uint32_t s = timing == PaymentTiming::kAdvance ? 0 : 1;
  std::vector<CashFlow> flows;
  // With n = 12 the periods run 0 to 11 in advance and 1 to 12 in arrears. n = 0 is handled apart
  // because 0 + 0 - 1 would wrap to the largest unsigned value and the loop would not end.
  const std::uint32_t last = n == 0 ? s : n + s - 1;
  for (std::uint32_t period = s; period <= last; ++period) {
    if (period != 0) flows.push_back({payment, period});
  }
  auto value = present_value_at_rate(flows, periodic_rate_from_percent(annual_percent, payments_per_year(interval)));
  if (!value) return tolvar::fail(value.error());
  return value->round_cents();
}

namespace {

struct TakeOnPeriods {
  CalendarDate start;
  std::uint32_t term_months = 0;
  std::uint32_t periods = 0;        // N
  std::uint32_t import_period = 0;  // k
};

tolvar::Result<TakeOnPeriods> take_on_periods(const LeaseInput& input) {
  if (!input.migration) return tolvar::fail("The lease has no import balances.");
  if (auto valid = validate_lease_numbers(input); !valid) return tolvar::fail(valid.error());
  auto start = parse_iso_date(input.contract.start_date);
  if (!start) return tolvar::fail(start.error());
  auto end = parse_iso_date(input.contract.contract_end_date);
  if (!end) return tolvar::fail(end.error());
  auto taken_on = parse_iso_date(input.migration->import_date);
  if (!taken_on) return tolvar::fail(taken_on.error());
  auto term = lease_term_months(*start, *end);
  if (!term) return tolvar::fail(term.error());
  const PaymentInterval interval = input.financial.payment_interval;
  const std::uint32_t periods = schedule_periods(*term, interval);
  auto import_period = period_for_date(*start, *taken_on, interval, std::max(kPeriodSearchLimit, periods + 1));
  if (!import_period) return tolvar::fail(import_period.error());
  return TakeOnPeriods{*start, *term, periods, *import_period};
}

tolvar::Result<Decimal> level_payment_from(const LeaseInput& input, const TakeOnPeriods& at) {
  // The import period itself is still to pay: N = 12 and k = 5 leave periods 5 to 12, which is 8.
  // A k past N would make the count zero or wrap it, so one period is used.
  const std::uint32_t remaining = at.periods >= at.import_period ? at.periods - at.import_period + 1 : 1;
  const FinancialTerms& terms = input.financial;
  return level_payment_for_balance(input.migration->liability_at_import, terms.borrowing_rate_percent, remaining,
                                   payments_per_year(terms.payment_interval),
                                   terms.payment_frequency == PaymentTiming::kAdvance);
}

}  // namespace

tolvar::Result<Decimal> take_on_level_payment(const LeaseInput& input) {
  auto at = take_on_periods(input);
  if (!at) return tolvar::fail(at.error());
  return level_payment_from(input, *at);
}

tolvar::Result<ExpectedBalances> expected_balances_at_import(const LeaseInput& input) {
  auto at = take_on_periods(input);
  if (!at) return tolvar::fail(at.error());
  const FinancialTerms& terms = input.financial;
  const PaymentInterval interval = terms.payment_interval;
  const double rate = terms.borrowing_rate_percent;
  const std::uint32_t periods = at->periods;
  const std::uint32_t k = at->import_period;

  auto payment = level_payment_from(input, *at);
  if (!payment) return tolvar::fail(payment.error());
  auto liability = liability_for_level_payment(*payment, rate, at->term_months, interval, terms.payment_frequency);
  if (!liability) return tolvar::fail(liability.error());
  auto rou = initial_rou_asset(*liability, input);
  if (!rou) return tolvar::fail(rou.error());

  const Decimal periodic_rate = periodic_rate_from_percent(rate, payments_per_year(interval));
  auto depreciation = rou->div(Decimal::from_uint(periods));
  if (!depreciation) return tolvar::fail(depreciation.error());
  const Decimal per_period = depreciation->round_cents();
  Decimal l = *liability;
  Decimal u = *rou;
  // Runs k - 1 times, so k = 1 returns the opening balances and k = 5 closes four periods.
  // Comparing i + 1 with k avoids k - 1, which would wrap at k = 0.
  for (std::uint32_t i = 1; i + 1 <= k; ++i) {
    auto step = amortization_step(l, *payment, periodic_rate, i == periods, false);
    if (!step) return tolvar::fail(step.error());
    l = step->closing;
    auto less = u.sub(per_period);
    if (!less) return tolvar::fail(less.error());
    // per_period is rounded, so the steps can overshoot: 200.00 over 3 gives 66.67, and three
    // steps would leave -0.01 without the floor at zero.
    u = std::max(*less, Decimal()).round_cents();
  }
  return ExpectedBalances{l.round_cents(), u.round_cents()};
}

}  // namespace leasedesk
