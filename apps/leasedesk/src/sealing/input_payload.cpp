/*
 * Writes the calculation-relevant part of a lease input as canonical JSON. The numbers are checked
 * and the modifications resolved to periods first; only then is one writer passed down through the
 * helpers for the financial terms, the payment schedule and the modifications. The helpers append
 * to that shared writer, so the order of calls is the order of the bytes. An error at any depth
 * travels up through the status values and ends the whole payload, and the partial text is dropped
 * with the writer.
 */
#include "sealing/input_payload.h"

#include "engine/modification_periods.h"
#include "engine/validation.h"
#include "sealing/canonical_json.h"
#include "sealing/revisions.h"

#include <algorithm>
#include <variant>

namespace leasedesk {

namespace {

// Leaves the enclosing function with the error when the expression fails, and works for functions
// returning either a Status or a Result. The do-while makes it a single statement, so it can stand
// in an if without braces. The expression must not use a caller's variable called status, since
// the macro's own would hide it.
#define RETURN_IF_FAILED(expr)                        \
  do {                                                \
    if (auto status = (expr); !status) return tolvar::fail(status.error()); \
  } while (false)

// Payments as {period, amount} objects sorted by period; equal periods keep their order.
void write_payments(CanonicalJson& json, const std::vector<CustomPaymentEntry>& entries) {
  // Pointers are sorted in place of the entries, which leaves the caller's list in its stored
  // order and copies no entry.
  std::vector<const CustomPaymentEntry*> sorted;
  sorted.reserve(entries.size());
  for (const CustomPaymentEntry& entry : entries) sorted.push_back(&entry);
  // Stability matters when a period occurs twice: periods 3, 1, 3 with amounts 10, 20, 30 come out
  // as 1:20, 3:10, 3:30, while an unstable sort could swap the last two and change the digest.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CustomPaymentEntry* a, const CustomPaymentEntry* b) { return a->period < b->period; });
  json.begin_array();
  for (const CustomPaymentEntry* entry : sorted) {
    json.begin_object();
    json.key("period");
    json.count(entry->period);
    json.key("amount");
    json.amount(entry->amount);
    json.end_object();
  }
  json.end_array();
}

// The kind is written first and then only the fields of the alternative held; an alternative
// without a branch below writes its kind alone.
tolvar::Status write_schedule(CanonicalJson& json, const PaymentSchedule& schedule) {
  json.begin_object();
  json.key("kind");
  json.text(spelling(schedule_kind(schedule)));
  if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&schedule)) {
    json.key("annual_percent");
    RETURN_IF_FAILED(json.float_value(escalation->annual_percent, "Fixed annual escalation percent"));
  } else if (const auto* index = std::get_if<KnownIndexSchedule>(&schedule)) {
    json.key("annual_increase_percents");
    json.begin_array();
    for (std::size_t i = 0; i < index->annual_increase_percents.size(); ++i) {
      // The percentages stay in list order, as their position is all that tells them apart in the
      // payload. The indexed name is used only for the error message.
      RETURN_IF_FAILED(json.float_value(index->annual_increase_percents[i], known_index_name(i)));
    }
    json.end_array();
  } else if (const auto* custom = std::get_if<CustomSchedule>(&schedule)) {
    json.key("entries");
    write_payments(json, custom->entries);
  }
  json.end_object();
  return {};
}

// On failure this returns with its object still open, so the caller has to give up the writer and
// must not close or reuse it.
tolvar::Status write_financial(CanonicalJson& json, const FinancialTerms& terms) {
  json.begin_object();
  json.key("borrowingRatePercent");
  RETURN_IF_FAILED(json.float_value(terms.borrowing_rate_percent, "Borrowing rate percent"));
  json.key("paymentFrequency");
  json.text(spelling(terms.payment_frequency));
  json.key("paymentInterval");
  json.text(spelling(terms.payment_interval));
  json.key("paymentAmount");
  json.amount(terms.payment_amount);
  json.key("paymentSchedule");
  RETURN_IF_FAILED(write_schedule(json, terms.payment_schedule));
  json.key("rateSource");
  // An unset source is written as null and not replaced by a default, so stating a source always
  // changes the payload.
  if (terms.rate_source) {
    json.text(spelling(*terms.rate_source));
  } else {
    json.null();
  }
  json.key("cashPriceOfAsset");
  json.optional_amount(terms.cash_price_of_asset);
  json.key("balloonPayment");
  json.optional_amount(terms.balloon_payment);
  json.key("guaranteedResidual");
  json.optional_amount(terms.guaranteed_residual);
  json.key("unguaranteedResidual");
  json.optional_amount(terms.unguaranteed_residual);
  json.key("deferredPeriodMonths");
  json.optional_count(terms.deferred_period_months);
  json.end_object();
  return {};
}

