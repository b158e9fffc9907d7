/*
 * Brings a lease input into the ranges the calculation and the register work with. Validation
 * comes first and is the only step that can refuse; after it, texts are shortened and numbers are
 * moved to the nearest bound without an error.
 */
#include "commands/lease_input_normalize.h"

#include "engine/validation.h"
#include "records/text.h"

#include <algorithm>

namespace leasedesk {

// Parsed on the first call and kept, so later calls share one constant.
const Decimal& amount_ceiling() {
  static const Decimal ceiling = Decimal::parse("999999999999.99").value();
  return ceiling;
}

// For example, -5 becomes 0 and 1000000000000 becomes 999999999999.99, while 12.345 keeps its
// three places.
Decimal clamp_amount(const Decimal& amount) {
  if (amount.sign_bit()) return Decimal();
  if (amount > amount_ceiling()) return amount_ceiling();
  return amount;
}

namespace {

// Trimming first means leading white space does not use up the character limit.
std::string trimmed_and_cut(std::string_view text, std::size_t chars) {
  return std::string(truncate_chars(trim_white_space(text), chars));
}

double within(double value, double low, double high) { return std::clamp(value, low, high); }

}  // namespace

tolvar::Result<LeaseInput> normalize_lease_input(LeaseInput input) {
  // Must precede the clamps: std::clamp lets a NaN through and would turn an infinity into an
  // ordinary bound.
  if (auto checked = validate_lease_numbers(input); !checked) return tolvar::fail(checked.error());
  input.contract.lease_number = trimmed_and_cut(input.contract.lease_number, kLeaseNumberChars);
  input.contract.provider = trimmed_and_cut(input.contract.provider, kProviderChars);
  input.contract.asset_value = within(input.contract.asset_value, 0.0, kAmountCeilingFloat);
  input.financial.payment_amount = clamp_amount(input.financial.payment_amount);
  input.financial.borrowing_rate_percent = within(input.financial.borrowing_rate_percent, 0.0, 100.0);
  for (Decimal* amount : {&input.prepayments_at_commencement, &input.initial_direct_costs,
                          &input.lease_incentive_received, &input.restoration_cost_estimate}) {
    *amount = clamp_amount(*amount);
  }
  // A missing test stays missing; no default one is made.
  if (input.sme_test) {
    input.sme_test->lease_term_percent_of_life = within(input.sme_test->lease_term_percent_of_life, 0.0, 100.0);
    input.sme_test->pv_percent_of_fair_value = within(input.sme_test->pv_percent_of_fair_value, 0.0, 100.0);
  }
  return input;
}

}  // namespace leasedesk
