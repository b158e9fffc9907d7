#pragma once
// The last gate before a saved result is called current: a result whose fingerprints
// all match must still be one this engine could have produced. The checks cover the
// provenance's version and timestamp, the framework label, balanced journals, the
// shape an expensed or capitalised result must have, and the rate lineage against the
// stored input.

#include "records/calculation_result.h"
#include "records/enums.h"
#include "records/lease_record.h"

#include <optional>
#include <string>

namespace leasedesk {

// None when every check passes; otherwise the lower-case phrase of the first failing
// check, without a final full stop ("journal entry is not exactly balanced").
// `input_rate_source` and `framework` are the stored input's.
std::optional<std::string> check_result_structure(const LeaseCalculationResult& result,
                                                  const std::optional<RateSource>& input_rate_source,
                                                  AccountingFramework framework,
                                                  const LeaseResultProvenance& provenance);

// How a provenance timestamp reads: an RFC 3339 date-time with an upper-case T and
// an offset (Z, z or +hh:mm / -hh:mm), surrounding Unicode white space ignored.
enum class TimestampForm { kUtc, kNotUtc, kNotRfc3339 };
TimestampForm classify_timestamp(std::string_view text);

}  // namespace leasedesk