// The resolved period comes from the caller, as the modification itself holds only a date or a
// period as entered. Both forms are written, so two modifications that land in the same period,
// one by date and one by number, still give different payloads.
tolvar::Status write_modification(CanonicalJson& json, const LeaseModification& m, std::uint32_t resolved_period) {
  json.begin_object();
  json.key("resolvedPeriod");
  json.count(resolved_period);
  json.key("modificationType");
  json.text(spelling(m.modification_type));
  json.key("effectiveDate");
  json.optional_text(m.effective_date);
  json.key("effectiveFromPeriod");
  json.count(m.effective_from_period);
  json.key("newPaymentAmount");
  json.amount(m.new_payment_amount);
  json.key("newBorrowingRatePercent");
  // An absent percentage gives null and a zero gives "0", so the two stay distinct.
  RETURN_IF_FAILED(json.optional_float(m.new_borrowing_rate_percent, "Modification borrowing rate percent"));
  json.key("newContractEndDate");
  json.optional_text(m.new_contract_end_date);
  json.key("scopeDecreasePercent");
  RETURN_IF_FAILED(json.optional_float(m.scope_decrease_percent, "Scope decrease percent"));
  json.key("scopeIncreasePercent");
  RETURN_IF_FAILED(json.optional_float(m.scope_increase_percent, "Scope increase percent"));
  json.key("settlementAmount");
  json.optional_amount(m.settlement_amount);
  // Unlike the optional fields above, an absent list leaves out its key instead of writing null,
  // while a present but empty list writes []. Writing null here would change the fingerprint of
  // every input that has a modification without such a list.
  if (m.remaining_payments) {
    json.key("remainingPayments");
    write_payments(json, *m.remaining_payments);
  }
  json.end_object();
  return {};
}

}  // namespace

tolvar::Result<std::string> input_payload(const LeaseInput& input) {
  // Runs before the modifications are resolved, so an input with both a bad number and a bad date
  // reports the number.
  RETURN_IF_FAILED(validate_lease_numbers(input));
  // The same period resolution and ordering the calculation applies the modifications in.
  auto modifications = resolve_modifications(input);
  if (!modifications) return tolvar::fail(modifications.error());

  CanonicalJson json;
  json.begin_object();
  json.key("fingerprintSchemaVersion");
  json.count(kFingerprintSchemaVersion);
  json.key("payloadKind");
  json.text("leaseCalculationInput");

  json.key("contract");
  json.begin_object();
  json.key("startDate");
  json.text(input.contract.start_date);
  json.key("contractEndDate");
  json.text(input.contract.contract_end_date);
  json.key("assetValue");
  // The asset value is a double and its conversion can fail, whereas the Decimal amounts further
  // down are written without a check.
  RETURN_IF_FAILED(json.float_value(input.contract.asset_value, "Asset value"));
  json.end_object();

  json.key("financial");
  RETURN_IF_FAILED(write_financial(json, input.financial));

  json.key("ifrs16Exemptions");
  // A present block with both flags false is not the same as no block: the first gives an object,
  // the second null.
  if (input.ifrs16_exemptions) {
    json.begin_object();
    json.key("shortTermExemption");
    json.boolean(input.ifrs16_exemptions->short_term_exemption);
    json.key("lowValueExemption");
    json.boolean(input.ifrs16_exemptions->low_value_exemption);
    json.end_object();
  } else {
    json.null();
  }

  json.key("smeTest");
  if (input.sme_test) {
    json.begin_object();
    json.key("transfersOwnership");
    json.boolean(input.sme_test->transfers_ownership);
    json.key("bargainPurchaseOption");
    json.boolean(input.sme_test->bargain_purchase_option);
    json.key("leaseTermPercentOfLife");
    RETURN_IF_FAILED(
        json.float_value(input.sme_test->lease_term_percent_of_life, "SME lease-term percent of economic life"));
    json.key("pvPercentOfFairValue");
    RETURN_IF_FAILED(
        json.float_value(input.sme_test->pv_percent_of_fair_value, "SME present-value percent of fair value"));
    json.end_object();
  } else {
    json.null();
  }

  // Straight-line, the default basis, is left out altogether.
  if (input.sme_operating_lease_expense_basis == SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation) {
    json.key("smeOperatingLeaseExpenseBasis");
    json.text(spelling(input.sme_operating_lease_expense_basis));
  }

  json.key("modifications");
  json.begin_array();
  for (const ResolvedModification& resolved : *modifications) {
    // The loop follows the resolved order and the index leads back to the stored entry. With entry
    // 0 applying from period 13 and entry 1 from period 5, entry 1 is written first, so the order
    // of storage does not matter for different periods.
    RETURN_IF_FAILED(write_modification(json, input.modifications[resolved.index], resolved.period));
  }
  json.end_array();

  json.key("prepaymentsAtCommencement");
  // These four amounts are not optional and are written even when zero, as "0".
  json.amount(input.prepayments_at_commencement);
  json.key("initialDirectCosts");
  json.amount(input.initial_direct_costs);
  json.key("leaseIncentiveReceived");
  json.amount(input.lease_incentive_received);
  json.key("restorationCostEstimate");
  json.amount(input.restoration_cost_estimate);

  json.key("migration");
  if (input.migration) {
    json.begin_object();
    json.key("importDate");
    json.text(input.migration->import_date);
    json.key("liabilityAtImport");
    json.amount(input.migration->liability_at_import);
    json.key("rouAtImport");
    json.amount(input.migration->rou_at_import);
    json.end_object();
  } else {
    json.null();
  }
  json.end_object();
  return json.take();
}

#undef RETURN_IF_FAILED

}  // namespace leasedesk
