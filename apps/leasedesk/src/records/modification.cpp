/*
 * Reads lease modifications in two shapes, a stored one and a payload one, and writes the stored
 * shape back. The shapes differ in how they place a change in time: the stored one must give a
 * period number and may give a date, while the payload must give a date and has no period key.
 * Each shape has its own spec, and the single `write_members` template serves both compact text
 * and value tree.
 */
#include "records/modification.h"

#include "records/json_write.h"

namespace leasedesk {
namespace {

using LM = LeaseModification;
using LP = LeaseModificationPayload;

// Just `effectiveFromPeriod` and `newPaymentAmount` are required, so an entry with period 13 and
// an amount is accepted; its type and description then keep the struct's defaults. Nothing in this
// spec ties a given `effectiveDate` to the period.
constexpr RecordSpec<LM, 11> kLeaseModification{
    "LeaseModification",
    4,
    {{
        field<&LM::modification_type, &read_enum<LeaseModificationType>>("modificationType", Presence::kDefaulted),
        field<&LM::effective_date, &read_text>("effectiveDate", Presence::kOptional),
        field<&LM::effective_from_period, &read_u32>("effectiveFromPeriod", Presence::kRequired),
        field<&LM::new_payment_amount, &read_amount>("newPaymentAmount", Presence::kRequired),
        field<&LM::new_borrowing_rate_percent, &read_f64>("newBorrowingRatePercent", Presence::kOptional),
        field<&LM::new_contract_end_date, &read_text>("newContractEndDate", Presence::kOptional),
        field<&LM::scope_decrease_percent, &read_f64>("scopeDecreasePercent", Presence::kOptional),
        field<&LM::scope_increase_percent, &read_f64>("scopeIncreasePercent", Presence::kOptional),
        field<&LM::settlement_amount, &read_amount>("settlementAmount", Presence::kOptional),
        field<&LM::remaining_payments, &read_custom_payment_entries>("remainingPayments", Presence::kOptional),
        field<&LM::description, &read_text>("description", Presence::kDefaulted),
    }}};

// Stricter than the stored spec on the type: a payload that leaves out `modificationType` is
// refused instead of falling back to a default. The remaining keys follow the same presence rules
// as their stored counterparts, so a change to one usually belongs in both.
constexpr RecordSpec<LP, 10> kModificationPayload{
    "LeaseModificationPayload",
    3,
    {{
        field<&LP::modification_type, &read_enum<LeaseModificationType>>("modificationType", Presence::kRequired),
        field<&LP::effective_date, &read_text>("effectiveDate", Presence::kRequired),
        field<&LP::new_payment_amount, &read_amount>("newPaymentAmount", Presence::kRequired),
        field<&LP::new_borrowing_rate_percent, &read_f64>("newBorrowingRatePercent", Presence::kOptional),
        field<&LP::new_contract_end_date, &read_text>("newContractEndDate", Presence::kOptional),
        field<&LP::scope_decrease_percent, &read_f64>("scopeDecreasePercent", Presence::kOptional),
        field<&LP::scope_increase_percent, &read_f64>("scopeIncreasePercent", Presence::kOptional),
        field<&LP::settlement_amount, &read_amount>("settlementAmount", Presence::kOptional),
        field<&LP::remaining_payments, &read_custom_payment_entries>("remainingPayments", Presence::kOptional),
        field<&LP::description, &read_text>("description", Presence::kDefaulted),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const LeaseModification& m) {
  o["modificationType"].put(m.modification_type);
  // The tests on optional members ask whether a value is present, not whether it is zero. A scope
  // decrease of 0 is therefore written, as is an empty `remainingPayments` list, and both stay
  // distinct from none when read back. With no optional set, four members remain: type, period,
  // amount and description.
  if (m.effective_date) o["effectiveDate"].put(*m.effective_date);
  o["effectiveFromPeriod"].put(m.effective_from_period);
  o["newPaymentAmount"].put(m.new_payment_amount);
  if (m.new_borrowing_rate_percent) o["newBorrowingRatePercent"].put(*m.new_borrowing_rate_percent);
  if (m.new_contract_end_date) o["newContractEndDate"].put(*m.new_contract_end_date);
  if (m.scope_decrease_percent) o["scopeDecreasePercent"].put(*m.scope_decrease_percent);
  if (m.scope_increase_percent) o["scopeIncreasePercent"].put(*m.scope_increase_percent);
  if (m.settlement_amount) o["settlementAmount"].put(*m.settlement_amount);
  if (m.remaining_payments) o["remainingPayments"].put(*m.remaining_payments);
  // Written even when empty. Null would not do here, because the spec marks the key as defaulted
  // and not optional.
  o["description"].put(m.description);
}


Result<LeaseModification> read_lease_modification(const Json& value) { return read_record(value, kLeaseModification); }

Result<std::vector<LeaseModification>> read_lease_modifications(const Json& value) {
  return read_list<&read_lease_modification>(value);
}

Result<LeaseModificationPayload> read_modification_payload(const Json& value) {
  return read_record(value, kModificationPayload);
}

void write_compact(std::string& out, const LeaseModification& modification) { write_record_compact(out, modification); }

Json to_json_value(const LeaseModification& modification) { return record_tree(modification); }

}  // namespace leasedesk
