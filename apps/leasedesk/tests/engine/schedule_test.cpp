// The amortisation schedule of capitalised leases: the annuity cross-check, the
// properties every schedule keeps, payments in advance and the final-row rules.

#include "engine/compile_lease.h"
#include "engine/cash_flows.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"
#include "engine/measurement.h"
#include "engine/schedule.h"
#include "exact_schedule.h"
#include "lease_fixture.h"
#include "schedule_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace leasedesk {
namespace {

TEST(Schedule, AnnuityInArrears) {
  const CompiledLease lease = compile_ok(standard_lease());
  const LeaseCalculationResult& result = lease.result;
  EXPECT_EQ(result.initial_lease_liability, D("11255.08"));
  EXPECT_EQ(result.initial_rou_asset, D("11255.08"));
  ASSERT_EQ(result.amortization.size(), 12u);
  const AmortizationRow& first = result.amortization.front();
  EXPECT_EQ(first.period_label, "Period 1");
  EXPECT_EQ(first.opening_balance, D("11255.08"));
  EXPECT_EQ(first.payment, D("1000.00"));
  EXPECT_EQ(first.interest_expense, D("112.55"));
  EXPECT_EQ(first.capital_repayment, D("887.45"));
  EXPECT_EQ(first.closing_balance, D("10367.63"));
  EXPECT_EQ(first.rou_depreciation, D("937.92"));
  EXPECT_FALSE(first.modification_note.has_value());
  const AmortizationRow& last = result.amortization.back();
  EXPECT_EQ(last.closing_balance, D("0"));
  EXPECT_EQ(last.capital_repayment, last.opening_balance);
  EXPECT_EQ(last.rou_carrying_amount, D("0"));
  expect_sound_schedule(result, "annuity in arrears");
  Decimal interest;
  for (const AmortizationRow& row : result.amortization) interest = interest.add(row.interest_expense).value();
  EXPECT_EQ(interest, D("744.92"));  // 12000.00 - 11255.08
}

TEST(Schedule, AnnuityInAdvance) {
  const CompiledLease lease = compile_ok(in_advance(standard_lease()));
  const LeaseCalculationResult& result = lease.result;
  // The first payment goes to the right-of-use asset; the liability covers the other 11.
  EXPECT_EQ(result.initial_lease_liability, D("10367.63"));
  EXPECT_EQ(result.initial_rou_asset, D("11367.63"));
  ASSERT_EQ(result.amortization.size(), 12u);
  EXPECT_EQ(result.amortization[0].interest_expense, D("103.68"));
  EXPECT_EQ(result.amortization[0].capital_repayment, D("896.32"));
  // Row 11 pays the last payment and closes the liability; rows before it never drop
  // below a cent.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_GE(result.amortization[i].closing_balance, D("0.01")) << i;
  const AmortizationRow& row11 = result.amortization[10];
  EXPECT_EQ(row11.payment, D("1000.00"));
  EXPECT_EQ(row11.closing_balance, D("0"));
  const AmortizationRow& row12 = result.amortization[11];
  EXPECT_EQ(row12.period_label, "Period 12 — depreciation only");
  EXPECT_EQ(row12.opening_balance, D("0"));
  EXPECT_EQ(row12.payment, D("0"));
  EXPECT_EQ(row12.interest_expense, D("0"));
  EXPECT_EQ(row12.capital_repayment, D("0"));
  EXPECT_EQ(row12.rou_carrying_amount, D("0"));
  EXPECT_GT(row12.rou_depreciation, D("0"));
  expect_sound_schedule(result, "annuity in advance");
}

TEST(Schedule, EveryScheduleClosesAtZero) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
  };
  const std::vector<Case> cases = {
      {"escalating, 5 years", [](LeaseInput& in) {
         in = with_term_months(in, 60);
         in.financial.payment_schedule = FixedAnnualEscalation{8.0};
       }},
      {"escalating in advance", [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 60));
         in.financial.payment_schedule = FixedAnnualEscalation{8.0};
       }},
      {"known index, 3 years", [](LeaseInput& in) {
         in = with_term_months(in, 36);
         in.financial.payment_schedule = KnownIndexSchedule{{0, 5.5, 6.25}};
       }},
      {"balloon in arrears", [](LeaseInput& in) { in.financial.balloon_payment = D("25000"); }},
      {"balloon and residual in advance", [](LeaseInput& in) {
         in = in_advance(in);
         in.financial.balloon_payment = D("5000");
         in.financial.guaranteed_residual = D("1000");
       }},
      {"rent-free months in arrears", [](LeaseInput& in) {
         in = with_term_months(in, 24);
         in.financial.deferred_period_months = 3;
       }},
      {"rent-free months in advance", [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 24));
         in.financial.deferred_period_months = 3;
       }},
      {"quarterly over 14 months", [](LeaseInput& in) {
         in = with_term_months(in, 14);
         in.financial.payment_interval = PaymentInterval::kQuarterly;
         in.financial.payment_amount = D("3000");
       }},
      {"annual in advance", [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 60));
         in.financial.payment_interval = PaymentInterval::kAnnually;
         in.financial.payment_amount = D("12000");
       }},
      {"zero rate", [](LeaseInput& in) { in.financial.borrowing_rate_percent = 0; }},
      {"odd rate and amount", [](LeaseInput& in) {
         in.financial.borrowing_rate_percent = 7.1;
         in.financial.payment_amount = D("1234.57");
       }},
      {"custom schedule ending before the term in arrears", [](LeaseInput& in) {
         in.financial.payment_schedule =
             CustomSchedule{{{1, D("4000"), std::nullopt}, {2, D("3333.33"), std::nullopt}, {3, D("2500"), std::nullopt}}};
       }},
      {"custom schedule in advance", [](LeaseInput& in) {
         in = in_advance(in);
         in.financial.payment_schedule =
             CustomSchedule{{{0, D("500"), std::nullopt}, {4, D("7000"), std::nullopt}, {9, D("777.77"), std::nullopt}}};
       }},
      {"100-year monthly lease", [](LeaseInput& in) {
         in = with_term_months(in, 1200);
         in.financial.borrowing_rate_percent = 9.5;
       }},
      {"100-year escalating lease in advance", [](LeaseInput& in) {
         in = in_advance(with_term_months(in, 1200));
         in.financial.borrowing_rate_percent = 11.25;
         in.financial.payment_schedule = FixedAnnualEscalation{6.5};
       }},
  };
  for (const Case& c : cases) {
    LeaseInput input = standard_lease();
    c.change(input);
    const CompiledLease lease = compile_ok(input);
    expect_sound_schedule(lease.result, c.why);
    // The whole right-of-use asset is depreciated over the term.
    Decimal depreciation;
    for (const AmortizationRow& row : lease.result.amortization) {
      depreciation = depreciation.add(row.rou_depreciation).value();
    }
    EXPECT_EQ(depreciation, lease.result.initial_rou_asset) << c.why;
  }
}

