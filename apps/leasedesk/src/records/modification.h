#pragma once
// Lease modifications: the stored form kept in a lease input's `modifications`
// list, and the payload the front end sends with `modify_lease` (which the command
// completes into the stored form).

#include "core/decimal.h"
#include "records/enums.h"
#include "records/financial_terms.h"
#include "records/json_read.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leasedesk {

// One change to a running lease's terms, effective from a schedule period.
struct LeaseModification {
  LeaseModificationType modification_type = LeaseModificationType::kFloatingRateChange;
  // "YYYY-MM-DD" text as given.
  std::optional<std::string> effective_date;
  // First schedule period (from 1) the change applies to; 0: taken from the date.
  std::uint32_t effective_from_period = 0;
  Decimal new_payment_amount;
  std::optional<double> new_borrowing_rate_percent;
  std::optional<std::string> new_contract_end_date;
  std::optional<double> scope_decrease_percent;
  std::optional<double> scope_increase_percent;
  std::optional<Decimal> settlement_amount;
  std::optional<std::vector<CustomPaymentEntry>> remaining_payments;
  std::string description;

  bool operator==(const LeaseModification&) const = default;
};

// The modification as the front end sends it: no `effectiveFromPeriod`, and the
// type and the effective date are required.
struct LeaseModificationPayload {
  LeaseModificationType modification_type = LeaseModificationType::kFloatingRateChange;
  std::string effective_date;
  Decimal new_payment_amount;
  std::optional<double> new_borrowing_rate_percent;
  std::optional<std::string> new_contract_end_date;
  std::optional<double> scope_decrease_percent;
  std::optional<double> scope_increase_percent;
  std::optional<Decimal> settlement_amount;
  std::optional<std::vector<CustomPaymentEntry>> remaining_payments;
  std::string description;

  bool operator==(const LeaseModificationPayload&) const = default;
};

// Stored form: `effectiveFromPeriod` and `newPaymentAmount` required; a missing type
// is "floatingRateChange" and a missing description ""; null for either is refused.
// Array form: at least the first four members.
Result<LeaseModification> read_lease_modification(const Json& value);
Result<std::vector<LeaseModification>> read_lease_modifications(const Json& value);
// Payload: `modificationType`, `effectiveDate`, `newPaymentAmount` required (in that
// order); array form at least those three.
Result<LeaseModificationPayload> read_modification_payload(const Json& value);

// Both forms: `effectiveFromPeriod`, `newPaymentAmount` and `description` always;
// every other optional member only when present (never null).
void write_compact(std::string& out, const LeaseModification& modification);
Json to_json_value(const LeaseModification& modification);

}  // namespace leasedesk
