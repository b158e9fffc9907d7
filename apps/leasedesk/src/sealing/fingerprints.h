#pragma once
// The four fingerprints a sealed result carries: of the calculation input, of the
// calculation context (company, framework, year end and the fixed policy revisions),
// of the applied-rate evidence, and of the authoritative result. Each is the SHA-256
// of a canonical payload (64 lowercase hexadecimal characters, no prefix); the
// payloads are never stored or shown.

#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_record.h"
#include "records/workspace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr const char* kRateNotDecimal = "Cannot canonicalise Lease applied periodic rate as a decimal.";

// The company context a result is sealed and verified under.
struct LeaseCalculationContext {
  std::string company_id;
  // 1-12; callers check the range before use.
  std::uint32_t financial_year_end_month = 12;
  AccountingFramework accounting_framework = AccountingFramework::kFullIfrs;

  bool operator==(const LeaseCalculationContext&) const = default;
};

// The context of a company: its id, year-end month and framework.
LeaseCalculationContext context_for_company(const CompanyProfile& company);

// Payload bytes, exposed for their tests; the fingerprints below digest them.
std::string context_payload(const LeaseCalculationContext& context);
// Fails with kRateNotDecimal when the periodic rate text does not read as a decimal
// (plain or with an exponent); equal rates written differently give one payload.
tolvar::Result<std::string> rate_evidence_payload(std::string_view input_fingerprint,
                                                  std::string_view engine_revision,
                                                  std::string_view applied_rate_source,
                                                  const std::optional<std::string>& applied_periodic_rate,
                                                  const std::optional<std::string>& solver_revision);

// The fingerprint of the record's input; fails with the input payload's sentence.
tolvar::Result<std::string> input_fingerprint(const LeaseRecord& record);
tolvar::Result<std::string> input_fingerprint(const LeaseInput& input);
tolvar::Result<std::string> context_fingerprint(const LeaseCalculationContext& context);
tolvar::Result<std::string> rate_evidence_fingerprint(std::string_view input_fingerprint,
                                                      std::string_view engine_revision,
                                                      std::string_view applied_rate_source,
                                                      const std::optional<std::string>& applied_periodic_rate,
                                                      const std::optional<std::string>& solver_revision);
tolvar::Result<std::string> result_fingerprint(const LeaseCalculationResult& result);

}  // namespace leasedesk
