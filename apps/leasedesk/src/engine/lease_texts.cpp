/*
 * Builds two pieces of English prose from the lease input alone. The VAT text is picked by lease
 * term first and asset value second, while the payment terms sentence joins a phrase for the kind
 * of payment schedule to the balloon and residual amounts. Both use the small word helpers in the
 * unnamed namespace, and only the payment terms sentence can fail, when its amounts cannot be
 * added.
 */
#include "engine/lease_texts.h"

#include "core/amount_text.h"
#include "engine/checked.h"
#include "engine/float_text.h"

#include <variant>

namespace leasedesk {

namespace {

constexpr std::uint32_t kShortTermMonths = 12;
constexpr double kInstalmentAssetValue = 250000.0;

const char* interval_word(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly: return "monthly";
    case PaymentInterval::kQuarterly: return "quarterly";
    case PaymentInterval::kAnnually: return "annual";
  }
  // Reached only by a value outside the three enumerators; the sentence then carries no interval
  // word.
  return "";
}

std::string schedule_words(const PaymentSchedule& schedule) {
  // get_if yields null unless the variant holds that alternative, so at most one branch runs and
  // whatever remains is described as level payments. A new schedule type needs its own branch
  // here, or it would be reported as level.
  if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&schedule)) {
    return "a fixed annual escalation of " + float_fixed(escalation->annual_percent, 2) + "%";
  }
  if (const auto* index = std::get_if<KnownIndexSchedule>(&schedule)) {
    std::string words = "known index / CPI factors are ";
    for (std::size_t i = 0; i < index->annual_increase_percents.size(); ++i) {
      if (i > 0) words += ", ";
      // Labels count from zero, so factors of 5 and 6.5 read "Y0 5.00%, Y1 6.50%".
      words += "Y" + std::to_string(i) + " " + float_fixed(index->annual_increase_percents[i], 2) + "%";
    }
    return words;
  }
  if (const auto* custom = std::get_if<CustomSchedule>(&schedule)) {
    return "a custom schedule with " + std::to_string(custom->entries.size()) + " entered cash flows";
  }
  return "level payments";
}

}  // namespace

std::string vat_guidance_text(const LeaseInput& input, std::uint32_t lease_term_months) {
  const std::string contract = "Contract " + input.contract.lease_number + " with " + input.contract.provider;
  const std::string interval = interval_word(input.financial.payment_interval);
  // The term is tested before the value, so a 12-month lease of an asset worth 300000 still gets
  // the short-term text.
  if (lease_term_months <= kShortTermMonths) {
    return contract + " is a short-term " + interval +
           " rental. Input VAT should be claimed on each valid tax invoice when the rental payment falls due. No "
           "upfront capitalisation of VAT is expected unless the agreement transfers title to the underlying asset.";
  }
  const double value = input.contract.asset_value;
  // The threshold is inclusive: at 13 months, 250000.00 gives the instalment text and 249999.99
  // the recurring rental text.
  if (value >= kInstalmentAssetValue) {
    return contract + " appears to be an instalment-type arrangement (asset value " + float_fixed(value, 2) + ", " +
           interval +
           " payments over an extended term). Input VAT is commonly claimed upfront on the capital portion where legal "
           "title transfers or the agreement is structured as supply of goods with extended payment terms. Confirm "
           "whether the contract transfers beneficial ownership and obtain a tax invoice at inception. Finance charges "
           "are typically outside the VAT base.";
  }
  return contract + " is a recurring " + interval +
         " operating rental over more than twelve months. Input VAT is generally claimed progressively as each tax "
         "invoice is received, matching each rental payment. Ensure invoices separately disclose VAT on the rental "
         "charge and exclude any non-taxable deposit or pass-through recoveries.";
}

tolvar::Result<std::string> payment_terms_sentence(const LeaseInput& input) {
  const FinancialTerms& terms = input.financial;
  // Amounts that were not entered count as zero, so the sentence names all three figures even for
  // a lease with neither balloon nor residual.
  const Decimal balloon = terms.balloon_payment.value_or(Decimal());
  const Decimal guaranteed = terms.guaranteed_residual.value_or(Decimal());
  // A balloon of 10000 and a guaranteed residual of 5000 give a terminal cash flow of 15000. A
  // failed addition ends the function with its error before any text is built.
  ASSIGN_OR_RETURN(const Decimal terminal, balloon.add(guaranteed));
  std::string sentence = " Contractual payment terms use " + schedule_words(terms.payment_schedule) +
                         ". The balloon payment is " + format_amount(balloon) +
                         "; the guaranteed residual value is " + format_amount(guaranteed) +
                         "; the terminal contractual cash flow is " + format_amount(terminal) +
                         " and is included once in the final payment.";
  // This residual stays out of the terminal sum above, since the lessee does not owe it. An amount
  // under a cent adds no sentence.
  if (terms.unguaranteed_residual && at_least_a_cent_in_size(*terms.unguaranteed_residual)) {
    sentence += " The unguaranteed residual value is " + format_amount(*terms.unguaranteed_residual) +
                " and is used only to derive the implicit rate; it is excluded from the lessee liability.";
  }
  return sentence;
}

}  // namespace leasedesk
