#include "engine/schedule.h"

#include "engine/amortization_step.h"
#include "engine/checked.h"
#include "engine/lease_periods.h"

#include <algorithm>

namespace leasedesk {

namespace {

// The periodic rate of a row, recomputed only when the annual percent changes.
class RowRate {
 public:
  RowRate(const ScheduleSetup& setup) : setup_(setup), per_year_(payments_per_year(setup.terms->payment_interval)) {}

  const Decimal& for_state(const ScheduleState& state) {
    if (state.allocation_rate_in_use && setup_.allocation_rate) return *setup_.allocation_rate;
    if (state.remeasured_rate) return *state.remeasured_rate;
    if (setup_.implicit_rate) return *setup_.implicit_rate;
    if (!cached_ || state.annual_rate_percent != cached_percent_) {
      rate_ = periodic_rate_from_percent(state.annual_rate_percent, per_year_);
      cached_percent_ = state.annual_rate_percent;
      cached_ = true;
    }
    return rate_;
  }

 private:
  const ScheduleSetup& setup_;
  std::uint32_t per_year_;
  bool cached_ = false;
  double cached_percent_ = 0.0;
  Decimal rate_;
};

tolvar::Status apply_take_on(const ScheduleSetup& setup, std::uint32_t p, ScheduleState& state) {
  const TakeOn& take_on = *setup.take_on;
  const bool in_advance = pays_in_advance(*setup.terms);
  ASSIGN_OR_RETURN(const Decimal depreciation, take_on.rou.div(Decimal::from_uint(state.last_period - p + 1)));
  state.opening = take_on.liability;
  state.rou_carrying = take_on.rou;
  state.depreciation_per_period = depreciation.round_cents();
  state.exact_opening = take_on.liability;
  state.annual_rate_percent = setup.terms->borrowing_rate_percent;
  state.allocation_rate_in_use = false;
  state.one_cent_floor = false;
  if (take_on.contractual_rate) {
    // The rows go on paying the lease's cash flows, at the rate that makes them worth
    // the liability at import.
    state.mode = PaymentMode::kCashFlows;
    state.remeasured_rate = take_on.contractual_rate;
    state.level_payment_in_last_row = false;
  } else {
    state.mode = PaymentMode::kLevel;
    state.level_payment = take_on.level_payment;
    // The take-on's level payment was worked out at the lease's own rate.
    state.remeasured_rate.reset();
    state.level_payment_in_last_row = in_advance && p == state.last_period;
  }
  ASSIGN_OR_RETURN(state.final_payment_row, final_payment_row(setup, state, p));
  return {};
}

// The depreciation of row p and the carrying amount after it.
Decimal row_depreciation(const ScheduleSetup& setup, const ScheduleState& state, std::uint32_t p) {
  const Decimal& d = state.depreciation_per_period;
  const Decimal& carrying = state.rou_carrying;
  Decimal depreciation;
  if (setup.horizon == setup.periods) {
    depreciation = p == state.last_period ? carrying : d;
  } else if (state.last_period < setup.horizon) {
    depreciation = d;
  } else if (p < setup.horizon) {
    depreciation = d;
  } else if (p == setup.horizon) {
    depreciation = carrying;
  }
  // Never more than is left to depreciate: a per-period amount rounded up must not
  // carry the total past the asset.
  return std::max(Decimal(), std::min(depreciation, carrying));
}

}  // namespace

tolvar::Result<Decimal> scheduled_row_payment(const ScheduleSetup& setup, const ScheduleState& state,
                                              std::uint32_t p) {
  const bool last = p == state.last_period;
  const Decimal terminal = last && state.terminal_due ? setup.terminal : Decimal();
  switch (state.mode) {
    case PaymentMode::kCashFlows: return setup.flows->at(p);
    case PaymentMode::kStepped: {
      const auto it = state.stepped_payments.find(p);
      return it == state.stepped_payments.end() ? terminal : it->second.add(terminal);
    }
    case PaymentMode::kLevel:
      if (is_deferred_period(*setup.terms, p)) return terminal;
      if (last && pays_in_advance(*setup.terms) && !state.level_payment_in_last_row) return terminal;
      return state.level_payment.add(terminal);
  }
  return Decimal();
}

tolvar::Result<std::optional<std::uint32_t>> final_payment_row(const ScheduleSetup& setup, const ScheduleState& state,
                                                               std::uint32_t from) {
  for (std::uint32_t q = state.last_period; q >= from && q > 0; --q) {
    ASSIGN_OR_RETURN(const Decimal payment, scheduled_row_payment(setup, state, q));
    if (at_least_a_cent(payment)) return std::optional<std::uint32_t>(q);
  }
  return std::optional<std::uint32_t>();
}

Decimal row_periodic_rate(const ScheduleSetup& setup, const ScheduleState& state) {
  RowRate rate(setup);
  return rate.for_state(state);
}

namespace {

// The period loop, filling `rows` (emptied first; its capacity is reused).
tolvar::Result<ScheduleRun> run_rows_into(const ScheduleSetup& setup, ScheduleState state, RowForm form,
                                          std::vector<AmortizationRow> rows) {
  ScheduleRun run;
  run.rows = std::move(rows);
  run.rows.clear();
  run.rows.reserve(state.last_period);
  RowRate row_rate(setup);
  // A lease whose events may change its payments still repays its cash flows in full
  // in the last row that pays one, until an event says otherwise.
  if (state.mode == PaymentMode::kCashFlows && !setup.final_liability_period && !state.final_payment_row) {
    ASSIGN_OR_RETURN(state.final_payment_row, final_payment_row(setup, state, 1));
  }
  bool taken_on = false;
  for (std::uint32_t p = 1; p <= state.last_period; ++p) {
    AmortizationRow row;
    // The imported balances come first: a modification of the take-on period changes
    // them (applied before, it would be overwritten by them and lost). The row keeps
    // the import note.
    const bool take_on_row = setup.take_on && p == setup.take_on->period;
    if (take_on_row) {
      RETURN_IF_ERROR(apply_take_on(setup, p, state));
      taken_on = true;
    }
    if (setup.events) {
      RETURN_IF_ERROR(setup.events(setup, p, state, row));
    }
    if (take_on_row) row.modification_note = setup.take_on->note;
    const Decimal& rate = row_rate.for_state(state);
    ASSIGN_OR_RETURN(const Decimal payment, scheduled_row_payment(setup, state, p));
    bool final_period = p == state.last_period;
    bool floor = false;
    if (state.final_payment_row) {
      final_period = p == *state.final_payment_row;
    } else if (setup.final_liability_period) {
      final_period = p == *setup.final_liability_period;
      floor = state.one_cent_floor && p < *setup.final_liability_period;
    }
    AmortizationStep step;
    if (form == RowForm::kDriftBounded && state.exact_opening) {
      ASSIGN_OR_RETURN(const ExactAmortizationStep exact,
                       exact_amortization_step(state.opening, *state.exact_opening, payment, rate, final_period, floor));
      step = exact.step;
      // The final row repays the liability in full, whatever the exact balance still held.
      state.exact_opening = final_period ? Decimal() : exact.exact_closing;
    } else {
      ASSIGN_OR_RETURN(step, amortization_step(state.opening, payment, rate, final_period, floor));
    }

    // A final row whose scheduled payment falls short of the balance by rounding cents
    // pays the balance instead: interest is never negative at a rate that is not.
    Decimal row_payment = payment;
    if (final_period && step.interest.is_negative() && !rate.is_negative()) {
      row_payment = step.capital;
      step.interest = Decimal().round_cents();
    }
    if (final_period) {
      ASSIGN_OR_RETURN(const Decimal at_rate, state.opening.mul(rate));
      ASSIGN_OR_RETURN(run.final_row_gap, step.interest.sub(at_rate.round_cents()));
    }

    const Decimal depreciation = row_depreciation(setup, state, p);
    ASSIGN_OR_RETURN(const Decimal carrying, state.rou_carrying.sub(depreciation));
    state.rou_carrying = std::max(Decimal(), carrying).round_cents();

    row.period = p;
    row.period_label = "Period " + std::to_string(p);
    row.opening_balance = state.opening;
    row.payment = row_payment;
    row.contingent_rent = state.contingent_rent;
    row.interest_expense = step.interest;
    row.capital_repayment = step.capital;
    row.closing_balance = step.closing;
    row.rou_depreciation = depreciation;
    row.rou_carrying_amount = state.rou_carrying;
    run.rows.push_back(std::move(row));
    state.opening = step.closing;
  }
  if (setup.take_on && !taken_on) {
    return tolvar::fail("The import date falls after the final schedule period (" +
                        std::to_string(state.last_period) + "); the take-on balances cannot be applied.");
  }
  run.final_state = std::move(state);
  return run;
}

}  // namespace

tolvar::Result<ScheduleRun> run_schedule_rows(const ScheduleSetup& setup, ScheduleState state, RowForm form) {
  return run_rows_into(setup, std::move(state), form, {});
}

tolvar::Result<ScheduleRun> run_schedule(const ScheduleSetup& setup, ScheduleState state) {
  ASSIGN_OR_RETURN(ScheduleRun literal, run_schedule_rows(setup, state, RowForm::kLiteral));
  if (literal.final_row_gap.abs() <= kLiteralFinalRowLimit) return literal;
  // The literal rows' memory holds the drift-bounded ones: a long schedule is not
  // allocated twice.
  return run_rows_into(setup, std::move(state), RowForm::kDriftBounded, std::move(literal.rows));
}

tolvar::Status merge_final_advance_row(std::vector<AmortizationRow>& rows) {
  if (rows.size() < 2) return {};
  AmortizationRow& last = rows.back();
  if (at_least_a_cent_in_size(last.payment) || last.modification_type || last.remeasurement_adjustment ||
      last.termination_settlement || last.scope_derecognition_liability || last.scope_recognition_liability) {
    return {};
  }
  AmortizationRow& before = rows[rows.size() - 2];
  ASSIGN_OR_RETURN(const Decimal interest, before.interest_expense.add(last.interest_expense));
  ASSIGN_OR_RETURN(const Decimal capital, before.capital_repayment.add(last.capital_repayment));
  before.interest_expense = interest.round_cents();
  before.capital_repayment = capital.round_cents();
  before.closing_balance = Decimal();
  last.period_label = "Period " + std::to_string(last.period) + " — depreciation only";
  last.opening_balance = Decimal();
  last.payment = Decimal();
  last.contingent_rent = Decimal();
  last.interest_expense = Decimal();
  last.capital_repayment = Decimal();
  last.closing_balance = Decimal();
  last.rou_carrying_amount = Decimal();
  return {};
}

}  // namespace leasedesk
