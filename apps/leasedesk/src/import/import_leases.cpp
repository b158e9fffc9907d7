#include "import/import_leases.h"

#include "commands/active_company.h"
#include "commands/lease_commands.h"
#include "commands/lease_input_normalize.h"
#include "commands/register_rollback.h"
#include "commands/save_lease.h"
#include "commands/side_by_side.h"
#include "companies/companies.h"
#include "companies/ids.h"
#include "import/import_balances.h"
#include "records/register_text.h"
#include "records/text.h"
#include "records/timestamp.h"
#include "sealing/fingerprints.h"
#include "sealing/sealing.h"
#include "native/sha256.h"
#include "sealing/verification.h"
#include "native/file_write.h"
#include "native/json_reader.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include <algorithm>
#include <new>
#include <optional>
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

// The rows read, before any is calculated: each row's input and take-on warnings, up
// to the first row that does not read, whose sentence is kept for when the rows before
// it have been sealed (the import answers the first failing row's error).
struct ReadRows {
  std::vector<LeaseInput> inputs;
  std::vector<std::uint32_t> numbers;
  std::vector<std::string> warnings;
  std::optional<std::string> error;
};

ReadRows read_rows(const std::vector<NumberedImportRow>& rows, AccountingFramework framework) {
  ReadRows read;
  read.inputs.reserve(rows.size());
  read.numbers.reserve(rows.size());
  for (const NumberedImportRow& row : rows) {
    auto values = read_import_row(row);
    if (!values) {
      read.error = values.error();
      break;
    }
    LeaseInput input = import_lease_input(*values, framework);
    for (std::string& warning : take_on_warnings(row.number, input)) read.warnings.push_back(std::move(warning));
    read.inputs.push_back(std::move(input));
    read.numbers.push_back(row.number);
  }
  return read;
}

// What an import writes besides the register file: the reply (its register view
// written lease by lease as the register is), the leases for the audit events, and the
// fingerprint of the register file's bytes for a rollback.
struct ImportOutput {
  std::string reply;
  std::vector<std::string> blocking;
  std::vector<ImportedLease> imported;
  tolvar::Sha256Stream written;
};

// A row ready to be sealed, and what sealing it gives (or what a lease the register
// already holds gives): its text in the register, its text in the reply's view when
// it is the company's, or the sentence that refuses it.
struct PreparedRow {
  std::string id;
  LeaseInput input;
};
struct SealedRow {
  std::string refusal;
  std::string id;
  std::string stored_text;
  std::string view_text;
  bool blocking = false;
  std::string description;
};

// Rows sealed side by side at a time: enough to keep a few threads busy, few enough
// that their texts (about 150 KB a row) stay small beside the reply.
constexpr std::size_t kRowsAtATime = 64;

// Writes the register file piece by piece: its leases as they are, then each row read,
// calculated and sealed once, its text read back, verified and written into the
// reply's view, then dropped; the first failing row is the error. A register of
// thousands of leases, each tens of kilobytes, is never held whole.
class RegisterImport {
 public:
  RegisterImport(const LeasePortfolio& portfolio, const CompanyProfile& company, const LeaseCalculationContext& context,
                 const tolvar::Clock& clock, ReadRows& rows, ImportOutput& output)
      : portfolio_(portfolio), company_(company), context_(context), clock_(clock), rows_(rows), out_(output),
        view_(output.reply) {}

