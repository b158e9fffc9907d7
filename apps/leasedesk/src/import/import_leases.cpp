#include "import/import_leases.h"

#include "commands/active_company.h"
#include "commands/lease_commands.h"
#include "commands/portfolio_view_reply.h"
#include "commands/lease_input_normalize.h"
#include "commands/register_rollback.h"
#include "commands/save_lease.h"
#include "companies/companies.h"
#include "companies/ids.h"
#include "import/import_balances.h"
#include "records/register_text.h"
#include "records/text.h"
#include "records/timestamp.h"
#include "sealing/fingerprints.h"
#include "sealing/sealing.h"
#include "store/register_store.h"

#include <algorithm>
#include <new>
#include <unordered_set>

namespace leasedesk {

namespace {

using tolvar::OrderedJson;

inline constexpr const char* kAuditFailureLead =
    "Leases could not be imported because the audit workspace could not be updated: ";

struct ImportedLease {
  std::string id;
  std::string description;
};

std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string out_of_memory_message(std::size_t rows) {
  return "There is not enough memory to import " + grouped(rows) +
         " lease rows; nothing was imported. Close other programs or import fewer rows at a time.";
}

// Lower-case ASCII and trimmed: the form in which two lease numbers are the same.
std::string lease_number_key(std::string_view number) {
  std::string key(trim_white_space(number));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Reads, calculates and seals every row once and appends it to the register in
// place; the first failing row is the error.
tolvar::Status append_imported_leases(const std::vector<NumberedImportRow>& rows, const CompanyProfile& company,
                                      const LeaseCalculationContext& context, const tolvar::Clock& clock,
                                      LeasePortfolio& portfolio, std::vector<std::string>& warnings,
                                      std::vector<ImportedLease>& imported) {
  std::unordered_set<std::string> ids;
  std::unordered_set<std::string> numbers;
  ids.reserve(portfolio.leases.size() + rows.size());
  numbers.reserve(portfolio.leases.size() + rows.size());
  for (const LeaseRecord& lease : portfolio.leases) {
    ids.insert(lease.id);
    if (lease.company_id && *lease.company_id == company.id) {
      numbers.insert(lease_number_key(lease.input.contract.lease_number));
    }
  }
  portfolio.leases.reserve(portfolio.leases.size() + rows.size());
  imported.reserve(rows.size());

  for (const NumberedImportRow& row : rows) {
    auto values = read_import_row(row);
    if (!values) return tolvar::fail(values.error());
    LeaseInput input = import_lease_input(*values, company.accounting_framework);
    for (std::string& warning : take_on_warnings(row.number, input)) warnings.push_back(std::move(warning));
    auto normalized = normalize_lease_input(std::move(input));
    if (!normalized) return tolvar::fail(normalized.error());
    if (!numbers.insert(lease_number_key(normalized->contract.lease_number)).second) {
      return tolvar::fail("Row " + std::to_string(row.number) + ": Lease number already exists");
    }
    // Every id differs from the register's (this import's rows included) and from
    // every id this process handed out, however many rows share one millisecond.
    const std::string id = new_lease_id([&](std::string_view candidate) { return ids.contains(std::string(candidate)); });
    ids.insert(id);
    auto sealed = seal_lease_result(id, std::move(normalized).value(), context, clock);
    if (!sealed) return tolvar::fail(sealed.error());

    LeaseRecord record = sealed_lease_record(id, company.id, std::move(sealed).value());
    imported.push_back({id, import_audit_description(record.input)});
    portfolio.leases.push_back(std::move(record));
  }
  return {};
}

}  // namespace

std::string import_row_limit_message(std::size_t rows) {
  return "The workbook has " + grouped(rows) + " lease rows; one import takes at most " + grouped(kImportRowLimit) +
         ". Split it and import the parts one after another.";
}

LeaseInput import_lease_input(const ImportRowValues& row, AccountingFramework framework) {
  LeaseInput input;
  input.framework = framework;
  input.contract.lease_number = row.lease_number;
  input.contract.provider = row.provider;
  input.contract.start_date = row.start_date;
  input.contract.contract_end_date = row.end_date;
  input.contract.asset_value = row.rou.to_f64();
  input.financial.borrowing_rate_percent = row.rate_percent;
  input.financial.payment_frequency = PaymentTiming::kArrears;
  input.financial.payment_interval = PaymentInterval::kMonthly;
  input.migration = LeaseMigration{row.import_date, row.liability.round_cents(), row.rou.round_cents()};
  // The engine calculates no lease without a payment: the history before the import
  // date is the level payment that settles the imported liability. Without one (the
  // engine cannot work it out) the seal gives the engine's own refusal.
  if (auto payment = take_on_level_payment(input)) input.financial.payment_amount = *payment;
  input.financial.payment_schedule = LevelSchedule{};
  input.ifrs16_exemptions = LeasePolicy{false, false};
  input.sme_test = SmeClassificationTest{false, false, 90.0, 95.0};
  input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kStraightLine;
  return input;
}

std::string import_audit_description(const LeaseInput& sealed) {
  const LeaseMigration migration = sealed.migration.value_or(LeaseMigration{});
  const auto two_places = [](const Decimal& amount) {
    auto fixed = amount.rescaled(2);
    return fixed ? fixed->to_string() : amount.to_string();
  };
  return "Imported lease " + sealed.contract.lease_number + " \xE2\x80\x94 liability " +
         two_places(migration.liability_at_import) + ", ROU " + two_places(migration.rou_at_import) + " at " +
         migration.import_date;
}

std::vector<std::string> take_on_warnings(std::uint32_t row, const LeaseInput& input) {
  std::vector<std::string> warnings;
  auto expected = expected_balances_at_import(input);
  if (!expected || !input.migration) return warnings;
  const Decimal cent = *Decimal::parse("0.01");
  const auto differs = [&](const Decimal& a, const Decimal& b) {
    auto difference = a.sub(b);
    return difference && difference->abs() > cent;
  };
  const std::string lead = "Row " + std::to_string(row) + ": ";
  const LeaseMigration& migration = *input.migration;
  if (differs(migration.liability_at_import, expected->liability)) {
    warnings.push_back(lead + "liability_at_import (" + migration.liability_at_import.to_string() +
                       ") differs from engine expected balance at import date (" + expected->liability.to_string() +
                       ") \xE2\x80\x94 review before committing");
  }
  if (differs(migration.rou_at_import, expected->rou)) {
    warnings.push_back(lead + "roua_at_import (" + migration.rou_at_import.to_string() +
                       ") differs from engine expected ROU at import date (" + expected->rou.to_string() +
                       ") \xE2\x80\x94 review before committing");
  }
  return warnings;
}

tolvar::Result<tolvar::shell::JsonText> import_leases(tolvar::shell::Context& ctx, ImportLeasesRequest request) {
  CompanyState& state = ctx.state<CompanyState>();
  auto company = copy_active_company(state, request.active_company_id, kActiveCompanyChanged);
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  const LeaseCalculationContext context = context_for_company(*company);

  auto rows = read_import_workbook(request.xlsx_content);
  if (!rows) return tolvar::fail(rows.error());
  if (rows->size() > kImportRowLimit) return tolvar::fail(import_row_limit_message(rows->size()));

  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  const std::size_t leases_before = portfolio->leases.size();

  std::vector<std::string> warnings;
  std::vector<ImportedLease> imported;
  std::string register_text;
  const std::size_t row_count = rows->size();
  try {
    auto added = append_imported_leases(*rows, *company, context, ctx.clock(), *portfolio, warnings, imported);
    if (!added) return tolvar::fail(added.error());
    rows->clear();
    rows->shrink_to_fit();
    register_text = register_file_text(*portfolio);
  } catch (const std::bad_alloc&) {
    return tolvar::fail(out_of_memory_message(row_count));
  }

  // The register first, then the workspace with the events: the audit log never
  // names a lease the register does not hold.
  auto saved = save_lease_register_text(*data_dir, register_text);
  register_text.clear();
  register_text.shrink_to_fit();
  if (!saved) return tolvar::fail(saved.error());
  auto committed = commit_workspace_change(state, *data_dir, [&](WorkspaceState& workspace) -> tolvar::Status {
    if (workspace.active_company_id != company->id) return tolvar::fail(kActiveCompanyChanged);
    for (const ImportedLease& lease : imported) {
      append_audit_event(workspace, AuditActionType::kCreateLease, lease.id, lease.description);
    }
    return {};
  });
  if (!committed) {
    LeasePortfolio previous = *portfolio;
    previous.leases.resize(leases_before);
    return tolvar::fail(kAuditFailureLead + committed.error() + roll_back_register(*data_dir, previous, *portfolio));
  }
  register_change.unlock();

  const std::size_t imported_count = imported.size();
  imported.clear();
  // The register view is spliced in as written: never parsed back into a tree.
  tolvar::shell::JsonText reply{"{\"importedCount\":" + std::to_string(imported_count) +
                                ",\"warnings\":" + tolvar::write_json_compact(tolvar::Json(warnings)) + ",\"portfolio\":"};
  reply.text += portfolio_view_text(*portfolio, *company).text;
  reply.text += '}';
  return reply;
}

}  // namespace leasedesk