TEST(Schedule, LiabilityIsThePresentValueWithAFreshFactorPerFlow) {
  // The liability carries the discount factor from one period to the next; the figure
  // is the one a growth factor built afresh for every flow gives.
  LeaseInput input = with_term_months(standard_lease(), 600);
  input.financial.borrowing_rate_percent = 11.25;
  input.financial.payment_schedule = FixedAnnualEscalation{6.5};
  const CompiledLease lease = compile_ok(input);
  const auto flows = lease_cash_flows(input, false);
  ASSERT_TRUE(flows.ok());
  const Decimal rate = lease.evidence.periodic_rate.value();
  Decimal fresh;
  for (const CashFlow& flow : *flows) {
    fresh = fresh.add(flow.amount.div(compound_factor(rate, flow.period).value()).value()).value();
  }
  EXPECT_EQ(lease.result.initial_lease_liability, fresh.round_cents());
}

TEST(Schedule, UnchangedLeaseValuesToItsOwnLiabilityMidSchedule) {
  // The value of the payments still due at the start of row p, worked out afresh,
  // equals the row's opening balance up to the cents that row rounding moves: a
  // remeasurement with unchanged rate and payments finds nothing to adjust.
  for (bool advance : {false, true}) {
    LeaseInput input = with_term_months(standard_lease(), 36);
    if (advance) input = in_advance(input);
    input.financial.balloon_payment = D("10000");
    const CompiledLease lease = compile_ok(input);
    const Decimal rate = lease.evidence.periodic_rate.value();
    for (std::uint32_t p : {1u, 2u, 18u, 35u, 36u}) {
      const std::uint32_t k = 36 - p + 1;
      const Decimal value = annuity_present_value(D("1000"), rate, k, advance)
                                .value()
                                .add(terminal_present_value(D("10000"), rate, k).value())
                                .value()
                                .round_cents();
      const Decimal opening = lease.result.amortization[p - 1].opening_balance;
      EXPECT_LE(value.sub(opening).value().abs(), D("0.05")) << (advance ? "advance" : "arrears") << " row " << p;
    }
  }
}

