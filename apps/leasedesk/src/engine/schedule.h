#pragma once
// The amortisation schedule of a capitalised lease, period by period: each row's
// payment, interest, capital repayment and closing liability, the right-of-use asset's
// depreciation and carrying amount, the take-on of imported balances, and the hook
// through which the events of a period (modifications) change the schedule's state.

#include "engine/cash_flow_list.h"
#include "engine/migration.h"
#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace leasedesk {

// Where a row's payment comes from: the cash flows of the lease; one level payment
// (after a take-on or a remeasurement); or payments given period by period.
enum class PaymentMode { kCashFlows, kLevel, kStepped };

// What the schedule carries from one period to the next.
struct ScheduleState {
  std::uint32_t last_period = 0;
  // The liability at the start of the current period, as the row shows it.
  Decimal opening;
  // The same liability unrounded, carried from the measurement (or the last
  // remeasurement or take-on) with the payments the rows make. Only the drift-bounded
  // rows read it (see run_schedule).
  std::optional<Decimal> exact_opening;
  Decimal rou_carrying;
  Decimal depreciation_per_period;
  double annual_rate_percent = 0.0;
  bool allocation_rate_in_use = false;
  // The periodic rate at which the liability was last remeasured: the rows charge it
  // from then on (in place of the rate at commencement, implicit or not).
  std::optional<Decimal> remeasured_rate;
  PaymentMode mode = PaymentMode::kCashFlows;
  Decimal level_payment;
  // In advance timing a row's level payment falls due at the start of the next period,
  // so the last row pays only the terminal amount; a take-on in the last period is the
  // exception, its level payment settling the balance in that row.
  bool level_payment_in_last_row = false;
  std::map<std::uint32_t, Decimal> stepped_payments;
  Decimal contingent_rent;
  // Keeps one cent outstanding before the final liability-bearing period.
  bool one_cent_floor = false;
  // After a remeasurement or take-on: the last row with a payment of a cent or more.
  // That row repays the liability in full and the rows after it are empty (in advance
  // timing the last row pays only the terminal amount, often nothing).
  std::optional<std::uint32_t> final_payment_row;
  // Whether the last row still pays the terminal amount (balloon and guaranteed
  // residual): not after an early termination, which settles it.
  bool terminal_due = true;
};

struct ScheduleSetup;

// Applies the events of period p (in their order) to the state and fills the event
// members of the period's row; the first error ends the schedule.
using PeriodEvents = std::function<tolvar::Status(const ScheduleSetup& setup, std::uint32_t period,
                                                  ScheduleState& state, AmortizationRow& row)>;

// What stays fixed while the schedule runs.
struct ScheduleSetup {
  const FinancialTerms* terms = nullptr;
  // Schedule periods at commencement (n) and depreciation periods (H).
  std::uint32_t periods = 0;
  std::uint32_t horizon = 0;
  // Balloon payment plus guaranteed residual value, paid in the last row.
  Decimal terminal;
  std::optional<Decimal> implicit_rate;
  std::optional<Decimal> allocation_rate;
  // The lease's cash flows by period (cash-flow mode).
  const CashFlowsByPeriod* flows = nullptr;
  // The last period with a cash flow of a cent or more after commencement, for a
  // lease with neither modifications nor imported balances: that row is the final
  // one, repaying the liability in full, and the rows after it are empty.
  std::optional<std::uint32_t> final_liability_period;
  std::optional<TakeOn> take_on;
  PeriodEvents events;
};

// How a row works out its interest. Literal: interest = opening x rate, rounded, in
// every row but the final one (amortization_step). Drift-bounded: the same row as long
// as its closing balance stays within a cent of the exact balance, re-anchored to it
// beyond that (exact_amortization_step).
enum class RowForm { kLiteral, kDriftBounded };

// Above this, the interest of a literal final liability-bearing row, which absorbs
// every rounding difference of the rows before it, differs from opening x rate by more
// than the cents of an ordinary lease: the rounding drift has grown with the interest
// factor of a very long term. Drift of a lease of up to 20 years at up to 15% a year
// stays below it.
inline const Decimal kLiteralFinalRowLimit = Decimal::from_parts(false, 1000, 2).value();

struct ScheduleRun {
  std::vector<AmortizationRow> rows;
  // The state after the last row (a modification may have moved the last period).
  ScheduleState final_state;
  // The final liability-bearing row's interest less its opening x rate, rounded; 0
  // when no row was final.
  Decimal final_row_gap;
};

// The payment row p makes in the given state: the cash flow of the period, the stepped
// amount, or the level payment (none in a rent-free row; in advance timing the last
// row pays only the terminal amount), plus the terminal amount in the last row.
tolvar::Result<Decimal> scheduled_row_payment(const ScheduleSetup& setup, const ScheduleState& state,
                                              std::uint32_t period);

// The last row from `from` to the last period whose payment in the given state is a
// cent or more; none when no row pays that much.
tolvar::Result<std::optional<std::uint32_t>> final_payment_row(const ScheduleSetup& setup, const ScheduleState& state,
                                                               std::uint32_t from);

// The periodic rate the rows charge in the given state: the allocation rate of a capped
// liability while in use, else the rate of the last remeasurement, else the implicit
// rate, else the current annual rate.
Decimal row_periodic_rate(const ScheduleSetup& setup, const ScheduleState& state);

// Runs periods 1 .. last period from the initial state with literal rows. When the
// final liability-bearing row's interest then differs from its opening x rate,
// rounded, by more than kLiteralFinalRowLimit, the whole schedule is run again with
// drift-bounded rows (from the exact liability in the state) and that run is the
// result. Errors: the events', the arithmetic's, and a take-on whose period the
// schedule never reached.
tolvar::Result<ScheduleRun> run_schedule(const ScheduleSetup& setup, ScheduleState state);

// Runs periods 1 .. last period from the initial state with rows of the given form.
tolvar::Result<ScheduleRun> run_schedule_rows(const ScheduleSetup& setup, ScheduleState state, RowForm form);

// Advance timing: when the last of two or more rows pays less than a cent and carries
// no event, the row before takes over its interest and capital and closes at 0, and the
// last row keeps only its depreciation ("Period n — depreciation only").
// Fails only when a sum leaves the decimal range (the rows are then unchanged).
tolvar::Status merge_final_advance_row(std::vector<AmortizationRow>& rows);

}  // namespace leasedesk
