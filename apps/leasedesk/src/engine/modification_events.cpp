/*
 * Applies the lease modifications that fall in a schedule period and leaves their effect in two
 * places: the running state, which the handler of the type changes, and the amortization row,
 * which collects the amounts. The hook made by modification_events finds the entries of its
 * period, sends each through apply_modification and hands the resulting event to record_event. The
 * resolved list must arrive sorted by period, because the lookup is a binary search. The first
 * failure ends the period, and by then its earlier events have already changed the state and the
 * row.
 */
#include "engine/modification_events.h"

#include "engine/checked.h"
#include "engine/modification_rate_changes.h"
#include "engine/modification_scope.h"
#include "engine/modification_structural.h"
#include "engine/modification_termination.h"

#include <algorithm>

namespace leasedesk {

namespace {

// Adds an event amount to the row's amount of the same kind.
tolvar::Status accumulate(std::optional<Decimal>& total, const std::optional<Decimal>& amount) {
  // An absent amount is not a zero: a row total that was empty stays empty when the event has
  // nothing of that kind.
  if (!amount) return {};
  if (!total) {
    total = *amount;
    return {};
  }
  ASSIGN_OR_RETURN(total, total->add(*amount));
  return {};
}

// The contingent rent of an event is not copied here; apply_cpi_index_escalation puts it in the
// state instead. Two events with adjustments of 120.00 and -20.00 leave 100.00 on the row, under
// the second one's note.
tolvar::Status record_event(const ModificationEvent& event, AmortizationRow& row) {
  row.modification_note = event.note;
  row.modification_type = event.type;
  RETURN_IF_ERROR(accumulate(row.remeasurement_adjustment, event.remeasurement_adjustment));
  RETURN_IF_ERROR(accumulate(row.scope_derecognition_liability, event.derecognised_liability));
  RETURN_IF_ERROR(accumulate(row.scope_derecognition_rou, event.derecognised_rou));
  RETURN_IF_ERROR(accumulate(row.modification_gain_loss, event.gain_loss));
  RETURN_IF_ERROR(accumulate(row.termination_settlement, event.settlement));
  return {};
}

// Must match the condition under which apply_cpi_index_escalation sets state.contingent_rent;
// otherwise the hook would clear the rent that the handler has just set.
bool is_sme_contingent_rent(const LeaseInput& input, const LeaseModification& modification) {
  return modification.modification_type == LeaseModificationType::kCpiIndexEscalation &&
         input.framework == AccountingFramework::kIfrsSme;
}

}  // namespace

std::string modification_after_termination_sentence(const LeaseModification& modification, std::uint32_t period) {
  return "Modification '" + modification_label(modification) + "' takes effect in period " + std::to_string(period) +
         ", in which the lease is terminated early. Remove the modification or give it an earlier effective "
         "date/period.";
}

tolvar::Result<ModificationEvent> apply_modification(const ModificationContext& context,
                                                     const LeaseModification& modification, ScheduleState& state) {
  const LeaseModificationType type = modification.modification_type;
  // An empty list of stepped payments counts as none, so it passes on every type.
  if (modification.remaining_payments && !modification.remaining_payments->empty() &&
      type != LeaseModificationType::kStructuralModification) {
    return tolvar::fail(kSteppedPaymentsOnlyStructural);
  }
  if (type != LeaseModificationType::kEarlyTermination && modification.new_payment_amount <= Decimal()) {
    return tolvar::fail(kNewPaymentNotPositive);
  }
  switch (type) {
    case LeaseModificationType::kFloatingRateChange: return apply_floating_rate_change(context, modification, state);
    case LeaseModificationType::kCpiIndexEscalation: return apply_cpi_index_escalation(context, modification, state);
    case LeaseModificationType::kStructuralModification:
      return apply_structural_modification(context, modification, state);
    case LeaseModificationType::kPartialTermination: return apply_partial_termination(context, modification, state);
    case LeaseModificationType::kScopeIncrease: return apply_scope_increase(context, modification, state);
    case LeaseModificationType::kEarlyTermination: return apply_early_termination(context, modification, state);
  }
  // Reached only when the type holds a value outside the cases above, since each of them returns.
  return tolvar::fail("Unknown lease modification type.");
}

// The hook owns the resolved list but only refers to the input. Each index leads back into
// input.modifications, so that list must not be reordered or shortened while the hook is in use.
PeriodEvents modification_events(const LeaseInput& input, std::vector<ResolvedModification> modifications) {
  return [&input, modifications = std::move(modifications)](const ScheduleSetup& setup, std::uint32_t p,
                                                            ScheduleState& state,
                                                            AmortizationRow& row) -> tolvar::Status {
    // With periods 3, 5, 5, 9 and p = 5 this lands on the first 5 and the loop stops at 9. With p
    // = 4 it lands on the same entry, but the period test fails and nothing is applied.
    const auto first = std::lower_bound(modifications.begin(), modifications.end(), p,
                                        [](const ResolvedModification& m, std::uint32_t period) { return m.period < period; });
    bool terminated = false;
    for (auto it = first; it != modifications.end() && it->period == p; ++it) {
      const LeaseModification& modification = input.modifications[it->index];
      // Input order decides within a period: a scope increase listed before the termination is
      // applied first, while the same pair the other way round fails here.
      if (terminated) return tolvar::fail(modification_after_termination_sentence(modification, p));
      const ModificationContext context{input, setup, p};
      ASSIGN_OR_RETURN(const ModificationEvent event, apply_modification(context, modification, state));
      // The reset follows the handler, so the handler still sees the values in force before it. A
      // later remeasurement in the same period also ends the rent that an SME escalation set just
      // before.
      if (!is_sme_contingent_rent(input, modification)) {
        state.contingent_rent = Decimal();
        state.allocation_rate_in_use = false;
        state.one_cent_floor = false;
      }
      RETURN_IF_ERROR(record_event(event, row));
      terminated = modification.modification_type == LeaseModificationType::kEarlyTermination;
    }
    return {};
  };
}

}  // namespace leasedesk