// Runs the schedule of a 24-month lease with an event in period `at` that remeasures
// the liability with the lease's own payment and rate, as a remeasurement does, and
// switches to level payments. Returns the rows and the adjustment it made.
struct Remeasured {
  std::vector<AmortizationRow> rows;
  Decimal adjustment;
};
Remeasured remeasure_unchanged(const LeaseInput& input, std::uint32_t at) {
  const std::uint32_t n = 24;
  const bool advance = pays_in_advance(input.financial);
  const Decimal rate = periodic_rate_from_percent(input.financial.borrowing_rate_percent, 12);
  const auto flows = lease_cash_flows(input, n, false).value();
  const auto by_period = CashFlowsByPeriod::build(flows, n).value();
  const Decimal terminal = terminal_amount(input, false).value();
  const InitialLiability initial = initial_lease_liability(input, unpaid_cash_flows_by_period(flows), rate).value();
  Remeasured out;
  ScheduleSetup setup;
  setup.terms = &input.financial;
  setup.periods = n;
  setup.horizon = n;
  setup.terminal = terminal;
  setup.flows = &by_period;
  setup.events = [&](const ScheduleSetup&, std::uint32_t p, ScheduleState& state, AmortizationRow& row) -> tolvar::Status {
    if (p != at) return {};
    const std::uint32_t k = state.last_period - p + 1;
    const Decimal value = annuity_present_value(input.financial.payment_amount, rate, k, advance)
                              .value()
                              .add(terminal_present_value(terminal, rate, k).value())
                              .value()
                              .round_cents();
    out.adjustment = value.sub(state.opening).value().round_cents();
    row.remeasurement_adjustment = out.adjustment;
    state.opening = value;
    state.mode = PaymentMode::kLevel;
    state.level_payment = input.financial.payment_amount;
    state.one_cent_floor = false;
    return {};
  };
  ScheduleState state;
  state.last_period = n;
  state.opening = initial.liability;
  state.exact_opening = initial.exact;
  state.rou_carrying = initial.liability;
  state.depreciation_per_period = initial.liability.div(D("24")).value().round_cents();
  state.annual_rate_percent = input.financial.borrowing_rate_percent;
  state.level_payment = input.financial.payment_amount;
  auto run = run_schedule(setup, state);
  EXPECT_TRUE(run.ok());
  out.rows = std::move(run->rows);
  if (advance) {
    EXPECT_TRUE(merge_final_advance_row(out.rows).ok());
  }
  return out;
}

