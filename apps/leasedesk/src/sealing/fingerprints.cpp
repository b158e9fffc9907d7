/*
 * Turns lease inputs, company contexts, rate evidence and results into SHA-256 fingerprints, in
 * two steps: a payload function writes canonical JSON, then the digest is taken over exactly those
 * bytes. The context and rate evidence payloads are written here, while those of the input and the
 * result come from their own writers. The rate evidence takes an input fingerprint as one of its
 * fields, so that one has to be computed first.
 */
#include "sealing/fingerprints.h"

#include "engine/validation.h"
#include "sealing/canonical_json.h"
#include "sealing/input_payload.h"
#include "sealing/result_payload.h"
#include "sealing/revisions.h"
#include "native/sha256.h"

namespace leasedesk {

LeaseCalculationContext context_for_company(const CompanyProfile& company) {
  // The braces fill the struct by position, so this order must follow the order of its fields.
  return {company.id, company.financial_year_end_month, company.accounting_framework};
}

// Key names, key order and the fixed revision tags are all part of the digested bytes, so changing
// one of them gives the same context a different fingerprint.
std::string context_payload(const LeaseCalculationContext& context) {
  CanonicalJson json;
  json.begin_object();
  json.key("fingerprintSchemaVersion");
  json.count(kFingerprintSchemaVersion);
  json.key("payloadKind");
  json.text("leaseCalculationContext");
  json.key("companyId");
  json.text(context.company_id);
  json.key("accountingFramework");
  json.text(spelling(context.accounting_framework));
  json.key("currencyCode");
  json.text(kCurrencyCode);
  json.key("financialYearEndMonth");
  json.count(context.financial_year_end_month);
  json.key("calculationPolicyRevision");
  json.text(kCalculationPolicyRevision);
  json.key("roundingPolicyRevision");
  json.text(kRoundingPolicyRevision);
  json.key("paymentDateConventionRevision");
  json.text(kPaymentDateConventionRevision);
  json.key("finalPaymentConventionRevision");
  json.text(kFinalPaymentConventionRevision);
  json.end_object();
  return json.take();
}

tolvar::Result<std::string> rate_evidence_payload(std::string_view input_fingerprint,
                                                  std::string_view engine_revision,
                                                  std::string_view applied_rate_source,
                                                  const std::optional<std::string>& applied_periodic_rate,
                                                  const std::optional<std::string>& solver_revision) {
  // The rate is parsed and rewritten before any JSON is produced, so "0.50" and "0.5" give the
  // same bytes and a bad rate fails early. A missing rate is no failure: the text stays empty and
  // is written as null.
  std::optional<std::string> rate_text;
  if (applied_periodic_rate) {
    auto rate = Decimal::parse(*applied_periodic_rate);
    if (!rate) return tolvar::fail(kRateNotDecimal);
    rate_text = canonical_decimal_text(*rate);
  }
  CanonicalJson json;
  json.begin_object();
  json.key("fingerprintSchemaVersion");
  json.count(kFingerprintSchemaVersion);
  json.key("payloadKind");
  json.text("leaseAppliedRateEvidence");
  json.key("calculationInputFingerprint");
  json.text(input_fingerprint);
  json.key("calculationEngineRevision");
  json.text(engine_revision);
  json.key("appliedRateSource");
  json.text(applied_rate_source);
  json.key("appliedPeriodicRate");
  json.optional_text(rate_text);
  json.key("implicitRateSolverRevision");
  json.optional_text(solver_revision);
  json.end_object();
  return json.take();
}

// Only the input part is passed on, so the record's other fields cannot alter this fingerprint.
tolvar::Result<std::string> input_fingerprint(const LeaseRecord& record) { return input_fingerprint(record.input); }

tolvar::Result<std::string> input_fingerprint(const LeaseInput& input) {
  auto payload = input_payload(input);
  if (!payload) return tolvar::fail(payload.error());
  return tolvar::sha256_fingerprint(*payload);
}

tolvar::Result<std::string> context_fingerprint(const LeaseCalculationContext& context) {
  return tolvar::sha256_fingerprint(context_payload(context));
}

tolvar::Result<std::string> rate_evidence_fingerprint(std::string_view input_fingerprint,
                                                      std::string_view engine_revision,
                                                      std::string_view applied_rate_source,
                                                      const std::optional<std::string>& applied_periodic_rate,
                                                      const std::optional<std::string>& solver_revision) {
  // Here the parameter input_fingerprint hides the functions of that name: it is text already
  // computed by the caller. Because it is digested along with the rate, the same rate under
  // another input gives another fingerprint.
  auto payload = rate_evidence_payload(input_fingerprint, engine_revision, applied_rate_source,
                                       applied_periodic_rate, solver_revision);
  if (!payload) return tolvar::fail(payload.error());
  return tolvar::sha256_fingerprint(*payload);
}

tolvar::Result<std::string> result_fingerprint(const LeaseCalculationResult& result) {
  // Building this payload has no failing step, so there is no payload error to pass on, unlike for
  // the input.
  return tolvar::sha256_fingerprint(result_payload(result));
}

}  // namespace leasedesk
