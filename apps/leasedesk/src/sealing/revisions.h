#pragma once
// The fixed revision tags that a sealed result records and that verification requires.
// Changing any of them makes every result sealed under the old value stale.

#include <cstdint>

namespace leasedesk {

// Version of the provenance layout, the result layout and the fingerprint payloads.
inline constexpr std::uint32_t kProvenanceSchemaVersion = 1;
inline constexpr std::uint32_t kResultSchemaVersion = 1;
inline constexpr std::uint32_t kFingerprintSchemaVersion = 1;

inline constexpr const char* kCalculationEngineRevision = "lease-engine-v1";
inline constexpr const char* kFingerprintAlgorithm = "sha256";
inline constexpr const char* kCurrencyCode = "ZAR";
inline constexpr const char* kCalculationPolicyRevision = "lease-calculation-policy-v2";
// The policy before interval-aware rate semantics; results sealed under it are stale
// with their own message.
inline constexpr const char* kPreviousCalculationPolicyRevision = "lease-calculation-policy-v1";
inline constexpr const char* kRoundingPolicyRevision = "cent-half-even-v1";
inline constexpr const char* kPaymentDateConventionRevision = "contractual-period-v1";
inline constexpr const char* kFinalPaymentConventionRevision = "final-liability-bearing-payment-v1";

// The program version written into every provenance it seals.
inline constexpr const char* kApplicationVersion = "0.2.1";

}  // namespace leasedesk
