#pragma once
// Whether a lease is capitalised or expensed, under which framework label, and why:
// IFRS 16 expenses only under an elected short-term or low-value exemption; IFRS for
// SMEs Section 20 capitalises a lease that meets at least one of four finance lease
// indicators.

#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"

#include <cstdint>

namespace leasedesk {

inline constexpr const char* kShortTermTooLong =
    "Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less.";
inline constexpr const char* kSmeTestMissing = "IFRS for SMEs classification test answers are required.";

// The classification of the input under its framework, with the lease term months
// (from the start and contract end dates). Fails with kShortTermTooLong (IFRS 16, a
// short-term election on a term of 13 months or more) or kSmeTestMissing.
tolvar::Result<ClassificationResult> classify_lease(const LeaseInput& input, std::uint32_t lease_term_months);

}  // namespace leasedesk
