/*
 * Reads and writes the calculation result of a lease and the records nested in it, from two input
 * forms and to two output forms. Each record has a table that drives both readers, one over a
 * parsed JSON value and one over raw text, and a member writer that serves both the compact text
 * and the value tree. A key is therefore spelled twice, in the table and in the writer, and the
 * two must agree or a written value is not read back. Nested records use the same functions, so a
 * change to a journal line also reaches the entries and results that hold one.
 */
#include "records/calculation_result.h"

namespace leasedesk {
namespace {

using Row = AmortizationRow;
using CalcResult = LeaseCalculationResult;

// The number after the name is the shortest array form accepted, and the order of the fields is
// their position in that form. All four are needed here, so the number equals the size of the
// table.
constexpr RecordSpec<ClassificationResult, 4> kClassificationResult{
    "ClassificationResult",
    4,
    {{
        field<&ClassificationResult::treatment, &read_enum<Treatment>>("treatment", Presence::kRequired),
        field<&ClassificationResult::framework_label, &read_text>("frameworkLabel", Presence::kRequired),
        field<&ClassificationResult::rationale, &read_list<&read_text>>("rationale", Presence::kRequired),
        field<&ClassificationResult::lease_term_months, &read_u32>("leaseTermMonths", Presence::kRequired),
    }}};

// The annual rate may be none, but it sits between two required fields, so an array still has to
// hold a slot for it. That is why the minimum is 3 and not 2.
constexpr RecordSpec<FinanceChargeAllocation, 3> kFinanceChargeAllocation{
    "FinanceChargeAllocation",
    3,
    {{
        field<&FinanceChargeAllocation::periodic_rate_percent, &read_amount>("periodicRatePercent",
                                                                             Presence::kRequired),
        field<&FinanceChargeAllocation::annual_effective_rate_percent, &read_amount>("annualEffectiveRatePercent",
                                                                                     Presence::kOptional),
        field<&FinanceChargeAllocation::payment_interval, &read_enum<PaymentInterval>>("paymentInterval",
                                                                                       Presence::kRequired),
    }}};

// Nineteen fields with a minimum of 11: an array may stop after `modificationNote`, the eleventh,
// and the eight event members after it are then none. A new optional member belongs at the end,
// since one inserted earlier would shift the meaning of the later positions. `contingentRent` is
// the one defaulted field; its member is a plain amount that cannot be none, so a missing value
// becomes 0.
constexpr RecordSpec<Row, 19> kAmortizationRow{
    "AmortizationRow",
    11,
    {{
        field<&Row::period, &read_u32>("period", Presence::kRequired),
        field<&Row::period_label, &read_text>("periodLabel", Presence::kRequired),
        field<&Row::opening_balance, &read_amount>("openingBalance", Presence::kRequired),
        field<&Row::payment, &read_amount>("payment", Presence::kRequired),
        field<&Row::contingent_rent, &read_amount>("contingentRent", Presence::kDefaulted),
        field<&Row::interest_expense, &read_amount>("interestExpense", Presence::kRequired),
        field<&Row::capital_repayment, &read_amount>("capitalRepayment", Presence::kRequired),
        field<&Row::closing_balance, &read_amount>("closingBalance", Presence::kRequired),
        field<&Row::rou_depreciation, &read_amount>("rouDepreciation", Presence::kRequired),
        field<&Row::rou_carrying_amount, &read_amount>("rouCarryingAmount", Presence::kRequired),
        field<&Row::modification_note, &read_text>("modificationNote", Presence::kOptional),
        field<&Row::remeasurement_adjustment, &read_amount>("remeasurementAdjustment", Presence::kOptional),
        field<&Row::modification_type, &read_enum<LeaseModificationType>>("modificationType", Presence::kOptional),
        field<&Row::scope_derecognition_liability, &read_amount>("scopeDerecognitionLiability", Presence::kOptional),
        field<&Row::scope_derecognition_rou, &read_amount>("scopeDerecognitionRou", Presence::kOptional),
        field<&Row::modification_gain_loss, &read_amount>("modificationGainLoss", Presence::kOptional),
        field<&Row::scope_recognition_liability, &read_amount>("scopeRecognitionLiability", Presence::kOptional),
        field<&Row::scope_recognition_rou, &read_amount>("scopeRecognitionRou", Presence::kOptional),
        field<&Row::termination_settlement, &read_amount>("terminationSettlement", Presence::kOptional),
    }}};

// Debit and credit are both required, so a line that posts to one side carries an explicit zero on
// the other.
constexpr RecordSpec<JournalLine, 4> kJournalLine{
    "JournalLine",
    4,
    {{
        field<&JournalLine::account, &read_text>("account", Presence::kRequired),
        field<&JournalLine::debit, &read_amount>("debit", Presence::kRequired),
        field<&JournalLine::credit, &read_amount>("credit", Presence::kRequired),
        field<&JournalLine::narration, &read_text>("narration", Presence::kRequired),
    }}};

// The lines are read through the public reader declared in the header, which is defined further
// down and uses the table above. An entry tied to no period still fills the second slot of an
// array, so the minimum stays at 3.
constexpr RecordSpec<JournalEntry, 3> kJournalEntry{
    "JournalEntry",
    3,
    {{
        field<&JournalEntry::title, &read_text>("title", Presence::kRequired),
        field<&JournalEntry::period_label, &read_text>("periodLabel", Presence::kOptional),
        field<&JournalEntry::lines, &read_list<&read_journal_line>>("lines", Presence::kRequired),
    }}};

// Ten fields with a minimum of 9: only the last, `disclosureDetail`, may be dropped from an array.
// `financeChargeAllocation` is optional too, but it is fourth, so an array without an allocation
// must still keep its place.
constexpr RecordSpec<CalcResult, 10> kCalculationResult{
    "LeaseCalculationResult",
    9,
    {{
        field<&CalcResult::classification, &read_classification_result>("classification", Presence::kRequired),
        field<&CalcResult::initial_lease_liability, &read_amount>("initialLeaseLiability", Presence::kRequired),
        field<&CalcResult::initial_rou_asset, &read_amount>("initialRouAsset", Presence::kRequired),
        field<&CalcResult::finance_charge_allocation, &read_finance_charge_allocation>("financeChargeAllocation",
                                                                                       Presence::kOptional),
        field<&CalcResult::amortization, &read_list<&read_amortization_row>>("amortization", Presence::kRequired),
        field<&CalcResult::journals, &read_list<&read_journal_entry>>("journals", Presence::kRequired),
        field<&CalcResult::vat_guidance, &read_text>("vatGuidance", Presence::kRequired),
        field<&CalcResult::disclosure_note, &read_text>("disclosureNote", Presence::kRequired),
        field<&CalcResult::maturity_analysis, &read_list<&read_maturity_bucket>>("maturityAnalysis", Presence::kRequired),
        field<&CalcResult::disclosure_detail, &read_disclosure_detail>("disclosureDetail", Presence::kOptional),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const ClassificationResult& c) {
  // These writers stand outside the unnamed namespace because they are found through the type of
  // their argument, and that lookup does not see into an unnamed namespace. `Object` is a template
  // parameter so that one list of members serves both the compact writer and the value tree.
  o["treatment"].put(c.treatment);
  o["frameworkLabel"].put(c.framework_label);
  o["rationale"].put(c.rationale);
  o["leaseTermMonths"].put(c.lease_term_months);
}

template <class Object>
void write_members(Object& o, const FinanceChargeAllocation& a) {
  o["periodicRatePercent"].put(a.periodic_rate_percent);
  // A missing key is enough to say none, because the table marks this field as optional.
  if (a.annual_effective_rate_percent) o["annualEffectiveRatePercent"].put(*a.annual_effective_rate_percent);
  o["paymentInterval"].put(a.payment_interval);
}

template <class Object>
void write_members(Object& o, const AmortizationRow& r) {
  o["period"].put(r.period);
  o["periodLabel"].put(r.period_label);
  o["openingBalance"].put(r.opening_balance);
  o["payment"].put(r.payment);
  // Written even when it is zero, so a row that was read without this member gains it when written
  // again.
  o["contingentRent"].put(r.contingent_rent);
  o["interestExpense"].put(r.interest_expense);
  o["capitalRepayment"].put(r.capital_repayment);
  o["closingBalance"].put(r.closing_balance);
  o["rouDepreciation"].put(r.rou_depreciation);
  o["rouCarryingAmount"].put(r.rou_carrying_amount);
  // The optional itself is passed, which keeps the key and writes null when there is no note. The
  // members below are tested first and disappear instead; giving this line the same test would
  // change the text of every row without a note.
  o["modificationNote"].put(r.modification_note);
  // These tests ask whether a value is present, not whether it differs from zero: a modification
  // gain or loss of exactly 0 is still written and stays distinct from none.
  if (r.remeasurement_adjustment) o["remeasurementAdjustment"].put(*r.remeasurement_adjustment);
  if (r.modification_type) o["modificationType"].put(*r.modification_type);
  if (r.scope_derecognition_liability) o["scopeDerecognitionLiability"].put(*r.scope_derecognition_liability);
  if (r.scope_derecognition_rou) o["scopeDerecognitionRou"].put(*r.scope_derecognition_rou);
  if (r.modification_gain_loss) o["modificationGainLoss"].put(*r.modification_gain_loss);
  if (r.scope_recognition_liability) o["scopeRecognitionLiability"].put(*r.scope_recognition_liability);
  if (r.scope_recognition_rou) o["scopeRecognitionRou"].put(*r.scope_recognition_rou);
  if (r.termination_settlement) o["terminationSettlement"].put(*r.termination_settlement);
}

template <class Object>
void write_members(Object& o, const JournalLine& l) {
  o["account"].put(l.account);
  o["debit"].put(l.debit);
  o["credit"].put(l.credit);
  o["narration"].put(l.narration);
}

template <class Object>
void write_members(Object& o, const JournalEntry& e) {
  o["title"].put(e.title);
  // Passed without a test, like a row's note, so the key stays in the text when there is no label.
  o["periodLabel"].put(e.period_label);
  o["lines"].put(e.lines);
}

template <class Object>
void write_members(Object& o, const LeaseCalculationResult& r) {
  // Nested records and lists are written by their own member writers, so a new member of a row or
  // a journal line is added there and not here.
  o["classification"].put(r.classification);
  o["initialLeaseLiability"].put(r.initial_lease_liability);
  o["initialRouAsset"].put(r.initial_rou_asset);
  if (r.finance_charge_allocation) o["financeChargeAllocation"].put(*r.finance_charge_allocation);
  o["amortization"].put(r.amortization);
  o["journals"].put(r.journals);
  o["vatGuidance"].put(r.vat_guidance);
  o["disclosureNote"].put(r.disclosure_note);
  o["maturityAnalysis"].put(r.maturity_analysis);
  // With no detail the key is absent, which the table reads back as none.
  if (r.disclosure_detail) o["disclosureDetail"].put(*r.disclosure_detail);
}


// The readers add nothing to their tables, which decide what must be present and how short an
// array may be. Amounts are not compared with each other: a row's closing balance is taken as
// given, not recomputed from its opening balance.
Result<ClassificationResult> read_classification_result(const Json& value) {
  return read_record(value, kClassificationResult);
}
Result<FinanceChargeAllocation> read_finance_charge_allocation(const Json& value) {
  return read_record(value, kFinanceChargeAllocation);
}
Result<AmortizationRow> read_amortization_row(const Json& value) { return read_record(value, kAmortizationRow); }
Result<JournalLine> read_journal_line(const Json& value) { return read_record(value, kJournalLine); }
Result<JournalEntry> read_journal_entry(const Json& value) { return read_record(value, kJournalEntry); }
Result<LeaseCalculationResult> read_calculation_result(const Json& value) {
  return read_record(value, kCalculationResult);
}

// The scan functions fill a record supplied by the caller and report success as a bool, where the
// readers above return a `Result`. Both use the same table, so a field added there reaches both
// paths at once. The header pairs each scan function with its reader through `TextReader`, so a
// new record needs both.
bool scan_classification_result(tolvar::JsonCursor& cursor, ClassificationResult& out) {
  return read_record_text(cursor, kClassificationResult, out);
}
bool scan_finance_charge_allocation(tolvar::JsonCursor& cursor, FinanceChargeAllocation& out) {
  return read_record_text(cursor, kFinanceChargeAllocation, out);
}
bool scan_amortization_row(tolvar::JsonCursor& cursor, AmortizationRow& out) {
  return read_record_text(cursor, kAmortizationRow, out);
}
bool scan_journal_line(tolvar::JsonCursor& cursor, JournalLine& out) {
  return read_record_text(cursor, kJournalLine, out);
}
bool scan_journal_entry(tolvar::JsonCursor& cursor, JournalEntry& out) {
  return read_record_text(cursor, kJournalEntry, out);
}
bool scan_calculation_result(tolvar::JsonCursor& cursor, LeaseCalculationResult& out) {
  return read_record_text(cursor, kCalculationResult, out);
}

// The overload is chosen by the type of the record, and the text is appended, so what `out`
// already holds is kept.
void write_compact(std::string& out, const ClassificationResult& classification) { write_record_compact(out, classification); }
void write_compact(std::string& out, const FinanceChargeAllocation& allocation) { write_record_compact(out, allocation); }
void write_compact(std::string& out, const AmortizationRow& row) { write_record_compact(out, row); }
void write_compact(std::string& out, const JournalLine& line) { write_record_compact(out, line); }
void write_compact(std::string& out, const JournalEntry& entry) { write_record_compact(out, entry); }
void write_compact(std::string& out, const LeaseCalculationResult& result) { write_record_compact(out, result); }

// The tree holds the same members but sorts the keys. A classification is written compactly as
// `treatment`, `frameworkLabel`, `rationale`, `leaseTermMonths`; its tree has `frameworkLabel`,
// `leaseTermMonths`, `rationale`, `treatment`. The two forms therefore cannot be compared byte for
// byte.
Json to_json_value(const ClassificationResult& classification) { return record_tree(classification); }
Json to_json_value(const FinanceChargeAllocation& allocation) { return record_tree(allocation); }
Json to_json_value(const AmortizationRow& row) { return record_tree(row); }
Json to_json_value(const JournalLine& line) { return record_tree(line); }
Json to_json_value(const JournalEntry& entry) { return record_tree(entry); }
Json to_json_value(const LeaseCalculationResult& result) { return record_tree(result); }

}  // namespace leasedesk
