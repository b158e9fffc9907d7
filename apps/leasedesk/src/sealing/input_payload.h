#pragma once
// The canonical payload of a lease input: what the input fingerprint covers. It
// leaves out what does not change the calculation (lease number, provider, useful
// life, ownership transfer, the IBR justification, payment dates of custom and
// remaining payments, modification descriptions, and the framework, which the
// context fingerprint covers). Modifications are ordered by the period they apply
// from, and custom and remaining payments by period, equal periods keeping their
// stored order.

#include "native/result.h"
#include "records/lease_input.h"

#include <string>

namespace leasedesk {

// The payload bytes. Fails with the first failing input number check, with
// "Modification requires an effective date or period.", or with the sentence of the
// date that cannot be read or placed in a period.
tolvar::Result<std::string> input_payload(const LeaseInput& input);

}  // namespace leasedesk