TEST(Schedule, UnchangedLeaseRemeasuresToItself) {
  // A remeasurement that changes nothing adjusts nothing beyond row rounding: exactly
  // the cents by which the rounded rows before it (worked here in exact rationals)
  // had drifted from the value of the payments still due. Each remaining payment is
  // paid once, and the last row shows no negative interest.
  for (bool advance : {false, true}) {
    for (bool balloon : {false, true}) {
      LeaseInput input = with_term_months(standard_lease(), 24);
      if (advance) input = in_advance(input);
      if (balloon) input.financial.balloon_payment = D("8000");
      for (std::uint32_t at : {1u, 2u, 12u, 23u, 24u}) {
        const std::string why = std::string(advance ? "advance" : "arrears") + (balloon ? " with balloon" : "") +
                                ", remeasured in period " + std::to_string(at);
        const Remeasured lease = remeasure_unchanged(input, at);
        const exact::Rational rate(1, 100);
        std::vector<exact::Rational> payments(24, 1000);
        if (advance) payments.back() = 0;
        if (balloon) payments.back() += 8000;
        const std::vector<exact::Row> unchanged =
            exact::literal_rows(exact::cents(exact::present_value(payments, rate)), payments, rate);
        const std::vector<exact::Rational> still_due(payments.begin() + (at - 1), payments.end());
        const exact::Rational drift = exact::cents(exact::present_value(still_due, rate)) - unchanged[at - 1].opening;
        EXPECT_EQ(lease.adjustment, exact::decimal(drift)) << why;
        EXPECT_LE(lease.adjustment.abs(), D("0.05")) << why;
        Decimal paid;
        for (const AmortizationRow& row : lease.rows) {
          EXPECT_FALSE(row.interest_expense.is_negative()) << why << " row " << row.period;
          paid = paid.add(row.payment).value();
        }
        const Decimal contractual = advance ? D("23000") : D("24000");  // the one at commencement is not a row's
        EXPECT_EQ(paid, contractual.add(balloon ? D("8000") : D("0")).value()) << why;
        EXPECT_EQ(lease.rows.back().closing_balance, D("0")) << why;
      }
    }
  }
}

TEST(Schedule, HundredYearLeaseKeepsItsLastRowsRight) {
  // At 1% a month a cent rounded in an early row grows 150,000-fold over 1200 periods.
  // The schedule keeps every row within a cent of the exact balance, so the last
  // rows show the value of the payments still to come.
  for (bool advance : {false, true}) {
    LeaseInput input = with_term_months(standard_lease(), 1200);
    if (advance) input = in_advance(input);
    const CompiledLease lease = compile_ok(input);
    const auto& rows = lease.result.amortization;
    ASSERT_EQ(rows.size(), 1200u);
    expect_sound_schedule(lease.result, advance ? "100 years in advance" : "100 years in arrears");
    const std::size_t final_row = advance ? 1198 : 1199;  // zero-based
    // The final payment of 1000 is worth 990.10 one period earlier.
    EXPECT_LE(rows[final_row].opening_balance.sub(D("990.10")).value().abs(), D("0.02")) << advance;
    EXPECT_LE(rows[final_row].interest_expense.sub(D("9.90")).value().abs(), D("0.02")) << advance;
    EXPECT_LE(rows[final_row - 1].opening_balance.sub(D("1970.40")).value().abs(), D("0.02")) << advance;
  }
}

TEST(Schedule, CustomLeaseEndingEarlyInArrearsKeepsInterestPositive) {
  // Without a final row at the last payment a rounding cent would be left outstanding
  // and come back as negative interest in row 12.
  LeaseInput input = standard_lease();
  input.financial.payment_schedule =
      CustomSchedule{{{1, D("1000"), std::nullopt}, {2, D("1000"), std::nullopt}, {3, D("1000.01"), std::nullopt}}};
  for (double percent : {12.0, 9.0, 7.3, 15.1, 11.7}) {
    input.financial.borrowing_rate_percent = percent;
    const CompiledLease lease = compile_ok(input);
    expect_sound_schedule(lease.result, "custom ending at period 3");
    EXPECT_EQ(lease.result.amortization[2].closing_balance, D("0")) << percent;
    for (std::size_t i = 3; i < 12; ++i) {
      EXPECT_EQ(lease.result.amortization[i].opening_balance, D("0")) << percent;
      EXPECT_EQ(lease.result.amortization[i].interest_expense, D("0")) << percent;
    }
  }
}

}  // namespace
}  // namespace leasedesk
