/*
 * Maps the stored lease register and its parts between C++ records and JSON, and writes the
 * register view used in replies. Input goes through four constant specs, which pair a key with a
 * member, a value reader and a presence rule; the tree readers and the text scanners share them,
 * so both routes follow the same rules. Output goes through the `write_members` templates, which
 * serve compact text and value tree alike. Keys are spelled once in a spec and again in a writer,
 * so a change to a stored record has to reach both.
 */
#include "records/lease_record.h"

namespace leasedesk {
namespace {

using P = LeaseResultProvenance;
using C = OriginalInputCorrectionEvidence;

// The template argument 22 is the number of `field` entries and has to change with them. Absent
// and null both read as none for the last two entries. Fingerprints and revisions are taken as
// plain text and not compared here; whether the seal still fits the result is for saved-result
// verification to decide.
constexpr RecordSpec<P, 22> kProvenance{
    "LeaseResultProvenance",
    22,
    {{
        field<&P::provenance_schema_version, &read_u32>("provenanceSchemaVersion", Presence::kRequired),
        field<&P::result_schema_version, &read_u32>("resultSchemaVersion", Presence::kRequired),
        field<&P::fingerprint_schema_version, &read_u32>("fingerprintSchemaVersion", Presence::kRequired),
        field<&P::calculation_engine_revision, &read_text>("calculationEngineRevision", Presence::kRequired),
        field<&P::application_version, &read_text>("applicationVersion", Presence::kRequired),
        field<&P::calculated_at_utc, &read_text>("calculatedAtUtc", Presence::kRequired),
        field<&P::fingerprint_algorithm, &read_text>("fingerprintAlgorithm", Presence::kRequired),
        field<&P::calculation_input_fingerprint, &read_text>("calculationInputFingerprint", Presence::kRequired),
        field<&P::calculation_context_fingerprint, &read_text>("calculationContextFingerprint", Presence::kRequired),
        field<&P::authoritative_result_fingerprint, &read_text>("authoritativeResultFingerprint", Presence::kRequired),
        field<&P::applied_rate_evidence_fingerprint, &read_text>("appliedRateEvidenceFingerprint", Presence::kRequired),
        field<&P::currency_code, &read_text>("currencyCode", Presence::kRequired),
        field<&P::accounting_framework, &read_accounting_framework>("accountingFramework", Presence::kRequired),
        field<&P::calculation_policy_revision, &read_text>("calculationPolicyRevision", Presence::kRequired),
        field<&P::rounding_policy_revision, &read_text>("roundingPolicyRevision", Presence::kRequired),
        field<&P::payment_date_convention_revision, &read_text>("paymentDateConventionRevision", Presence::kRequired),
        field<&P::final_payment_convention_revision, &read_text>("finalPaymentConventionRevision", Presence::kRequired),
        field<&P::source_record_id, &read_text>("sourceRecordId", Presence::kRequired),
        field<&P::source_company_id, &read_text>("sourceCompanyId", Presence::kRequired),
        field<&P::applied_rate_source, &read_text>("appliedRateSource", Presence::kRequired),
        field<&P::applied_periodic_rate, &read_text>("appliedPeriodicRate", Presence::kOptional),
        field<&P::implicit_rate_solver_revision, &read_text>("implicitRateSolverRevision", Presence::kOptional),
    }}};

// All four are required, so evidence without `priorInputFingerprint`, for example, is refused
// rather than read with an empty one. The two fingerprints are not compared with each other here.
constexpr RecordSpec<C, 4> kCorrectionEvidence{
    "OriginalInputCorrectionEvidence",
    4,
    {{
        field<&C::corrected_at_utc, &read_text>("correctedAtUtc", Presence::kRequired),
        field<&C::reason, &read_text>("reason", Presence::kRequired),
        field<&C::prior_input_fingerprint, &read_text>("priorInputFingerprint", Presence::kRequired),
        field<&C::corrected_input_fingerprint, &read_text>("correctedInputFingerprint", Presence::kRequired),
    }}};

// The nested entries name readers that are defined further down; their declarations in the headers
// make that possible. `result` and `resultProvenance` are optional independently, so this spec
// also admits a lease that has one without the other.
constexpr RecordSpec<LeaseRecord, 7> kLeaseRecord{
    "LeaseRecord",
    7,
    {{
        field<&LeaseRecord::id, &read_text>("id", Presence::kRequired),
        field<&LeaseRecord::company_id, &read_text>("companyId", Presence::kOptional),
        field<&LeaseRecord::input, &read_lease_input>("input", Presence::kRequired),
        field<&LeaseRecord::result, &read_calculation_result>("result", Presence::kOptional),
        field<&LeaseRecord::result_provenance, &read_result_provenance>("resultProvenance", Presence::kOptional),
        field<&LeaseRecord::last_original_input_correction, &read_correction_evidence>("lastOriginalInputCorrection",
                                                                                       Presence::kOptional),
        field<&LeaseRecord::updated_at, &read_text>("updatedAt", Presence::kRequired),
    }}};

// With all three members defaulted, `{}` reads as schema version 1, name "Lease Register" and no
// leases, the same as a default-constructed register. A null `leases` is still refused, so it
// can't pass for an empty register.
constexpr RecordSpec<LeasePortfolio, 3> kLeasePortfolio{
    "LeasePortfolio",
    0,
    {{
        field<&LeasePortfolio::schema_version, &read_u32>("schemaVersion", Presence::kDefaulted),
        field<&LeasePortfolio::register_name, &read_text>("registerName", Presence::kDefaulted),
        field<&LeasePortfolio::leases, &read_list<&read_lease_record>>("leases", Presence::kDefaulted),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const LeaseResultProvenance& p) {
  // The order of these statements is the member order of the compact form, so moving one changes
  // the text. The value tree orders its keys by bytes, so there the order has no effect.
  o["provenanceSchemaVersion"].put(p.provenance_schema_version);
  o["resultSchemaVersion"].put(p.result_schema_version);
  o["fingerprintSchemaVersion"].put(p.fingerprint_schema_version);
  o["calculationEngineRevision"].put(p.calculation_engine_revision);
  o["applicationVersion"].put(p.application_version);
  o["calculatedAtUtc"].put(p.calculated_at_utc);
  o["fingerprintAlgorithm"].put(p.fingerprint_algorithm);
  o["calculationInputFingerprint"].put(p.calculation_input_fingerprint);
  o["calculationContextFingerprint"].put(p.calculation_context_fingerprint);
  o["authoritativeResultFingerprint"].put(p.authoritative_result_fingerprint);
  o["appliedRateEvidenceFingerprint"].put(p.applied_rate_evidence_fingerprint);
  o["currencyCode"].put(p.currency_code);
  o["accountingFramework"].put(p.accounting_framework);
  o["calculationPolicyRevision"].put(p.calculation_policy_revision);
  o["roundingPolicyRevision"].put(p.rounding_policy_revision);
  o["paymentDateConventionRevision"].put(p.payment_date_convention_revision);
  o["finalPaymentConventionRevision"].put(p.final_payment_convention_revision);
  o["sourceRecordId"].put(p.source_record_id);
  o["sourceCompanyId"].put(p.source_company_id);
  o["appliedRateSource"].put(p.applied_rate_source);
  // These two optionals are put without a presence test, so none becomes null and the member count
  // stays at 22.
  o["appliedPeriodicRate"].put(p.applied_periodic_rate);
  o["implicitRateSolverRevision"].put(p.implicit_rate_solver_revision);
}

// The `write_members` overloads have to stay outside the unnamed namespace: templates in another
// header find them by argument-dependent lookup, which searches `leasedesk` but does not follow
// into an unnamed namespace inside it.
template <class Object>
void write_members(Object& o, const OriginalInputCorrectionEvidence& c) {
  o["correctedAtUtc"].put(c.corrected_at_utc);
  o["reason"].put(c.reason);
  o["priorInputFingerprint"].put(c.prior_input_fingerprint);
  o["correctedInputFingerprint"].put(c.corrected_input_fingerprint);
}

// A lease with no company, result, seal or correction still gets five members: `id`, `companyId`
// (null), `input`, `result` (null) and `updatedAt`. A seal or a correction adds one member each,
// giving at most seven.
template <class Object>
void write_members(Object& o, const LeaseRecord& lease) {
  o["id"].put(lease.id);
  o["companyId"].put(lease.company_id);
  o["input"].put(lease.input);
  o["result"].put(lease.result);
  // Tested first because a missing seal is left out, unlike `result` above, which becomes null.
  // Reading gives none either way, since the spec marks the key optional, but the written text
  // would differ.
  if (lease.result_provenance) o["resultProvenance"].put(*lease.result_provenance);
  if (lease.last_original_input_correction) {
    o["lastOriginalInputCorrection"].put(*lease.last_original_input_correction);
  }
  o["updatedAt"].put(lease.updated_at);
}

// Puts plain records, not views, so a readiness verdict does not get into the register file.
template <class Object>
void write_members(Object& o, const LeasePortfolio& portfolio) {
  o["schemaVersion"].put(portfolio.schema_version);
  o["registerName"].put(portfolio.register_name);
  o["leases"].put(portfolio.leases);
}

// Readiness has a writer but no spec or reader here: it goes out with a reply and is not read back
// from a stored lease.
template <class Object>
void write_members(Object& o, const ResultReadiness& r) {
  o["code"].put(r.code);
  o["severity"].put(r.severity);
  o["blocking"].put(r.blocking);
  o["explanation"].put(r.explanation);
  o["correctiveAction"].put(r.corrective_action);
}

// Writes the readiness into the same object as the record's own members, not around them, so a
// reader of a plain lease finds the usual keys at the same level. Both ways of writing a view come
// through here, which keeps their text identical.
template <class Object>
void write_view_members(Object& o, const LeaseRecord& lease, const ResultReadiness& readiness) {
  write_members(o, lease);
  o["resultReadiness"].put(readiness);
}

template <class Object>
void write_members(Object& o, const LeaseRecordView& lease) {
  write_view_members(o, lease.record, lease.result_readiness);
}

template <class Object>
void write_members(Object& o, const LeasePortfolioView& view) {
  o["schemaVersion"].put(view.schema_version);
  o["registerName"].put(view.register_name);
  o["leases"].put(view.leases);
  // This flag and the id list below are written as the caller filled them. Nothing here checks
  // them against the `blocking` value of the leases, so whoever builds the view must keep them in
  // step.
  o["authoritativeSummariesAvailable"].put(view.authoritative_summaries_available);
  o["blockingLeaseIds"].put(view.blocking_lease_ids);
}


Result<LeaseResultProvenance> read_result_provenance(const Json& value) { return read_record(value, kProvenance); }
Result<OriginalInputCorrectionEvidence> read_correction_evidence(const Json& value) {
  return read_record(value, kCorrectionEvidence);
}
Result<LeaseRecord> read_lease_record(const Json& value) { return read_record(value, kLeaseRecord); }
// Reads a bare array of leases with the same list reader that the register spec uses for `leases`,
// so a lease is held to the same rules in either place.
Result<std::vector<LeaseRecord>> read_lease_portfolio_leases(const Json& value) {
  return read_list<&read_lease_record>(value);
}
Result<LeasePortfolio> read_lease_portfolio(const Json& value) { return read_record(value, kLeasePortfolio); }
// The scanners fill `out` straight from the cursor and report success as a bool. The header's
// `TextReader` specialisations pair each one with its tree reader.
bool scan_result_provenance(tolvar::JsonCursor& cursor, LeaseResultProvenance& out) {
  return read_record_text(cursor, kProvenance, out);
}
bool scan_correction_evidence(tolvar::JsonCursor& cursor, OriginalInputCorrectionEvidence& out) {
  return read_record_text(cursor, kCorrectionEvidence, out);
}
bool scan_lease_record(tolvar::JsonCursor& cursor, LeaseRecord& out) {
  return read_record_text(cursor, kLeaseRecord, out);
}
bool scan_lease_portfolio(tolvar::JsonCursor& cursor, LeasePortfolio& out) {
  return read_record_text(cursor, kLeasePortfolio, out);
}

Result<LeasePortfolio> read_lease_portfolio_text(std::string_view text) {
  return read_from_text<&read_lease_portfolio>(text);
}

Json register_to_json_value(const LeasePortfolio& portfolio) { return record_tree(portfolio); }
// Goes through the value tree, so keys come out in byte order: a lease starts with `companyId`,
// then `id`, while its compact form starts with `id`.
std::string register_to_pretty_json(const LeasePortfolio& portfolio) {
  return tolvar::write_json_pretty(register_to_json_value(portfolio));
}

void write_compact(std::string& out, const LeaseResultProvenance& provenance) { write_record_compact(out, provenance); }
void write_compact(std::string& out, const OriginalInputCorrectionEvidence& evidence) { write_record_compact(out, evidence); }
void write_compact(std::string& out, const LeaseRecord& lease) { write_record_compact(out, lease); }
void write_compact(std::string& out, const LeasePortfolio& portfolio) { write_record_compact(out, portfolio); }
void write_compact(std::string& out, const ResultReadiness& readiness) { write_record_compact(out, readiness); }
void write_compact(std::string& out, const LeaseRecordView& lease) { write_record_compact(out, lease); }
void write_compact(std::string& out, const LeasePortfolioView& view) { write_record_compact(out, view); }
// Builds the object by hand because there is no `LeaseRecordView` to pass to
// `write_record_compact`. `close()` must come after the last member.
void write_compact_view(std::string& out, const LeaseRecord& lease, const ResultReadiness& readiness) {
  CompactObject o(out);
  write_view_members(o, lease, readiness);
  o.close();
}
Json to_json_value(const LeaseResultProvenance& provenance) { return record_tree(provenance); }
Json to_json_value(const OriginalInputCorrectionEvidence& evidence) { return record_tree(evidence); }
Json to_json_value(const LeaseRecord& lease) { return record_tree(lease); }
Json to_json_value(const LeasePortfolio& portfolio) { return record_tree(portfolio); }

// The keys in these three field writers repeat those in the lease's `write_members` and must
// change together with them and with `kLeaseRecord`. This one takes the optional itself, so it can
// write null; the next two take a plain reference, so the caller must have tested for presence
// before dereferencing.
void write_lease_result_field(CompactObject& object, const std::optional<LeaseCalculationResult>& result) {
  object["result"].put(result);
}
void write_provenance_field(CompactObject& object, const LeaseResultProvenance& provenance) {
  object["resultProvenance"].put(provenance);
}
void write_correction_field(CompactObject& object, const OriginalInputCorrectionEvidence& evidence) {
  object["lastOriginalInputCorrection"].put(evidence);
}

std::string write_portfolio_json(const LeasePortfolio& portfolio) { return to_compact_json(portfolio); }
std::string write_portfolio_response(const LeasePortfolioView& view) { return to_compact_json(view); }

}  // namespace leasedesk
