/*
 * Turns a lease input and its nested records into JSON and back. Constant field tables drive the
 * reading: read_record walks a table, and nested records are read by functions named in the outer
 * table. Writing runs from a write_compact or to_json_value overload to a write_members template,
 * whose put calls come back to those overloads for nested records. The tables and the member
 * writers are separate lists, so a member added to or renamed in one must be changed in the other,
 * or written data will not read back.
 */
#include "records/lease_input.h"

namespace leasedesk {
namespace {

// Entry order is also the position order of the array form, so moving an entry changes what an
// array means. The minimum of 5 covers the required members; with the two optional ones, arrays of
// 5 to 7 elements pass.
constexpr RecordSpec<ContractDetails, 7> kContractDetails{
    "ContractDetails",
    5,
    {{
        field<&ContractDetails::lease_number, &read_text>("leaseNumber", Presence::kRequired),
        field<&ContractDetails::provider, &read_text>("provider", Presence::kRequired),
        field<&ContractDetails::start_date, &read_text>("startDate", Presence::kRequired),
        field<&ContractDetails::contract_end_date, &read_text>("contractEndDate", Presence::kRequired),
        field<&ContractDetails::asset_value, &read_f64>("assetValue", Presence::kRequired),
        field<&ContractDetails::useful_life_months, &read_u32>("usefulLifeMonths", Presence::kOptional),
        field<&ContractDetails::ownership_transfer, &read_bool>("ownershipTransfer", Presence::kOptional),
    }}};

// The short aliases are accepted on input only. An object giving both shortTerm and
// shortTermExemption is refused as a duplicate, and the refusal names shortTermExemption whichever
// came second.
constexpr RecordSpec<LeasePolicy, 2> kLeasePolicy{
    "LeasePolicy",
    2,
    {{
        field<&LeasePolicy::short_term_exemption, &read_bool>("shortTermExemption", Presence::kRequired, "shortTerm"),
        field<&LeasePolicy::low_value_exemption, &read_bool>("lowValueExemption", Presence::kRequired, "lowValue"),
    }}};

constexpr RecordSpec<SmeClassificationTest, 4> kSmeClassificationTest{
    "SmeClassificationTest",
    4,
    {{
        field<&SmeClassificationTest::transfers_ownership, &read_bool>("transfersOwnership", Presence::kRequired),
        field<&SmeClassificationTest::bargain_purchase_option, &read_bool>("bargainPurchaseOption",
                                                                           Presence::kRequired),
        field<&SmeClassificationTest::lease_term_percent_of_life, &read_f64>("leaseTermPercentOfLife",
                                                                             Presence::kRequired),
        field<&SmeClassificationTest::pv_percent_of_fair_value, &read_f64>("pvPercentOfFairValue", Presence::kRequired),
    }}};

// Both amounts go through read_amount, so a JSON number and a string of decimal text are equally
// accepted.
constexpr RecordSpec<LeaseMigration, 3> kLeaseMigration{
    "LeaseMigration",
    3,
    {{
        field<&LeaseMigration::import_date, &read_text>("importDate", Presence::kRequired),
        field<&LeaseMigration::liability_at_import, &read_amount>("liabilityAtImport", Presence::kRequired),
        field<&LeaseMigration::rou_at_import, &read_amount>("rouAtImport", Presence::kRequired),
    }}};

// The minimum of 7 reaches modifications, the last required member. An array must therefore fill
// the positions before it: ifrs16Exemptions and smeTest may be null there, but
// smeOperatingLeaseExpenseBasis needs a real spelling, because null is refused for a defaulted
// member. The amounts after modifications may be left off the end and then keep the defaults of
// LeaseInput.
constexpr RecordSpec<LeaseInput, 12> kLeaseInput{
    "LeaseInput",
    7,
    {{
        field<&LeaseInput::framework, &read_accounting_framework>("framework", Presence::kRequired),
        field<&LeaseInput::contract, &read_contract_details>("contract", Presence::kRequired),
        field<&LeaseInput::financial, &read_financial_terms>("financial", Presence::kRequired),
        field<&LeaseInput::ifrs16_exemptions, &read_lease_policy>("ifrs16Exemptions", Presence::kOptional),
        field<&LeaseInput::sme_test, &read_sme_classification_test>("smeTest", Presence::kOptional),
        field<&LeaseInput::sme_operating_lease_expense_basis, &read_enum<SmeOperatingLeaseExpenseBasis>>(
            "smeOperatingLeaseExpenseBasis", Presence::kDefaulted),
        field<&LeaseInput::modifications, &read_lease_modifications>("modifications", Presence::kRequired),
        field<&LeaseInput::prepayments_at_commencement, &read_amount>("prepaymentsAtCommencement",
                                                                      Presence::kDefaulted),
        field<&LeaseInput::initial_direct_costs, &read_amount>("initialDirectCosts", Presence::kDefaulted),
        field<&LeaseInput::lease_incentive_received, &read_amount>("leaseIncentiveReceived", Presence::kDefaulted),
        field<&LeaseInput::restoration_cost_estimate, &read_amount>("restorationCostEstimate", Presence::kDefaulted),
        field<&LeaseInput::migration, &read_lease_migration>("migration", Presence::kOptional),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const ContractDetails& c) {
  o["leaseNumber"].put(c.lease_number);
  o["provider"].put(c.provider);
  o["startDate"].put(c.start_date);
  o["contractEndDate"].put(c.contract_end_date);
  // The value must be finite to read back: a non-finite float is written as null, which the
  // required assetValue refuses.
  o["assetValue"].put(c.asset_value);
  // The test has to come before the index call, since in compact text o[key] already writes the
  // comma, key and colon. An omitted member reads back as none.
  if (c.useful_life_months) o["usefulLifeMonths"].put(*c.useful_life_months);
  if (c.ownership_transfer) o["ownershipTransfer"].put(*c.ownership_transfer);
}

template <class Object>
void write_members(Object& o, const LeasePolicy& p) {
  o["shortTermExemption"].put(p.short_term_exemption);
  o["lowValueExemption"].put(p.low_value_exemption);
}

template <class Object>
void write_members(Object& o, const SmeClassificationTest& t) {
  o["transfersOwnership"].put(t.transfers_ownership);
  o["bargainPurchaseOption"].put(t.bargain_purchase_option);
  o["leaseTermPercentOfLife"].put(t.lease_term_percent_of_life);
  o["pvPercentOfFairValue"].put(t.pv_percent_of_fair_value);
}

// Amounts come out as JSON numbers even if they arrived as decimal strings.
template <class Object>
void write_members(Object& o, const LeaseMigration& m) {
  o["importDate"].put(m.import_date);
  o["liabilityAtImport"].put(m.liability_at_import);
  o["rouAtImport"].put(m.rou_at_import);
}

template <class Object>
void write_members(Object& o, const LeaseInput& input) {
  o["framework"].put(input.framework);
  o["contract"].put(input.contract);
  o["financial"].put(input.financial);
  // Written even when there is none, as null, which the optional entry in kLeaseInput reads back
  // as none.
  o["ifrs16Exemptions"].put(input.ifrs16_exemptions);
  o["smeTest"].put(input.sme_test);
  // Omitted for kStraightLine, and an absent key reads back as the default member value of
  // LeaseInput, so that default and this test must name the same enumerator.
  if (input.sme_operating_lease_expense_basis != SmeOperatingLeaseExpenseBasis::kStraightLine) {
    o["smeOperatingLeaseExpenseBasis"].put(input.sme_operating_lease_expense_basis);
  }
  o["modifications"].put(input.modifications);
  o["prepaymentsAtCommencement"].put(input.prepayments_at_commencement);
  o["initialDirectCosts"].put(input.initial_direct_costs);
  o["leaseIncentiveReceived"].put(input.lease_incentive_received);
  o["restorationCostEstimate"].put(input.restoration_cost_estimate);
  if (input.migration) o["migration"].put(*input.migration);
}


// A named function for the field table. The enum TextReader names read_enum itself as its tree
// reader, so this wrapper does not match it.
Result<AccountingFramework> read_accounting_framework(const Json& value) {
  return read_enum<AccountingFramework>(value);
}
Result<ContractDetails> read_contract_details(const Json& value) { return read_record(value, kContractDetails); }
Result<LeasePolicy> read_lease_policy(const Json& value) { return read_record(value, kLeasePolicy); }
Result<SmeClassificationTest> read_sme_classification_test(const Json& value) {
  return read_record(value, kSmeClassificationTest);
}
Result<LeaseMigration> read_lease_migration(const Json& value) { return read_record(value, kLeaseMigration); }
// A refusal inside a nested record is passed up unchanged, without the outer key: a contract
// lacking its start date gives just "missing field `startDate`".
Result<LeaseInput> read_lease_input(const Json& value) { return read_record(value, kLeaseInput); }
Result<LeaseInput> read_lease_input_text(std::string_view text) { return read_from_text<&read_lease_input>(text); }

// These overloads are what CompactValue::put_record calls, so a record type nested in another
// needs one here. Each appends to out and leaves the text already there.
void write_compact(std::string& out, const LeaseInput& input) { write_record_compact(out, input); }
void write_compact(std::string& out, const ContractDetails& contract) { write_record_compact(out, contract); }
void write_compact(std::string& out, const LeasePolicy& policy) { write_record_compact(out, policy); }
void write_compact(std::string& out, const SmeClassificationTest& test) { write_record_compact(out, test); }
void write_compact(std::string& out, const LeaseMigration& migration) { write_record_compact(out, migration); }

// The tree counterparts, called by TreeValue::put_record for nested records.
Json to_json_value(const LeaseInput& input) { return record_tree(input); }
Json to_json_value(const ContractDetails& contract) { return record_tree(contract); }
Json to_json_value(const LeasePolicy& policy) { return record_tree(policy); }
Json to_json_value(const SmeClassificationTest& test) { return record_tree(test); }
Json to_json_value(const LeaseMigration& migration) { return record_tree(migration); }

// Adds one member to an object the caller has open; closing it stays with the caller.
void write_lease_input_field(CompactObject& object, const LeaseInput& input) { object["input"].put(input); }

void write_framework_field(CompactObject& object, std::string_view key, AccountingFramework framework) {
  object[key].put(framework);
}

}  // namespace leasedesk
