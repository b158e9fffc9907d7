/*
 * Turns a lease input and a company context into an input, result and provenance that belong
 * together. seal_lease_result refuses unusable identifiers, puts the input into its stored form
 * and calculates from that. seal_compiled_result then checks the rate evidence, takes the
 * fingerprints and fills the provenance. Every failure returns an error before a sealed value
 * exists, so a caller never receives a partly sealed one. The order matters: the evidence
 * fingerprint is built on the input fingerprint, and the result is hashed before it is moved out.
 */
#include "sealing/sealing.h"

#include "engine/commencement_rate.h"
#include "engine/compile_lease.h"
#include "engine/validation.h"
#include "records/text.h"
#include "records/timestamp.h"
#include "sealing/revisions.h"
#include "sealing/stored_form.h"

namespace leasedesk {

namespace {

// Rate evidence that passed checked_rate, as the text the provenance stores. Both optionals are
// empty for an expensed lease; a capitalized one has a periodic rate, and a solver revision only
// when the rate was calculated.
struct AppliedRate {
  std::string source;
  std::optional<std::string> periodic_rate;
  std::optional<std::string> solver_revision;
};

// An input without a recorded rate source still needs matching evidence: it maps to the legacy
// spelling, so evidence naming any other source is refused.
std::string_view input_rate_source(const LeaseInput& input) {
  if (!input.financial.rate_source) return spelling(AppliedRateSource::kLegacyUnrecorded);
  return spelling(*input.financial.rate_source);
}

tolvar::Result<AppliedRate> checked_rate(const LeaseInput& input, Treatment treatment,
                                         const AppliedRateEvidence& evidence) {
  if (treatment == Treatment::kExpense) {
    if (evidence.source != AppliedRateSource::kNotApplicableExpensed || evidence.periodic_rate ||
        evidence.solver_revision) {
      return tolvar::fail(kSealExpensedEvidence);
    }
    return AppliedRate{std::string(spelling(AppliedRateSource::kNotApplicableExpensed)), std::nullopt, std::nullopt};
  }
  // The input and the evidence use different enums, so their spellings are compared.
  const std::string_view expected = input_rate_source(input);
  if (spelling(evidence.source) != expected) {
    return tolvar::fail("Cannot seal Lease result: engine rate source " + std::string(spelling(evidence.source)) +
                        " contradicts prepared input rate source " + std::string(expected) + ".");
  }
  if (!evidence.periodic_rate) return tolvar::fail(kSealMissingPeriodicRate);
  if (evidence.source == AppliedRateSource::kImplicitCalculated) {
    // Comparing with a filled optional refuses a missing revision as well as a different one.
    if (evidence.solver_revision != std::optional<std::string>(kImplicitRateSolverRevision)) {
      return tolvar::fail(kSealSolverRevisionRequired);
    }
  } else if (evidence.solver_revision) {
    return tolvar::fail(kSealSolverRevisionNotAllowed);
  }
  return AppliedRate{std::string(expected), canonical_decimal_text(*evidence.periodic_rate), evidence.solver_revision};
}

}  // namespace

tolvar::Result<SealedLeaseCalculation> seal_lease_result(const std::string& record_id, LeaseInput input,
                                                         const LeaseCalculationContext& context,
                                                         const tolvar::Clock& clock, SealReadBack read_back) {
  // Set before anything reads the input, so the stored form, the calculation and the input
  // fingerprint all see the context's framework. Verification refuses a record whose input and
  // provenance name different frameworks.
  input.framework = context.accounting_framework;
  if (is_blank(record_id)) return tolvar::fail(kSealRecordIdRequired);
  if (is_blank(context.company_id)) return tolvar::fail(kSealCompanyIdRequired);
  if (context.financial_year_end_month < 1 || context.financial_year_end_month > 12) {
    return tolvar::fail(kSealYearEndMonthOutOfRange);
  }
  // Calculate from the figures the register will hold, so the stored input reproduces
  // the stored result.
  auto stored_input = input_as_stored(input);
  if (!stored_input) {
    // An input the engine refuses (a float that is not finite has no file form) gets
    // the engine's own sentence.
    auto refused = compile_lease_input(input, context.financial_year_end_month);
    // When the engine accepts the input after all, the trouble lies in the stored form alone, and
    // the general sentence is given.
    return tolvar::fail(refused.ok() ? std::string(kSealNotStorable) : refused.error());
  }
  input = std::move(*stored_input);

  auto compiled = compile_lease_input(input, context.financial_year_end_month);
  if (!compiled) return tolvar::fail(compiled.error());
  return seal_compiled_result(record_id, std::move(input), std::move(*compiled), context, clock, read_back);
}

tolvar::Result<SealedLeaseCalculation> seal_compiled_result(const std::string& record_id, LeaseInput input,
                                                            CompiledLease compiled,
                                                            const LeaseCalculationContext& context,
                                                            const tolvar::Clock& clock, SealReadBack read_back) {
  // A reference into `compiled`, which therefore has to stay in place until the result is moved
  // out below.
  LeaseCalculationResult& result = compiled.result;
  auto rate = checked_rate(input, result.classification.treatment, compiled.evidence);
  if (!rate) return tolvar::fail(rate.error());

  auto input_fp = input_fingerprint(input);
  if (!input_fp) return tolvar::fail(input_fp.error());
  // Hashing the input fingerprint with the rate ties the evidence to this one input: the same rate
  // under another input gives another fingerprint. verify_saved_result repeats the call with the
  // arguments in this order.
  auto evidence_fp = rate_evidence_fingerprint(*input_fp, kCalculationEngineRevision, rate->source,
                                               rate->periodic_rate, rate->solver_revision);
  if (!evidence_fp) return tolvar::fail(evidence_fp.error());
  std::string calculated_at = format_rfc3339_seconds(clock.now());
  auto context_fp = context_fingerprint(context);
  if (!context_fp) return tolvar::fail(context_fp.error());
  auto result_fp = result_fingerprint(result);
  if (!result_fp) return tolvar::fail(result_fp.error());

  LeaseResultProvenance provenance;
  provenance.provenance_schema_version = kProvenanceSchemaVersion;
  provenance.result_schema_version = kResultSchemaVersion;
  provenance.fingerprint_schema_version = kFingerprintSchemaVersion;
  provenance.calculation_engine_revision = kCalculationEngineRevision;
  provenance.application_version = kApplicationVersion;
  provenance.calculated_at_utc = std::move(calculated_at);
  provenance.fingerprint_algorithm = kFingerprintAlgorithm;
  // The fingerprints can be moved from here on, because the last step that reads them or can fail
  // on them is over.
  provenance.calculation_input_fingerprint = std::move(*input_fp);
  provenance.calculation_context_fingerprint = std::move(*context_fp);
  provenance.authoritative_result_fingerprint = std::move(*result_fp);
  provenance.applied_rate_evidence_fingerprint = std::move(*evidence_fp);
  provenance.currency_code = kCurrencyCode;
  provenance.accounting_framework = context.accounting_framework;
  provenance.calculation_policy_revision = kCalculationPolicyRevision;
  provenance.rounding_policy_revision = kRoundingPolicyRevision;
  provenance.payment_date_convention_revision = kPaymentDateConventionRevision;
  provenance.final_payment_convention_revision = kFinalPaymentConventionRevision;
  provenance.source_record_id = record_id;
  provenance.source_company_id = context.company_id;
  provenance.applied_rate_source = std::move(rate->source);
  provenance.applied_periodic_rate = std::move(rate->periodic_rate);
  provenance.implicit_rate_solver_revision = std::move(rate->solver_revision);

  SealedLeaseCalculation sealed{std::move(input), std::move(result), std::move(provenance)};
  // With kByCaller the result leaves unchecked, and the duty to compare the stored text passes to
  // the caller.
  if (read_back == SealReadBack::kByCaller) return sealed;
  // The stored record must read back as sealed, or it could never verify again.
  LeaseRecord as_stored{record_id, context.company_id, sealed.input, sealed.result, sealed.provenance,
                        std::nullopt, std::string()};
  if (!reads_back_unchanged(as_stored)) return tolvar::fail(kSealNotStorable);
  return sealed;
}

}  // namespace leasedesk
