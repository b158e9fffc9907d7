/*
 * Judges whether a stored lease result may still be used, and answers with one code, severity,
 * explanation and corrective action. verify_saved_result is a ladder of tests, and the first that
 * fails decides the verdict. It goes from what is present, through versions, identity, framework
 * and context, to the fingerprints and the structure. The order carries meaning: fingerprints are
 * compared only once their schema and algorithm are known to be the current ones, and the evidence
 * test relies on the input test before it. Nothing is changed in the record.
 */
#include "sealing/verification.h"

#include "records/text.h"
#include "sealing/revisions.h"
#include "sealing/structure_checks.h"

namespace leasedesk {

namespace {

constexpr const char* kReviewInCompatibleVersion =
    "Open this lease in a compatible version of Tolvar or recalculate after review.";
constexpr const char* kDoNotUseReviewFile =
    "Do not use this result. Review the saved file and recalculate from trusted inputs.";

// The third member is derived from the code, so no caller can set it at odds with the verdict: it
// is false for kVerifiedCurrent and true for every other code.
ResultReadiness verdict(ReadinessCode code, ReadinessSeverity severity, std::string explanation,
                        std::string corrective_action) {
  return {code, severity, code != ReadinessCode::kVerifiedCurrent, std::move(explanation),
          std::move(corrective_action)};
}

// `subject` completes the sentence, so "result schema" gives "The saved calculation uses an
// unsupported result schema."
ResultReadiness unsupported(ReadinessCode code, const char* subject) {
  return verdict(code, ReadinessSeverity::kError, std::string("The saved calculation uses an unsupported ") + subject + ".",
                 kReviewInCompatibleVersion);
}

ResultReadiness context_changed() {
  return verdict(ReadinessCode::kContextChanged, ReadinessSeverity::kWarning,
                 "The active company context or supported calculation policy differs from the saved calculation "
                 "context.",
                 "Review the current company context, then recalculate and save.");
}

// Shares its code and severity with context_changed; only the two texts tell the user that the
// policy moved on. The escapes are the UTF-8 bytes of a dash, and the space after them ends the
// last escape: a hexadecimal digit there would be read as part of it.
ResultReadiness policy_updated() {
  return verdict(ReadinessCode::kContextChanged, ReadinessSeverity::kWarning,
                 "Calculation policy updated 2026-08-03: interval-aware rate semantics \xE2\x80\x94 recalculate to "
                 "refresh",
                 "Review the saved inputs, then choose Recalculate & Save to replace the old saved figures.");
}

// Fingerprints compare as whole texts; one that cannot be computed never matches.
bool matches(const tolvar::Result<std::string>& computed, const std::string& sealed) {
  return computed.ok() && *computed == sealed;
}

// Three company ids must agree: the record's, the provenance's and the active context's. The
// record id must match the provenance's as well.
bool identity_holds(const LeaseRecord& record, const LeaseResultProvenance& provenance,
                    const LeaseCalculationContext& active) {
  if (!record.company_id) return false;
  const std::string& company_id = *record.company_id;
  // Blank ids are refused before the comparison, because two empty texts would otherwise count as
  // a match.
  if (is_blank(record.id) || is_blank(company_id) || is_blank(active.company_id) ||
      is_blank(provenance.source_record_id) || is_blank(provenance.source_company_id)) {
    return false;
  }
  return record.id == provenance.source_record_id && company_id == provenance.source_company_id &&
         active.company_id == company_id;
}

bool context_holds(const LeaseResultProvenance& provenance, const LeaseCalculationContext& active) {
  if (active.financial_year_end_month < 1 || active.financial_year_end_month > 12) return false;
  // These revisions are compared with the running program's own, so raising any one of the
  // constants makes results sealed under the earlier value read as changed context.
  if (provenance.calculation_policy_revision != kCalculationPolicyRevision ||
      provenance.rounding_policy_revision != kRoundingPolicyRevision ||
      provenance.payment_date_convention_revision != kPaymentDateConventionRevision ||
      provenance.final_payment_convention_revision != kFinalPaymentConventionRevision) {
    return false;
  }
  return matches(context_fingerprint(active), provenance.calculation_context_fingerprint);
}

}  // namespace

// A caller that already has the fingerprint of this record's result may pass it to spare hashing
// the result again. It is taken as given, so it must have been computed from the same result; null
// makes the function compute it.
ResultReadiness verify_saved_result(const LeaseRecord& record, const LeaseCalculationContext& active,
                                    const std::string* known_result_fingerprint) {
  // Result and provenance may each be missing, which gives three distinct verdicts: neither
  // present, provenance alone, result alone. After these tests both optionals can be dereferenced.
  if (!record.result) {
    if (!record.result_provenance) {
      return verdict(ReadinessCode::kMissingResult, ReadinessSeverity::kWarning,
                     "This lease has no saved calculation result.", "Recalculate and save the lease.");
    }
    return verdict(ReadinessCode::kDanglingProvenance, ReadinessSeverity::kError,
                   "Calculation provenance exists without its saved result.",
                   "Recalculate and save the lease to replace the incomplete saved state.");
  }
  if (!record.result_provenance) {
    return verdict(ReadinessCode::kLegacyUnverified, ReadinessSeverity::kWarning,
                   "This saved calculation predates result provenance and cannot be verified.",
                   "Review the original inputs, then explicitly recalculate and save.");
  }
  const LeaseCalculationResult& result = *record.result;
  const LeaseResultProvenance& provenance = *record.result_provenance;

  // The version tests come before any hashing, since a fingerprint made under another schema or
  // algorithm would differ even for unchanged figures and be reported as a change or damage.
  if (provenance.provenance_schema_version != kProvenanceSchemaVersion) {
    return unsupported(ReadinessCode::kUnsupportedProvenanceSchema, "provenance schema");
  }
  if (provenance.result_schema_version != kResultSchemaVersion) {
    return unsupported(ReadinessCode::kUnsupportedResultSchema, "result schema");
  }
  if (provenance.fingerprint_schema_version != kFingerprintSchemaVersion) {
    return unsupported(ReadinessCode::kUnsupportedFingerprintSchema, "fingerprint schema");
  }
  if (provenance.fingerprint_algorithm != kFingerprintAlgorithm) {
    return unsupported(ReadinessCode::kUnsupportedHashAlgorithm, "fingerprint algorithm");
  }
  if (provenance.calculation_engine_revision != kCalculationEngineRevision) {
    return unsupported(ReadinessCode::kUnsupportedEngineRevision, "calculation engine revision");
  }
  if (provenance.currency_code != kCurrencyCode) {
    return unsupported(ReadinessCode::kUnsupportedCurrency, "sealed currency");
  }
  if (!identity_holds(record, provenance, active)) {
    return verdict(ReadinessCode::kSourceRecordMismatch, ReadinessSeverity::kError,
                   "The saved result provenance does not belong to this lease, company, or active company context.",
                   "Open the lease in its original company and recalculate only after the identity mismatch has "
                   "been reviewed.");
  }
  // Two comparisons cover all three places: the input equals the provenance, and the provenance
  // equals the active context.
  if (record.input.framework != provenance.accounting_framework ||
      provenance.accounting_framework != active.accounting_framework) {
    return verdict(ReadinessCode::kFrameworkMismatch, ReadinessSeverity::kError,
                   "The stored input, saved provenance, and active accounting framework do not agree.",
                   "Review the company framework and recalculate the lease in the correct framework.");
  }
  // Has to stay ahead of context_holds, which also refuses any revision but the current one and
  // would give the general message instead.
  if (provenance.calculation_policy_revision == kPreviousCalculationPolicyRevision) return policy_updated();
  if (!context_holds(provenance, active)) return context_changed();

  // A fingerprint that cannot be computed counts as changed input here, because matches is false
  // for an error.
  if (!matches(input_fingerprint(record), provenance.calculation_input_fingerprint)) {
    return verdict(ReadinessCode::kInputChanged, ReadinessSeverity::kWarning,
                   "The saved lease inputs no longer match the inputs used for the previous calculation.",
                   "Recalculate and save after reviewing the corrected original inputs.");
  }
  // Recomputed from the provenance's own fields. The input fingerprint among them has just been
  // matched with the record's input, so a match here also ties the rate evidence to that input.
  if (!matches(rate_evidence_fingerprint(provenance.calculation_input_fingerprint,
                                         provenance.calculation_engine_revision, provenance.applied_rate_source,
                                         provenance.applied_periodic_rate, provenance.implicit_rate_solver_revision),
               provenance.applied_rate_evidence_fingerprint)) {
    return verdict(ReadinessCode::kResultIntegrityFailure, ReadinessSeverity::kError,
                   "The saved applied-rate evidence no longer matches its sealed evidence fingerprint.",
                   kDoNotUseReviewFile);
  }
  const bool result_matches = known_result_fingerprint != nullptr
                                  ? *known_result_fingerprint == provenance.authoritative_result_fingerprint
                                  : matches(result_fingerprint(result), provenance.authoritative_result_fingerprint);
  if (!result_matches) {
    return verdict(ReadinessCode::kResultIntegrityFailure, ReadinessSeverity::kError,
                   "The saved calculation result no longer matches its sealed result fingerprint.",
                   kDoNotUseReviewFile);
  }
  // Matching fingerprints show only that the figures are the ones sealed, not that they make sense
  // together, so the structure is tested as well. The finding ends the explanation, as in
  // "malformed structure: journal title is blank".
  if (auto finding =
          check_result_structure(result, record.input.financial.rate_source, record.input.framework, provenance)) {
    return verdict(ReadinessCode::kMalformedResult, ReadinessSeverity::kError,
                   "The saved calculation has an unsupported or malformed structure: " + *finding,
                   "Do not use this result. Recalculate and save from reviewed inputs.");
  }
  // Reached only when every test above has passed; no other return gives kVerifiedCurrent.
  return verdict(ReadinessCode::kVerifiedCurrent, ReadinessSeverity::kInfo,
                 "The saved calculation matches its source record, context, inputs, and sealed result.",
                 "No corrective action is required.");
}

}  // namespace leasedesk
