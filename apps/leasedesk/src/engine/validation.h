#pragma once
// The number checks a lease input passes before it is calculated, fingerprinted,
// stored or compared with imported balances: every float converts to an exact
// decimal, and the payment amounts are not negative. Pure; changes nothing.

#include "native/result.h"
#include "records/lease_input.h"

#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr const char* kNegativePaymentAmount = "Payment amount cannot be negative.";
inline constexpr const char* kNegativeModificationPayment = "Modification payment amount cannot be negative.";

// In this order, stopping at the first failure: asset value, borrowing rate, payment
// amount not negative, each modification's new payment not negative, the schedule's
// escalation or index percents, the SME test's two percents (when present), each
// modification's optional percents.
tolvar::Status validate_lease_numbers(const LeaseInput& input);

// Success when the float converts to a decimal; otherwise "<name> must be finite." or
// "<name> cannot be represented as a Decimal."
tolvar::Status named_finite_check(double value, std::string_view name);

// named_finite_check of the modification's rate, scope decrease and scope increase
// percents, each only when present.
tolvar::Status check_modification_percents(const LeaseModification& modification);

// The same conversion, giving the value's canonical decimal text: "0" for any zero,
// otherwise plain digits without trailing fractional zeros (1500.00 -> 1500,
// -0.0100 -> -0.01). A float keeps its binary digits (0.1 -> 0.1000000000000000055511151231).
tolvar::Result<std::string> named_decimal_text(double value, std::string_view name);

// The canonical decimal text of a decimal, as above.
std::string canonical_decimal_text(const Decimal& value);

// The name of entry i of a known index schedule: "Known index increase for Y" + i.
std::string known_index_name(std::size_t index);

}  // namespace leasedesk