  tolvar::Status write(const tolvar::PieceWriter& write) {
    view_["schemaVersion"].put(portfolio_.schema_version);
    view_["registerName"].put(portfolio_.register_name);
    view_["leases"];
    out_.reply.push_back('[');

    const std::size_t threads = threads_for_allocating_work();
    const RegisterTextFrame frame = register_text_frame(portfolio_);
    std::string piece = frame.before_leases;
    std::unordered_set<std::string> ids;
    std::unordered_set<std::string> numbers;
    ids.reserve(portfolio_.leases.size() + rows_.inputs.size());
    numbers.reserve(portfolio_.leases.size() + rows_.inputs.size());
    for (const LeaseRecord& lease : portfolio_.leases) {
      ids.insert(lease.id);
      if (lease.company_id && *lease.company_id == company_.id) {
        numbers.insert(lease_number_key(lease.input.contract.lease_number));
      }
    }
    // The leases the register holds: printed, and the company's verified for the
    // view, side by side; written in register order.
    for (std::size_t begin = 0; begin < portfolio_.leases.size(); begin += kRowsAtATime) {
      const std::size_t end = std::min(portfolio_.leases.size(), begin + kRowsAtATime);
      std::vector<SealedRow> held(end - begin);
      run_side_by_side(
          held.size(),
          [&](std::size_t i) {
            const LeaseRecord& lease = portfolio_.leases[begin + i];
            SealedRow& row = held[i];
            append_register_lease_text(row.stored_text, lease);
            if (lease.company_id && *lease.company_id == company_.id) {
              const ResultReadiness readiness = verify_saved_result(lease, context_);
              row.blocking = readiness.blocking;
              write_compact_view(row.view_text, lease, readiness);
            }
          },
          threads);
      for (std::size_t i = 0; i < held.size(); ++i) {
        if (auto written = write_lease(write, piece, held[i], portfolio_.leases[begin + i].id); !written) return written;
      }
    }

    out_.imported.reserve(rows_.inputs.size());
    reply_before_rows_ = out_.reply.size();
    const std::size_t count = rows_.inputs.size();
    // The first row alone: the reply's room is set aside from its size before the
    // others are sealed, so a reply that cannot fit is known at once.
    for (std::size_t begin = 0, step = 1; begin < count; begin += step, step = kRowsAtATime) {
      // In row order, what depends on the rows before: the number not yet taken, the
      // id. A row refused here ends the import once the rows before it are sealed.
      std::vector<PreparedRow> prepared;
      std::optional<std::string> refused;
      for (std::size_t i = begin; i < std::min(count, begin + step); ++i) {
        auto normalized = normalize_lease_input(std::move(rows_.inputs[i]));
        if (!normalized) {
          refused = normalized.error();
          break;
        }
        if (!numbers.insert(lease_number_key(normalized->contract.lease_number)).second) {
          refused = "Row " + std::to_string(rows_.numbers[i]) + ": Lease number already exists";
          break;
        }
        // Every id differs from the register's (this import's rows included) and from
        // every id this process handed out, however many rows share one millisecond.
        std::string id = new_lease_id(clock_, [&](std::string_view candidate) { return ids.contains(std::string(candidate)); });
        ids.insert(id);
        prepared.push_back({std::move(id), std::move(normalized).value()});
      }
      // Each row calculated, sealed, printed, read back and verified on its own,
      // side by side; then written in row order, the first refusal ending the import.
      std::vector<SealedRow> sealed(prepared.size());
      run_side_by_side(
          prepared.size(), [&](std::size_t i) { sealed[i] = seal_row(std::move(prepared[i])); }, threads);
      for (SealedRow& row : sealed) {
        if (!row.refusal.empty()) return tolvar::fail(row.refusal);
        if (auto written = write_lease(write, piece, row, row.id); !written) return written;
        out_.imported.push_back({std::move(row.id), std::move(row.description)});
        if (out_.imported.size() == 1) reserve_reply();
      }
      if (refused) return tolvar::fail(*refused);
    }
    if (rows_.error) return tolvar::fail(*rows_.error);

    piece = frame.after_leases;
    if (auto written = flush(write, piece); !written) return written;
    out_.reply.push_back(']');
    view_["authoritativeSummariesAvailable"].put(out_.blocking.empty());
    view_["blockingLeaseIds"].put(out_.blocking);
    view_.close();
    out_.reply.reserve(out_.reply.size() + 1);  // the reply's closing brace, once the register is written
    return {};
  }

 private:
  tolvar::Status flush(const tolvar::PieceWriter& write, std::string& piece) {
    out_.written.add(piece);
    auto written = write(piece);
    piece.clear();
    return written;
  }

  // One row sealed into what the register and the reply get. Reads only shared
  // constants; runs beside the other rows.
  SealedRow seal_row(PreparedRow row) const {
    SealedRow out;
    out.id = row.id;
    auto sealed = seal_lease_result(row.id, std::move(row.input), context_, clock_, SealReadBack::kByCaller);
    if (!sealed) {
      out.refusal = sealed.error();
      return out;
    }
    // Sealing fingerprinted this very result; it is not fingerprinted again.
    const std::string result_fingerprint = sealed->provenance.authoritative_result_fingerprint;
    const LeaseRecord record = sealed_lease_record(std::move(row.id), company_.id, std::move(sealed).value(), clock_);
    append_register_lease_text(out.stored_text, record);
    // The lease read back from the very text the file gets, as a load reads it: a
    // sealed record must read back as sealed, or it could never verify again.
    tolvar::JsonCursor cursor(out.stored_text, 2);
    LeaseRecord stored;
    if (!scan_lease_record(cursor, stored) || !cursor.finish() || stored != record) {
      out.refusal = kSealNotStorable;
      return out;
    }
    const ResultReadiness readiness = verify_saved_result(stored, context_, &result_fingerprint);
    out.blocking = readiness.blocking;
    write_compact_view(out.view_text, stored, readiness);
    out.description = import_audit_description(stored.input);
    return out;
  }

