#pragma once
// The register file `lease_register.json`: every company's stored leases, each with
// its input, its saved result, the provenance that sealed it and any evidence of a
// correction of its original input. Also the register view that `get_leases`,
// `save_lease` and `modify_lease` reply with.

#include "records/calculation_result.h"
#include "records/enums.h"
#include "records/json_read.h"
#include "records/json_write.h"
#include "records/lease_input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// The seal of a saved result; all 22 members are always written.
struct LeaseResultProvenance {
  std::uint32_t provenance_schema_version = 0;
  std::uint32_t result_schema_version = 0;
  std::uint32_t fingerprint_schema_version = 0;
  std::string calculation_engine_revision;
  std::string application_version;
  std::string calculated_at_utc;
  std::string fingerprint_algorithm;
  std::string calculation_input_fingerprint;
  std::string calculation_context_fingerprint;
  std::string authoritative_result_fingerprint;
  std::string applied_rate_evidence_fingerprint;
  std::string currency_code;
  AccountingFramework accounting_framework = AccountingFramework::kFullIfrs;
  std::string calculation_policy_revision;
  std::string rounding_policy_revision;
  std::string payment_date_convention_revision;
  std::string final_payment_convention_revision;
  std::string source_record_id;
  std::string source_company_id;
  std::string applied_rate_source;
  // Exact decimal text; written as null when none.
  std::optional<std::string> applied_periodic_rate;
  std::optional<std::string> implicit_rate_solver_revision;

  bool operator==(const LeaseResultProvenance&) const = default;
};

// Evidence of the last correction of a lease's original input.
struct OriginalInputCorrectionEvidence {
  std::string corrected_at_utc;
  std::string reason;
  std::string prior_input_fingerprint;
  std::string corrected_input_fingerprint;

  bool operator==(const OriginalInputCorrectionEvidence&) const = default;
};

// One stored lease.
struct LeaseRecord {
  std::string id;
  // None: the lease belongs to no company and appears in no company's view.
  std::optional<std::string> company_id;
  LeaseInput input;
  std::optional<LeaseCalculationResult> result;
  std::optional<LeaseResultProvenance> result_provenance;
  std::optional<OriginalInputCorrectionEvidence> last_original_input_correction;
  // RFC 3339 text as given.
  std::string updated_at;

  bool operator==(const LeaseRecord&) const = default;
};

// The root of `lease_register.json`; a default-constructed register is the one the
// store starts from when no file exists.
struct LeasePortfolio {
  std::uint32_t schema_version = 1;
  std::string register_name = "Lease Register";
  std::vector<LeaseRecord> leases;

  bool operator==(const LeasePortfolio&) const = default;
};

// The verdict on a stored result, decided by saved-result verification.
struct ResultReadiness {
  ReadinessCode code = ReadinessCode::kMissingResult;
  ReadinessSeverity severity = ReadinessSeverity::kInfo;
  bool blocking = false;
  std::string explanation;
  std::string corrective_action;

  bool operator==(const ResultReadiness&) const = default;
};

// A stored lease with its readiness: the record's seven members, then `resultReadiness`.
struct LeaseRecordView {
  LeaseRecord record;
  ResultReadiness result_readiness;

  bool operator==(const LeaseRecordView&) const = default;
};

// One company's leases as the register commands reply with them.
struct LeasePortfolioView {
  std::uint32_t schema_version = 1;
  std::string register_name;
  std::vector<LeaseRecordView> leases;
  bool authoritative_summaries_available = true;
  std::vector<std::string> blocking_lease_ids;

  bool operator==(const LeasePortfolioView&) const = default;
};

// Readers. A provenance needs members 1-20 (21 and 22 may be absent or null);
// correction evidence all four; a lease `id`, `input` and `updatedAt`; a register
// member that is absent takes its default, while null is refused.
Result<LeaseResultProvenance> read_result_provenance(const Json& value);
Result<OriginalInputCorrectionEvidence> read_correction_evidence(const Json& value);
Result<LeaseRecord> read_lease_record(const Json& value);
Result<std::vector<LeaseRecord>> read_lease_portfolio_leases(const Json& value);
Result<LeasePortfolio> read_lease_portfolio(const Json& value);

// The same records read straight from a stored file's text (see TextReader).
bool scan_result_provenance(tolvar::JsonCursor& cursor, LeaseResultProvenance& out);
bool scan_correction_evidence(tolvar::JsonCursor& cursor, OriginalInputCorrectionEvidence& out);
bool scan_lease_record(tolvar::JsonCursor& cursor, LeaseRecord& out);
bool scan_lease_portfolio(tolvar::JsonCursor& cursor, LeasePortfolio& out);

template <>
struct TextReader<LeaseResultProvenance> : RecordTextReader<&read_result_provenance, &scan_result_provenance> {};
template <>
struct TextReader<OriginalInputCorrectionEvidence> : RecordTextReader<&read_correction_evidence, &scan_correction_evidence> {};
template <>
struct TextReader<LeaseRecord> : RecordTextReader<&read_lease_record, &scan_lease_record> {};
template <>
struct TextReader<LeasePortfolio> : RecordTextReader<&read_lease_portfolio, &scan_lease_portfolio> {};
// The register from the file's text: one JSON value, strict (a key given twice,
// a byte-order mark or text after the value refused). The store puts
// "Lease portfolio contains invalid JSON: " in front of a refusal.
Result<LeasePortfolio> read_lease_portfolio_text(std::string_view text);

// The register's value tree for `lease_register.json` (keys in byte order at every
// depth): `companyId` and `result` null when none; `resultProvenance` and
// `lastOriginalInputCorrection` left out when none. Cannot fail.
Json register_to_json_value(const LeasePortfolio& portfolio);
// The register file's text (two-space indentation, keys in byte order).
std::string register_to_pretty_json(const LeasePortfolio& portfolio);

// Compact forms (command replies), members in declaration order.
void write_compact(std::string& out, const LeaseResultProvenance& provenance);
void write_compact(std::string& out, const OriginalInputCorrectionEvidence& evidence);
void write_compact(std::string& out, const LeaseRecord& lease);
void write_compact(std::string& out, const LeasePortfolio& portfolio);
void write_compact(std::string& out, const ResultReadiness& readiness);
void write_compact(std::string& out, const LeaseRecordView& lease);
void write_compact(std::string& out, const LeasePortfolioView& view);
// A LeaseRecordView's compact form from its two parts, without copying the record.
void write_compact_view(std::string& out, const LeaseRecord& lease, const ResultReadiness& readiness);
Json to_json_value(const LeaseResultProvenance& provenance);
Json to_json_value(const OriginalInputCorrectionEvidence& evidence);
Json to_json_value(const LeaseRecord& lease);
Json to_json_value(const LeasePortfolio& portfolio);  // = register_to_json_value

// Member writers of a stored lease: `result` (null when none), `resultProvenance`,
// `lastOriginalInputCorrection`. The caller decides whether the last two are written.
void write_lease_result_field(CompactObject& object, const std::optional<LeaseCalculationResult>& result);
void write_provenance_field(CompactObject& object, const LeaseResultProvenance& provenance);
void write_correction_field(CompactObject& object, const OriginalInputCorrectionEvidence& evidence);

// The register as compact JSON text (`schemaVersion`, `registerName`, `leases`).
std::string write_portfolio_json(const LeasePortfolio& portfolio);
// The register view as compact JSON text: the reply of `get_leases`, `save_lease`
// and `modify_lease`.
std::string write_portfolio_response(const LeasePortfolioView& view);

}  // namespace leasedesk
