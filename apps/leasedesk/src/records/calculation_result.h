#pragma once
// The calculation result of one lease: classification, initial measurement, the
// finance-charge allocation, the amortization schedule, journals, VAT guidance,
// the disclosure note, the maturity analysis and the disclosure detail. It is the
// `result` of `compile_lease` and of every stored lease.

#include "core/decimal.h"
#include "records/disclosure_detail.h"
#include "records/enums.h"
#include "records/json_read.h"
#include "records/json_write.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leasedesk {

struct ClassificationResult {
  Treatment treatment = Treatment::kCapitalize;
  // "IFRS 16" or "IFRS for SMEs (Section 20)".
  std::string framework_label;
  std::vector<std::string> rationale;
  std::uint32_t lease_term_months = 0;

  bool operator==(const ClassificationResult&) const = default;
};

// Finance charges of a capped IFRS for SMEs liability at a derived constant rate.
struct FinanceChargeAllocation {
  Decimal periodic_rate_percent;
  std::optional<Decimal> annual_effective_rate_percent;
  PaymentInterval payment_interval = PaymentInterval::kMonthly;

  bool operator==(const FinanceChargeAllocation&) const = default;
};

// One schedule period. Members from `remeasurement_adjustment` on describe an
// event (modification, termination) taking effect in the period.
struct AmortizationRow {
  std::uint32_t period = 0;
  std::string period_label;
  Decimal opening_balance;
  Decimal payment;
  // Absent when read: 0.
  Decimal contingent_rent;
  Decimal interest_expense;
  Decimal capital_repayment;
  Decimal closing_balance;
  Decimal rou_depreciation;
  Decimal rou_carrying_amount;
  // Always written, as null when none.
  std::optional<std::string> modification_note;
  std::optional<Decimal> remeasurement_adjustment;
  std::optional<LeaseModificationType> modification_type;
  std::optional<Decimal> scope_derecognition_liability;
  std::optional<Decimal> scope_derecognition_rou;
  std::optional<Decimal> modification_gain_loss;
  std::optional<Decimal> scope_recognition_liability;
  std::optional<Decimal> scope_recognition_rou;
  std::optional<Decimal> termination_settlement;

  bool operator==(const AmortizationRow&) const = default;
};

struct JournalLine {
  std::string account;
  Decimal debit;
  Decimal credit;
  std::string narration;

  bool operator==(const JournalLine&) const = default;
};

struct JournalEntry {
  std::string title;
  // Always written, as null when the entry is tied to no period.
  std::optional<std::string> period_label;
  std::vector<JournalLine> lines;

  bool operator==(const JournalEntry&) const = default;
};

struct LeaseCalculationResult {
  ClassificationResult classification;
  Decimal initial_lease_liability;
  Decimal initial_rou_asset;
  std::optional<FinanceChargeAllocation> finance_charge_allocation;
  std::vector<AmortizationRow> amortization;
  std::vector<JournalEntry> journals;
  std::string vat_guidance;
  std::string disclosure_note;
  std::vector<MaturityBucket> maturity_analysis;
  std::optional<LeaseDisclosureDetail> disclosure_detail;

  bool operator==(const LeaseCalculationResult&) const = default;
};

Result<ClassificationResult> read_classification_result(const Json& value);
Result<FinanceChargeAllocation> read_finance_charge_allocation(const Json& value);
Result<AmortizationRow> read_amortization_row(const Json& value);
Result<JournalLine> read_journal_line(const Json& value);
Result<JournalEntry> read_journal_entry(const Json& value);
// One result object (the caller reads a `result` of null as none). Array forms may
// leave off only `disclosureDetail` of the result and members 12-19 of a row.
Result<LeaseCalculationResult> read_calculation_result(const Json& value);

// The same records read straight from a stored file's text (see TextReader).
bool scan_classification_result(tolvar::JsonCursor& cursor, ClassificationResult& out);
bool scan_finance_charge_allocation(tolvar::JsonCursor& cursor, FinanceChargeAllocation& out);
bool scan_amortization_row(tolvar::JsonCursor& cursor, AmortizationRow& out);
bool scan_journal_line(tolvar::JsonCursor& cursor, JournalLine& out);
bool scan_journal_entry(tolvar::JsonCursor& cursor, JournalEntry& out);
bool scan_calculation_result(tolvar::JsonCursor& cursor, LeaseCalculationResult& out);

template <>
struct TextReader<ClassificationResult> : RecordTextReader<&read_classification_result, &scan_classification_result> {};
template <>
struct TextReader<FinanceChargeAllocation> : RecordTextReader<&read_finance_charge_allocation, &scan_finance_charge_allocation> {};
template <>
struct TextReader<AmortizationRow> : RecordTextReader<&read_amortization_row, &scan_amortization_row> {};
template <>
struct TextReader<JournalLine> : RecordTextReader<&read_journal_line, &scan_journal_line> {};
template <>
struct TextReader<JournalEntry> : RecordTextReader<&read_journal_entry, &scan_journal_entry> {};
template <>
struct TextReader<LeaseCalculationResult> : RecordTextReader<&read_calculation_result, &scan_calculation_result> {};

// Compact form: declaration order; `financeChargeAllocation`, `disclosureDetail`,
// `annualEffectiveRatePercent` and a row's members 12-19 left out when none;
// `modificationNote` and a journal entry's `periodLabel` written as null when none.
void write_compact(std::string& out, const ClassificationResult& classification);
void write_compact(std::string& out, const FinanceChargeAllocation& allocation);
void write_compact(std::string& out, const AmortizationRow& row);
void write_compact(std::string& out, const JournalLine& line);
void write_compact(std::string& out, const JournalEntry& entry);
void write_compact(std::string& out, const LeaseCalculationResult& result);
// Value-tree form for the register file: the same members, keys in byte order.
Json to_json_value(const ClassificationResult& classification);
Json to_json_value(const FinanceChargeAllocation& allocation);
Json to_json_value(const AmortizationRow& row);
Json to_json_value(const JournalLine& line);
Json to_json_value(const JournalEntry& entry);
Json to_json_value(const LeaseCalculationResult& result);

// Appends the compact JSON of a result to `out` (the `result` of `compile_lease`).
inline void write_calculation_result(const LeaseCalculationResult& result, std::string& out) {
  write_compact(out, result);
}

}  // namespace leasedesk
