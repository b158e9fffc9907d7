/*
 * Provides the steps that modification handlers share, above all remeasure, which moves a running
 * schedule onto new terms. It first installs the payments and rate in the state, then values the
 * payments which that state yields, and from the value derives the opening liability, the
 * right-of-use asset and the depreciation. The adjustment it returns is what remeasurement_event
 * records.
 */
#include "engine/modification_remeasurement.h"

#include "engine/checked.h"
#include "engine/float_text.h"

#include <algorithm>
#include <vector>

namespace leasedesk {

// Tests presence only; apply_floating_rate_change refuses a negative rate itself.
tolvar::Result<double> require_new_borrowing_rate(const std::optional<double>& rate_percent) {
  if (!rate_percent) return tolvar::fail(kFloatingRateNeedsRate);
  return *rate_percent;
}

tolvar::Result<double> require_structural_rate(const std::optional<double>& rate_percent) {
  if (!rate_percent) return tolvar::fail(kStructuralNeedsRate);
  return *rate_percent;
}

tolvar::Result<std::string> require_new_contract_end_date(const std::optional<std::string>& end_date) {
  if (!end_date) return tolvar::fail(kStructuralNeedsEndDate);
  return *end_date;
}

std::string modification_event_note(LeaseModificationType type, const Decimal& new_payment, double rate_percent) {
  return std::string(modification_type_label(type)) + " — payment " + new_payment.to_fixed_cut(2) + ", rate " +
         float_fixed(rate_percent, 2) + "% p.a.";
}

ModificationEvent remeasurement_event(const LeaseModification& modification, double rate_percent,
                                      const Decimal& adjustment) {
  ModificationEvent event;
  event.type = modification.modification_type;
  event.remeasurement_adjustment = adjustment;
  event.note = !modification.description.empty()
                   ? modification.description
                   : modification_event_note(modification.modification_type, modification.new_payment_amount,
                                             rate_percent);
  return event;
}

tolvar::Result<Decimal> remeasure(const ModificationContext& context, const RemeasuredTerms& terms,
                                  ScheduleState& state) {
  const std::uint32_t p = context.period;
  // The new terms go into the state before the valuation, because scheduled_row_payment is given
  // that state. An error further down therefore leaves the state partly changed.
  state.level_payment = terms.level_payment;
  state.level_payment_in_last_row = false;
  if (terms.stepped_rows) {
    state.mode = PaymentMode::kStepped;
    state.stepped_payments = *terms.stepped_rows;
  } else {
    state.mode = PaymentMode::kLevel;
    state.stepped_payments.clear();
  }
  state.annual_rate_percent = terms.rate_percent;
  state.remeasured_rate = terms.periodic_rate;
  state.allocation_rate_in_use = false;

  // The payment of each row from p on falls at the end of that row: k rows, k periods.
  std::vector<CashFlow> remaining;
  // Requires p to be no later than last_period: the subtraction is unsigned, and the depreciation
  // below divides by the same row count.
  remaining.reserve(state.last_period - p + 1);
  for (std::uint32_t q = p; q <= state.last_period; ++q) {
    ASSIGN_OR_RETURN(const Decimal payment, scheduled_row_payment(context.setup, state, q));
    // Skipping a zero row does not shift the others, as the place comes from q. With p = 10, last
    // period 12 and nothing due in row 11, the flows stand at periods 1 and 3.
    if (!payment.is_zero()) remaining.push_back({payment, q - p + 1});
  }
  ASSIGN_OR_RETURN(const Decimal remeasured, present_value_at_rate(remaining, terms.periodic_rate));

  // The row opens at the new liability, rounded; the adjustment is what that changes.
  const Decimal opening = remeasured.round_cents();
  // Must read state.opening before it is replaced below. A carried 10000.00 and a new 10250.40
  // give an adjustment of 250.40.
  ASSIGN_OR_RETURN(const Decimal difference, opening.sub(state.opening));
  // Shown with cents also when nothing changed (0.00).
  ASSIGN_OR_RETURN(const Decimal adjustment, kZeroCents.add(difference.round_cents()));
  state.opening = opening;
  state.exact_opening = remeasured;

  ASSIGN_OR_RETURN(const Decimal carrying, state.rou_carrying.add(adjustment));
  // An asset of 300.00 with an adjustment of -450.00 stops at 0.00, yet the returned adjustment
  // remains -450.00.
  state.rou_carrying = std::max(Decimal(), carrying).round_cents();
  ASSIGN_OR_RETURN(const Decimal per_period,
                   state.rou_carrying.div(Decimal::from_uint(state.last_period - p + 1)));
  // Rounding can leave cents over: 1000.00 over three rows gives 333.33 each, 999.99 together.
  state.depreciation_per_period = per_period.round_cents();
  // Found again last, since the new payments may end in a different row from the old ones.
  ASSIGN_OR_RETURN(state.final_payment_row, final_payment_row(context.setup, state, p));
  return adjustment;
}

}  // namespace leasedesk
