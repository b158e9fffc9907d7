/*
 * Closes the lease in the current period by recording what is derecognised and then clearing the
 * schedule state. The event has to be filled first, since its amounts come from the balances that
 * are cleared. The schedule loop runs a period's events before working out its row, so this row is
 * built from the cleared state.
 */
#include "engine/modification_termination.h"

#include "engine/checked.h"

namespace leasedesk {

namespace {

std::string termination_note(const Decimal& settlement) {
  if (settlement.is_zero()) return "Early termination — full derecognition of lease liability and ROU asset";
  if (settlement.is_negative()) {
    return "Early termination — settlement receivable " + settlement.abs().to_fixed_cut(2) + "; full derecognition";
  }
  return "Early termination — settlement payable " + settlement.to_fixed_cut(2) + "; full derecognition";
}

}  // namespace

tolvar::Result<ModificationEvent> apply_early_termination(const ModificationContext& context,
                                                          const LeaseModification& modification,
                                                          ScheduleState& state) {
  ASSIGN_OR_RETURN(const Decimal settlement, kZeroCents.add(modification.settlement_amount.value_or(Decimal())));
  ASSIGN_OR_RETURN(const Decimal net, state.opening.sub(state.rou_carrying));
  // An opening of 10000.00, an asset of 9200.00 and 500.00 payable give a gain of 300.00; with
  // -500.00, a receivable, the gain is 1300.00.
  ASSIGN_OR_RETURN(const Decimal gain, net.sub(settlement));

  ModificationEvent event;
  event.type = modification.modification_type;
  event.derecognised_liability = state.opening;
  event.derecognised_rou = state.rou_carrying;
  event.gain_loss = gain.round_cents();
  event.settlement = settlement;
  event.note = !modification.description.empty() ? modification.description : termination_note(settlement);

  state.last_period = context.period;
  state.opening = kZeroCents;
  state.exact_opening = Decimal();
  state.rou_carrying = kZeroCents;
  state.depreciation_per_period = Decimal();
  state.mode = PaymentMode::kLevel;
  state.level_payment = Decimal();
  state.level_payment_in_last_row = false;
  state.stepped_payments.clear();
  state.final_payment_row.reset();
  // This row is now the last one, so scheduled_row_payment would add the terminal amount to its
  // zero level payment if this stayed true.
  state.terminal_due = false;
  return event;
}

}  // namespace leasedesk
