/*
 * Applies a change of scope to the running schedule state and returns the event recorded for it.
 * Both paths check the modification's figures before touching the state, then hand remeasure the
 * revised rate, its periodic form and the new payment. A partial termination first cuts the
 * balances in place, so only the remainder is remeasured. A scope increase remeasures a copy and
 * keeps it only once the liability and the asset have moved equally.
 */
#include "engine/modification_scope.h"

#include "engine/checked.h"
#include "engine/float_text.h"
#include "engine/lease_periods.h"

namespace leasedesk {

namespace {

// No stepped rows are set here, unlike in a structural modification: a change of scope goes on
// with one level payment.
RemeasuredTerms revised_terms(const ModificationContext& context, const LeaseModification& modification,
                              double rate_percent) {
  RemeasuredTerms terms;
  terms.rate_percent = rate_percent;
  terms.periodic_rate =
      periodic_rate_from_percent(rate_percent, payments_per_year(context.input.financial.payment_interval));
  terms.level_payment = modification.new_payment_amount;
  return terms;
}

std::string payment_and_rate(const LeaseModification& modification, double rate_percent) {
  return "payment " + modification.new_payment_amount.to_fixed_cut(2) + ", revised rate " +
         float_fixed(rate_percent, 2) + "% p.a.";
}

}  // namespace

tolvar::Result<ModificationEvent> apply_partial_termination(const ModificationContext& context,
                                                            const LeaseModification& modification,
                                                            ScheduleState& state) {
  if (!modification.scope_decrease_percent) return tolvar::fail(kPartialTerminationNeedsPercent);
  const double percent = *modification.scope_decrease_percent;
  // Negating the range also refuses NaN, which fails both comparisons.
  if (!(percent > 0.0 && percent < 100.0)) return tolvar::fail(kScopeDecreaseOutOfRange);
  if (!modification.new_borrowing_rate_percent) return tolvar::fail(kPartialTerminationNeedsRate);
  const double rate_percent = *modification.new_borrowing_rate_percent;
  if (rate_percent < 0) return tolvar::fail(kNegativeBorrowingRate);

  ASSIGN_OR_RETURN(const Decimal fraction, decimal_or_zero(percent).div(Decimal::from_int(100)));
  ASSIGN_OR_RETURN(const Decimal liability_part, state.opening.mul(fraction));
  ASSIGN_OR_RETURN(const Decimal rou_part, state.rou_carrying.mul(fraction));
  // Rounding each part before subtracting makes the derecognised and remaining amounts add up to
  // the old balance to the cent. At 25 percent, a liability of 10000.01 gives up 2500.00 and keeps
  // 7500.01, an asset of 9000.00 gives up 2250.00 and keeps 6750.00, and the gain is 250.00.
  const Decimal derecognised_liability = liability_part.round_cents();
  const Decimal derecognised_rou = rou_part.round_cents();
  ASSIGN_OR_RETURN(const Decimal gain, derecognised_liability.sub(derecognised_rou));
  ASSIGN_OR_RETURN(const Decimal remaining_liability, state.opening.sub(derecognised_liability));
  ASSIGN_OR_RETURN(const Decimal remaining_rou, state.rou_carrying.sub(derecognised_rou));
  // The unrounded liability drops by the same rounded amount, so its distance from the displayed
  // opening is kept: 10000.013 becomes 7500.013.
  if (state.exact_opening) {
    ASSIGN_OR_RETURN(state.exact_opening, state.exact_opening->sub(derecognised_liability));
  }
  state.opening = remaining_liability.round_cents();
  state.rou_carrying = remaining_rou.round_cents();
  ASSIGN_OR_RETURN(const Decimal adjustment,
                   remeasure(context, revised_terms(context, modification, rate_percent), state));

  ModificationEvent event;
  event.type = modification.modification_type;
  event.remeasurement_adjustment = adjustment;
  event.derecognised_liability = derecognised_liability;
  event.derecognised_rou = derecognised_rou;
  event.gain_loss = gain.round_cents();
  event.note = !modification.description.empty()
                   ? modification.description
                   : "Partial termination — " + float_fixed(percent, 1) + "% scope derecognised, " +
                         payment_and_rate(modification, rate_percent);
  return event;
}

tolvar::Result<ModificationEvent> apply_scope_increase(const ModificationContext& context,
                                                       const LeaseModification& modification, ScheduleState& state) {
  if (!modification.new_borrowing_rate_percent) return tolvar::fail(kScopeIncreaseNeedsRate);
  const double rate_percent = *modification.new_borrowing_rate_percent;
  if (rate_percent < 0) return tolvar::fail(kNegativeBorrowingRate);

  // The copy leaves the caller's state unchanged when remeasure fails or the check below refuses
  // the result.
  ScheduleState next = state;
  ASSIGN_OR_RETURN(const Decimal liability_movement,
                   remeasure(context, revised_terms(context, modification, rate_percent), next));
  ASSIGN_OR_RETURN(const Decimal rou_movement, next.rou_carrying.sub(state.rou_carrying));
  // The asset's movement is taken from the two states, so a carrying amount that did not follow
  // the liability in full shows up here. Only this side is rounded, so the test counts on
  // remeasure returning whole cents.
  if (rou_movement.round_cents() != liability_movement) {
    return tolvar::fail("Scope increase: liability movement (" + liability_movement.to_string() +
                        ") must equal ROU movement (" + rou_movement.round_cents().to_string() +
                        ") per IFRS 16.45.");
  }
  state = std::move(next);

  ModificationEvent event;
  event.type = modification.modification_type;
  event.remeasurement_adjustment = liability_movement;
  // The increase percent is optional and appears only in the note; no amount is derived from it.
  if (!modification.description.empty()) {
    event.note = modification.description;
  } else if (modification.scope_increase_percent) {
    event.note = "Scope increase — " + float_fixed(*modification.scope_increase_percent, 1) +
                 "% additional scope, " + payment_and_rate(modification, rate_percent);
  } else {
    event.note = "Scope increase — " + payment_and_rate(modification, rate_percent);
  }
  return event;
}

}  // namespace leasedesk
