#pragma once
// The lease input: everything the user enters for one lease. It is the `input`
// argument of `compile_lease`, the `input` of a save request and the `input` of
// every stored lease.

#include "core/decimal.h"
#include "records/enums.h"
#include "records/financial_terms.h"
#include "records/json_read.h"
#include "records/json_write.h"
#include "records/modification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

struct ContractDetails {
  std::string lease_number;
  std::string provider;
  // "YYYY-MM-DD" texts as given; the engine parses them where it uses them.
  std::string start_date;
  std::string contract_end_date;
  double asset_value = 0.0;
  // None: the right-of-use asset is depreciated over the lease term.
  std::optional<std::uint32_t> useful_life_months;
  std::optional<bool> ownership_transfer;

  bool operator==(const ContractDetails&) const = default;
};

// The IFRS 16.5 recognition exemptions; read also under the keys `shortTerm` and
// `lowValue`, always written under the long keys.
struct LeasePolicy {
  bool short_term_exemption = false;
  bool low_value_exemption = false;

  bool operator==(const LeasePolicy&) const = default;
};

// Answers to the IFRS for SMEs Section 20 classification indicators.
struct SmeClassificationTest {
  bool transfers_ownership = false;
  bool bargain_purchase_option = false;
  double lease_term_percent_of_life = 0.0;
  double pv_percent_of_fair_value = 0.0;

  bool operator==(const SmeClassificationTest&) const = default;
};

// Take-on balances of a lease brought into the register after commencement.
struct LeaseMigration {
  std::string import_date;
  Decimal liability_at_import;
  Decimal rou_at_import;

  bool operator==(const LeaseMigration&) const = default;
};

struct LeaseInput {
  AccountingFramework framework = AccountingFramework::kFullIfrs;
  ContractDetails contract;
  FinancialTerms financial;
  std::optional<LeasePolicy> ifrs16_exemptions;
  std::optional<SmeClassificationTest> sme_test;
  SmeOperatingLeaseExpenseBasis sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kStraightLine;
  std::vector<LeaseModification> modifications;
  Decimal prepayments_at_commencement;
  Decimal initial_direct_costs;
  Decimal lease_incentive_received;
  Decimal restoration_cost_estimate;
  std::optional<LeaseMigration> migration;

  bool operator==(const LeaseInput&) const = default;
};

// Readers of a command argument (value tree) or of a parsed file. Required:
// `framework`, `contract`, `financial`, `modifications`; absent amounts are 0 and an
// absent basis "straightLine", while null for any of them is refused.
Result<LeaseInput> read_lease_input(const Json& value);
// The same from JSON text (strict: a key given twice is refused).
Result<LeaseInput> read_lease_input_text(std::string_view text);
Result<AccountingFramework> read_accounting_framework(const Json& value);
Result<ContractDetails> read_contract_details(const Json& value);
Result<LeasePolicy> read_lease_policy(const Json& value);
Result<SmeClassificationTest> read_sme_classification_test(const Json& value);
Result<LeaseMigration> read_lease_migration(const Json& value);

// Compact form, declaration order: `ifrs16Exemptions` and `smeTest` null when none;
// the basis only when "asIncurredExpectedInflation"; `migration`, `usefulLifeMonths`
// and `ownershipTransfer` only when present.
void write_compact(std::string& out, const LeaseInput& input);
void write_compact(std::string& out, const ContractDetails& contract);
void write_compact(std::string& out, const LeasePolicy& policy);
void write_compact(std::string& out, const SmeClassificationTest& test);
void write_compact(std::string& out, const LeaseMigration& migration);
// Value-tree form for the register file: the same members, keys in byte order.
Json to_json_value(const LeaseInput& input);
Json to_json_value(const ContractDetails& contract);
Json to_json_value(const LeasePolicy& policy);
Json to_json_value(const SmeClassificationTest& test);
Json to_json_value(const LeaseMigration& migration);

// Appends the member `input` with the compact lease input.
void write_lease_input_field(CompactObject& object, const LeaseInput& input);
// Appends one member `key` whose value is the framework's spelling.
void write_framework_field(CompactObject& object, std::string_view key, AccountingFramework framework);

}  // namespace leasedesk