  // One lease into the register file and, when it has a view text (the company's
  // leases), into the reply's view as the register view writes it: blocked ones
  // listed by id. Its texts are released.
  tolvar::Status write_lease(const tolvar::PieceWriter& write, std::string& piece, SealedRow& row,
                             const std::string& id) {
    if (!row.view_text.empty()) {
      if (!first_in_view_) out_.reply.push_back(',');
      first_in_view_ = false;
      if (row.blocking) out_.blocking.push_back(id);
      out_.reply.append(row.view_text);
      row.view_text = std::string();
    }
    piece.append(register_lease_separator(first_lease_));
    first_lease_ = false;
    piece.append(row.stored_text);
    row.stored_text = std::string();
    return flush(write, piece);
  }

  // The reply grows by about one lease's view per row: its room is set aside once,
  // from the first row's, instead of by doubling (which would copy it and hold both).
  void reserve_reply() {
    const std::size_t per_row = out_.reply.size() - reply_before_rows_;
    out_.reply.reserve(out_.reply.size() + per_row * rows_.inputs.size() + per_row / 4 * rows_.inputs.size() + 4096);
  }

  const LeasePortfolio& portfolio_;
  const CompanyProfile& company_;
  const LeaseCalculationContext& context_;
  const tolvar::Clock& clock_;
  ReadRows& rows_;
  ImportOutput& out_;
  CompactObject view_;
  bool first_lease_ = true;
  bool first_in_view_ = true;
  std::size_t reply_before_rows_ = 0;
};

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

  // The register is written as it is produced, the reply beside it; the register
  // first, then the workspace with the events: the audit log never names a lease
  // the register does not hold.
  ImportOutput output;
  tolvar::Status saved;
  // Formatted while there is memory, to be answered when there is none.
  std::string out_of_memory = out_of_memory_message(rows->size());
  try {
    ReadRows read = read_rows(*rows, company->accounting_framework);
    rows->clear();
    rows->shrink_to_fit();
    output.reply = "{\"importedCount\":" + std::to_string(read.inputs.size()) +
                   ",\"warnings\":" + tolvar::write_json_compact(tolvar::Json(read.warnings)) + ",\"portfolio\":";
    RegisterImport import(*portfolio, *company, context, ctx.clock(), read, output);
    saved = tolvar::write_pieces_atomically(register_path(*data_dir),
                                            [&](const tolvar::PieceWriter& write) { return import.write(write); });
  } catch (const std::bad_alloc&) {
    // What the import holds goes first, so that the answer can be given.
    std::string().swap(output.reply);
    std::vector<ImportedLease>().swap(output.imported);
    return tolvar::fail(std::move(out_of_memory));
  }
  if (!saved) return tolvar::fail(saved.error());

  // Running out of memory from here on is answered as such too, once the register is
  // put back: the workspace in memory changes only once its file is written.
  std::optional<std::string> not_committed;
  try {
    auto committed = commit_workspace_change(state, *data_dir, [&](WorkspaceState& workspace) -> tolvar::Status {
      if (workspace.active_company_id != company->id) return tolvar::fail(kActiveCompanyChanged);
      for (const ImportedLease& lease : output.imported) {
        append_audit_event(workspace, ctx.clock(), AuditActionType::kCreateLease, lease.id, lease.description);
      }
      return {};
    });
    if (!committed) not_committed = kAuditFailureLead + committed.error();
  } catch (const std::bad_alloc&) {
    not_committed = std::move(out_of_memory);
  }
  if (not_committed) {
    std::string rolled_back;
    try {
      rolled_back = roll_back_register_written(*data_dir, *portfolio, output.written.fingerprint());
    } catch (const std::bad_alloc&) {
      rolled_back = " The lease portfolio rollback also failed: there is not enough memory.";
    }
    return tolvar::fail(*not_committed + rolled_back);
  }
  register_change.unlock();
  output.reply += '}';
  return tolvar::shell::JsonText{std::move(output.reply)};
}

}  // namespace leasedesk
