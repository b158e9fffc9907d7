#pragma once
// The canonical payload of a calculation result: what the result fingerprint covers.
// Every list keeps its stored order; the VAT guidance and the disclosure note texts
// are not covered; in both maturity analyses the amount's key is `liability`.

#include "records/calculation_result.h"

#include <string>

namespace leasedesk {

// The payload bytes. Cannot fail.
std::string result_payload(const LeaseCalculationResult& result);

}  // namespace leasedesk
