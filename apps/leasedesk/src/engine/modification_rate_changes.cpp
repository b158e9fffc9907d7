/*
 * Applies modifications that alter the rate or the payment of a lease while its last period stays
 * the same. Normally a handler fills RemeasuredTerms, lets remeasure rewrite the schedule state
 * and wraps the returned adjustment in an event. A CPI escalation under IFRS for SMEs skips
 * remeasure: the payment difference becomes contingent rent in the state, and the liability and
 * level payment are not touched.
 */
#include "engine/modification_rate_changes.h"

#include "engine/checked.h"
#include "engine/lease_periods.h"

namespace leasedesk {

namespace {

const char* interval_word(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly: return "month";
    case PaymentInterval::kQuarterly: return "quarter";
    case PaymentInterval::kAnnually: return "year";
  }
  return "month";
}

std::uint32_t per_year(const ModificationContext& context) {
  return payments_per_year(context.input.financial.payment_interval);
}

}  // namespace

tolvar::Result<ModificationEvent> apply_floating_rate_change(const ModificationContext& context,
                                                             const LeaseModification& modification,
                                                             ScheduleState& state) {
  ASSIGN_OR_RETURN(const double rate_percent, require_new_borrowing_rate(modification.new_borrowing_rate_percent));
  // A rate of zero passes. Both rate checks come before remeasure, so a refused rate leaves the
  // state unchanged.
  if (rate_percent < 0) return tolvar::fail(kNegativeBorrowingRate);
  // stepped_rows stays empty, so remeasure puts the remaining rows on the level payment even if an
  // earlier modification had stepped them.
  RemeasuredTerms terms;
  terms.rate_percent = rate_percent;
  terms.periodic_rate = periodic_rate_from_percent(rate_percent, per_year(context));
  terms.level_payment = modification.new_payment_amount;
  ASSIGN_OR_RETURN(const Decimal adjustment, remeasure(context, terms, state));
  return remeasurement_event(modification, rate_percent, adjustment);
}

tolvar::Result<ModificationEvent> apply_cpi_index_escalation(const ModificationContext& context,
                                                             const LeaseModification& modification,
                                                             ScheduleState& state) {
  if (context.input.framework == AccountingFramework::kIfrsSme) {
    ASSIGN_OR_RETURN(ModificationEvent event, cpi_escalation_event(modification, state.level_payment,
                                                                   context.input.financial.payment_interval));
    // Replaces any earlier contingent rent instead of adding to it. Because state.level_payment
    // stays put, escalations from 1000.00 to 1050.00 and later to 1080.00 give 50.00 and then
    // 80.00, not 30.00.
    state.contingent_rent = *event.contingent_rent;
    return event;
  }
  // The rate is the one the lease was measured at: for a lease at its implicit rate
  // that is the implicit rate, not the borrowing rate entered beside it.
  RemeasuredTerms terms;
  terms.rate_percent = context.input.financial.borrowing_rate_percent;
  double note_percent = terms.rate_percent;
  if (context.setup.implicit_rate) {
    terms.periodic_rate = *context.setup.implicit_rate;
    // Annualised without compounding: a monthly rate of 0.005 gives 0.005 x 1200 = 6 percent. This
    // figure serves the note alone; the rows charge the periodic rate.
    ASSIGN_OR_RETURN(const Decimal annual, context.setup.implicit_rate->mul(Decimal::from_uint(per_year(context) * 100)));
    note_percent = annual.to_f64();
  } else {
    terms.periodic_rate = periodic_rate_from_percent(terms.rate_percent, per_year(context));
  }
  terms.level_payment = modification.new_payment_amount;
  ASSIGN_OR_RETURN(const Decimal adjustment, remeasure(context, terms, state));
  return remeasurement_event(modification, note_percent, adjustment);
}

tolvar::Result<ModificationEvent> cpi_escalation_event(const LeaseModification& modification,
                                                       const Decimal& current_level_payment, PaymentInterval interval) {
  // Negative when the new payment is lower: 950.00 against 1000.00 gives -50.00, with no floor at
  // zero.
  ASSIGN_OR_RETURN(const Decimal difference, modification.new_payment_amount.sub(current_level_payment));
  // Rounded before the note is built, so that cutting to two places prints the very amount the
  // event carries.
  const Decimal contingent = difference.round_cents();
  std::string note = "Contingent rent — CPI escalation: " + contingent.to_fixed_cut(2) + " per " +
                     interval_word(interval) +
                     " (IFRS for SMEs Section 20: expensed as incurred, lease liability not remeasured)";
  // The description goes in front of the generated text here, whereas remeasurement_event lets it
  // replace that text.
  if (!modification.description.empty()) note = modification.description + " — " + note;
  ModificationEvent event;
  event.type = modification.modification_type;
  event.note = std::move(note);
  // Zero rather than absent, so that record_event still puts an adjustment on the row.
  event.remeasurement_adjustment = kZeroCents;
  event.contingent_rent = contingent;
  return event;
}

}  // namespace leasedesk
