/*
 * Refuses a lease input at the first money amount that has a fraction of a cent. One comparison
 * does the test and a local macro applies it to field after field, leaving the calling function on
 * a failure. Amounts every lease has come first, then those of capitalised leases, and both routes
 * end in the check of the modifications.
 */
#include "engine/whole_cents.h"

#include <string>
#include <variant>

namespace leasedesk {

namespace {

tolvar::Status whole_cents(const Decimal& amount, const char* label) {
  // An amount passes when rounding leaves it equal: 10.50 does, while 10.005 has a third decimal
  // that rounding must drop, so it fails.
  if (amount.round_cents() == amount) return {};
  return tolvar::fail(std::string(label) + " must be entered in whole cents; received " + amount.to_string() + ".");
}

// The return leaves the function that uses the macro, so it fits only functions answering a
// Status. The do-while wrapper makes it a single statement, which lets it follow an if or for
// without braces.
#define CHECK_CENTS(amount, label)                        \
  do {                                                    \
    if (auto status = whole_cents(amount, label); !status) \
      return status;                                      \
  } while (false)

// A modification's new payment, settlement and stepped payments.
tolvar::Status check_modification_cents(const LeaseInput& input) {
  for (const LeaseModification& modification : input.modifications) {
    // An early termination pays no new amount; every other kind makes it the payment.
    if (modification.modification_type != LeaseModificationType::kEarlyTermination) {
      CHECK_CENTS(modification.new_payment_amount, "Modification new payment amount");
    }
    if (modification.settlement_amount) CHECK_CENTS(*modification.settlement_amount, "Settlement amount");
    if (modification.remaining_payments) {
      for (const CustomPaymentEntry& entry : *modification.remaining_payments) {
        CHECK_CENTS(entry.amount, "Stepped remaining payment amount");
      }
    }
  }
  return {};
}

}  // namespace

tolvar::Status check_whole_cents(const LeaseInput& input, bool capitalised) {
  const FinancialTerms& terms = input.financial;
  CHECK_CENTS(terms.payment_amount, "Payment amount");
  if (const auto* custom = std::get_if<CustomSchedule>(&terms.payment_schedule)) {
    for (const CustomPaymentEntry& entry : custom->entries) CHECK_CENTS(entry.amount, "Custom cash-flow amount");
  }
  if (terms.balloon_payment) CHECK_CENTS(*terms.balloon_payment, "Balloon payment");
  if (terms.guaranteed_residual) CHECK_CENTS(*terms.guaranteed_residual, "Guaranteed residual value");
  // Leases that are not capitalised skip the asset and import amounts but still have their
  // modifications checked. An amount that matters for every lease has to be checked above this
  // line.
  if (!capitalised) return check_modification_cents(input);
  CHECK_CENTS(input.prepayments_at_commencement, "Prepayments at commencement");
  CHECK_CENTS(input.initial_direct_costs, "Initial direct costs");
  CHECK_CENTS(input.lease_incentive_received, "Lease incentive received");
  CHECK_CENTS(input.restoration_cost_estimate, "Restoration cost estimate");
  if (input.migration) {
    CHECK_CENTS(input.migration->liability_at_import, "Liability at import");
    CHECK_CENTS(input.migration->rou_at_import, "ROU asset at import");
  }
  return check_modification_cents(input);
}

#undef CHECK_CENTS

}  // namespace leasedesk
