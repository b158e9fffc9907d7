/*
 * Writes a calculation result as canonical JSON, section by section, through one writer shared
 * with the helpers for rows, journals, maturity buckets and disclosure figures. Values are taken
 * as stored: nothing is recalculated, sorted or checked against another value. Optional parts that
 * are absent become null, so their keys are always there. No step can fail, because the amounts
 * are already Decimal and no float is converted.
 */
#include "sealing/result_payload.h"

#include "sealing/canonical_json.h"
#include "sealing/revisions.h"

namespace leasedesk {

namespace {

// Serves both the result's own maturity analysis and the one inside the disclosure detail, so a
// change here alters both sections. An empty list gives [].
void write_buckets(CanonicalJson& json, const std::vector<MaturityBucket>& buckets) {
  json.begin_array();
  for (const MaturityBucket& bucket : buckets) {
    json.begin_object();
    json.key("label");
    json.text(bucket.label);
    json.key("liability");
    json.amount(bucket.lease_liability);
    json.end_object();
  }
  json.end_array();
}

// Each row writes the same keys in the same order whatever happened in its period, so a row
// without a modification shows nulls where another has values.
void write_row(CanonicalJson& json, const AmortizationRow& row) {
  json.begin_object();
  json.key("period");
  json.count(row.period);
  json.key("periodLabel");
  json.text(row.period_label);
  json.key("openingBalance");
  json.amount(row.opening_balance);
  json.key("payment");
  json.amount(row.payment);
  json.key("contingentRent");
  json.amount(row.contingent_rent);
  json.key("interestExpense");
  json.amount(row.interest_expense);
  json.key("capitalRepayment");
  json.amount(row.capital_repayment);
  json.key("closingBalance");
  json.amount(row.closing_balance);
  json.key("rouDepreciation");
  json.amount(row.rou_depreciation);
  json.key("rouCarryingAmount");
  json.amount(row.rou_carrying_amount);
  json.key("modificationNote");
  json.optional_text(row.modification_note);
  json.key("remeasurementAdjustment");
  // An absent adjustment is null while an adjustment of zero is "0", so moving between the two
  // changes the fingerprint. The same holds for the other optional amounts of the row.
  json.optional_amount(row.remeasurement_adjustment);
  json.key("modificationType");
  if (row.modification_type) {
    json.text(spelling(*row.modification_type));
  } else {
    json.null();
  }
  json.key("scopeDerecognitionLiability");
  json.optional_amount(row.scope_derecognition_liability);
  json.key("scopeDerecognitionRou");
  json.optional_amount(row.scope_derecognition_rou);
  json.key("modificationGainLoss");
  json.optional_amount(row.modification_gain_loss);
  json.key("scopeRecognitionLiability");
  json.optional_amount(row.scope_recognition_liability);
  json.key("scopeRecognitionRou");
  json.optional_amount(row.scope_recognition_rou);
  json.key("terminationSettlement");
  json.optional_amount(row.termination_settlement);
  json.end_object();
}

void write_journal(CanonicalJson& json, const JournalEntry& entry) {
  json.begin_object();
  json.key("title");
  json.text(entry.title);
  json.key("periodLabel");
  json.optional_text(entry.period_label);
  json.key("lines");
  json.begin_array();
  // Lines keep their stored order, so swapping two lines of a balanced entry gives a different
  // payload even though the totals agree. Debit and credit are both written for each line, a zero
  // side included.
  for (const JournalLine& line : entry.lines) {
    json.begin_object();
    json.key("account");
    json.text(line.account);
    json.key("debit");
    json.amount(line.debit);
    json.key("credit");
    json.amount(line.credit);
    json.key("narration");
    json.text(line.narration);
    json.end_object();
  }
  json.end_array();
  json.end_object();
}

// The total and its current and non-current parts are each written as stored, not derived from one
// another, so a change to any single figure reaches the digest.
void write_disclosure(CanonicalJson& json, const LeaseDisclosureDetail& detail) {
  json.begin_object();
  json.key("reportingDate");
  json.text(detail.reporting_date);
  json.key("rouMovement");
  json.begin_object();
  json.key("atCommencement");
  json.amount(detail.rou_movement.at_commencement);
  json.key("additions");
  json.amount(detail.rou_movement.additions);
  json.key("depreciation");
  json.amount(detail.rou_movement.depreciation);
  json.key("atReportingDate");
  json.amount(detail.rou_movement.at_reporting_date);
  json.end_object();
  json.key("liabilitySplit");
  json.begin_object();
  json.key("total");
  json.amount(detail.liability_split.total);
  json.key("current");
  json.amount(detail.liability_split.current);
  json.key("nonCurrent");
  json.amount(detail.liability_split.non_current);
  json.end_object();
  json.key("maturityAnalysis");
  write_buckets(json, detail.maturity_analysis);
  json.end_object();
}

}  // namespace

std::string result_payload(const LeaseCalculationResult& result) {
  CanonicalJson json;
  json.begin_object();
  json.key("fingerprintSchemaVersion");
  // Both versions lie inside the digested text, so raising either one gives an unchanged result a
  // new fingerprint.
  json.count(kFingerprintSchemaVersion);
  json.key("resultSchemaVersion");
  json.count(kResultSchemaVersion);
  json.key("payloadKind");
  json.text("leaseAuthoritativeResult");

  json.key("classification");
  json.begin_object();
  json.key("treatment");
  json.text(spelling(result.classification.treatment));
  json.key("frameworkLabel");
  json.text(result.classification.framework_label);
  json.key("rationale");
  json.begin_array();
  // Each line is its own array element, so the division into lines counts too: "ab", "c" and "a",
  // "bc" give different payloads although the joined text is the same.
  for (const std::string& line : result.classification.rationale) json.text(line);
  json.end_array();
  json.key("leaseTermMonths");
  json.count(result.classification.lease_term_months);
  json.end_object();

  json.key("initialLeaseLiability");
  json.amount(result.initial_lease_liability);
  json.key("initialRouAsset");
  json.amount(result.initial_rou_asset);

  json.key("financeChargeAllocation");
  // The reference is bound to the optional itself and the condition tests whether it holds a
  // value. Null stands for the whole section when there is no allocation.
  if (const auto& allocation = result.finance_charge_allocation) {
    json.begin_object();
    json.key("periodicRatePercent");
    json.amount(allocation->periodic_rate_percent);
    json.key("annualEffectiveRatePercent");
    // The annual rate may be missing while the allocation exists; then only this member is null
    // and the periodic rate is still covered.
    json.optional_amount(allocation->annual_effective_rate_percent);
    json.key("paymentInterval");
    json.text(spelling(allocation->payment_interval));
    json.end_object();
  } else {
    json.null();
  }

  json.key("amortization");
  json.begin_array();
  // Rows are written in stored order without sorting by period, so the sequence itself is part of
  // what the fingerprint covers.
  for (const AmortizationRow& row : result.amortization) write_row(json, row);
  json.end_array();

  json.key("journals");
  json.begin_array();
  for (const JournalEntry& entry : result.journals) write_journal(json, entry);
  json.end_array();

  json.key("maturityAnalysis");
  write_buckets(json, result.maturity_analysis);

  json.key("disclosureDetail");
  // The detail holds its own maturity analysis under the same key name as the one just written;
  // the nesting keeps them apart, and both are covered.
  if (result.disclosure_detail) {
    write_disclosure(json, *result.disclosure_detail);
  } else {
    json.null();
  }
  json.end_object();
  return json.take();
}

}  // namespace leasedesk
