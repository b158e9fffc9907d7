#pragma once
// Saved-result verification: whether a stored result can still be shown to be the
// unaltered output of this engine, for this lease, in the active company's present
// context. It recomputes the four fingerprints from what is stored and compares; it
// never recalculates and never changes the record.

#include "records/lease_record.h"
#include "sealing/fingerprints.h"

#include <string>

namespace leasedesk {

// The readiness of one stored record under the active context. Always a verdict:
// every problem is a code; only "verifiedCurrent" is not blocking.
// `known_result_fingerprint`, when given, is the fingerprint of this very result
// value, computed by the caller (sealing computes it; a caller that has just sealed a
// record and read it back unchanged from the text it stores passes that one) and
// compared in place of computing it again.
ResultReadiness verify_saved_result(const LeaseRecord& record, const LeaseCalculationContext& active,
                                    const std::string* known_result_fingerprint = nullptr);

}  // namespace leasedesk
