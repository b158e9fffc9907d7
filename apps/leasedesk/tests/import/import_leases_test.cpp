// import_leases through its handler on real files: leases appended in row order
// with one audit event each, all or nothing, duplicate numbers, the active company
// and its framework, the take-on warnings at the cent, unique ids, the rollback
// when the audit event cannot be written, and untrusted workbooks.
#include "companies/company_state.h"
#include "import/import_leases.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"
#include "import_sheet_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

class ImportLeases : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    company = workspace().active_company_id;
  }
  WorkspaceState workspace() { return copy_workspace(ctx.state<CompanyState>()).value(); }
  OrderedJson request(const std::vector<std::uint8_t>& bytes, std::string company_id = {}) {
    return {{"request", {{"activeCompanyId", company_id.empty() ? company : company_id}, {"xlsxContent", bytes}}}};
  }
  // The files and the workspace in memory, to show that a refused import changed nothing.
  struct Snapshot {
    std::string register_text;
    std::string workspace_text;
    WorkspaceState workspace;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() {
    return {fs::exists(register_path(dir.path())) ? read_file(register_path(dir.path())) : "",
            read_file(workspace_path(dir.path())), workspace()};
  }
  std::string company;
};

TEST_F(ImportLeases, RowsAreAppendedInOrderWithOneEventEach) {
  ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("OLD-1")}}}});
  const std::size_t events_before = workspace().audit_log.size();

  const OrderedJson reply = ok("import_leases", request(import_workbook({valid_row(" L-1 ", "1234.5", "1000"),
                                                                         valid_row("L-2"), valid_row("L-3")})));
  std::vector<std::string> keys;
  for (const auto& [key, value] : reply.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"importedCount", "warnings", "portfolio"}));
  EXPECT_EQ(reply["importedCount"], 3);

  const LeasePortfolio stored = register_file(dir.path());
  ASSERT_EQ(stored.leases.size(), 4u);
  EXPECT_EQ(stored.leases[0].input.contract.lease_number, "OLD-1");
  const std::vector<AuditEvent> log = workspace().audit_log;
  ASSERT_EQ(log.size(), events_before + 3);
  for (std::size_t i = 1; i < 4; ++i) {
    const LeaseRecord& lease = stored.leases[i];
    EXPECT_EQ(lease.input.contract.lease_number, "L-" + std::to_string(i));
    EXPECT_EQ(lease.company_id, company);
    EXPECT_TRUE(lease.result.has_value());
    EXPECT_TRUE(lease.result_provenance.has_value());
    EXPECT_FALSE(lease.last_original_input_correction.has_value());
    ASSERT_TRUE(lease.input.migration.has_value());
    EXPECT_EQ(lease.input.migration->import_date, "2026-06-30");
    EXPECT_EQ(lease.input.financial.payment_interval, PaymentInterval::kMonthly);
    EXPECT_EQ(lease.input.financial.payment_frequency, PaymentTiming::kArrears);
    const AuditEvent& event = log[events_before + i - 1];
    EXPECT_EQ(event.action_type, AuditActionType::kCreateLease);
    EXPECT_EQ(event.target_id, lease.id);
  }
  EXPECT_EQ(log[events_before].description,
            "Imported lease L-1 \xE2\x80\x94 liability 1234.50, ROU 1000.00 at 2026-06-30");
  EXPECT_EQ(log[events_before + 1].description,
            "Imported lease L-2 \xE2\x80\x94 liability 450000.00, ROU 440000.00 at 2026-06-30");
  EXPECT_EQ(stored.leases[1].input.contract.asset_value, 1000.0);

  const OrderedJson& portfolio = reply["portfolio"];
  ASSERT_EQ(portfolio["leases"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(portfolio["leases"][i]["id"], stored.leases[i].id);
    EXPECT_EQ(portfolio["leases"][i]["resultReadiness"]["code"], "verifiedCurrent") << i;
  }
  EXPECT_EQ(portfolio, ok("get_leases"));
}

TEST_F(ImportLeases, ARowErrorRefusesTheWholeImportAndWritesNothing) {
  ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("OLD-1")}}}});
  const Snapshot before = snapshot();
  struct Case {
    std::vector<std::vector<std::string>> rows;
    std::string error;
  };
  std::vector<std::string> bad_date = valid_row("L-3");
  bad_date[3] = "31/02/2030";
  const std::vector<Case> cases = {
      {{valid_row("L-1"), valid_row("L-2"), bad_date}, "Row 4: end_date (Invalid date '31/02/2030')"},
      {{valid_row("L-1"), valid_row("l-1")}, "Row 3: Lease number already exists"},
      {{valid_row("old-1 ")}, "Row 2: Lease number already exists"},
      {{valid_row("L-1"), valid_row("L-2", "0")}, "Row 3: Invalid liability_at_import"},
      // A row that fails later in its checks than a row after it still comes first.
      {{valid_row("L-1"), valid_row("l-1"), bad_date}, "Row 3: Lease number already exists"},
      // Read back from the text the register would get, the second lease's schedule
      // (amounts beyond what the file's numbers hold to the cent) is not what was sealed.
      {{valid_row("L-1"), valid_row("L-2", "123456789012345.67", "123456789012345.67")},
       "Cannot seal Lease result: the calculation cannot be stored exactly in the lease register."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of("import_leases", request(import_workbook(c.rows))), c.error);
    EXPECT_EQ(snapshot(), before) << c.error;
    EXPECT_FALSE(fs::exists(dir.path() / "lease_register.tmp")) << c.error;
  }
  EXPECT_EQ(error_of("import_leases", request(import_workbook({valid_row("L-1")}), "company-elsewhere")),
            "Active company changed. Refresh the workspace and try again.");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportLeases, AnotherCompanysNumberIsFreeAndTheCompanysFrameworkIsUsed) {
  ok("import_leases", request(import_workbook({valid_row("SHARED-1")})));
  const std::string sme =
      ok("create_company", {{"name", "Small Co"}, {"framework", "ifrsSme"}, {"financialYearEndMonth", 2}})["id"];
  const OrderedJson reply = ok("import_leases", request(import_workbook({valid_row("shared-1")}), sme));
  EXPECT_EQ(reply["importedCount"], 1);
  ASSERT_EQ(reply["portfolio"]["leases"].size(), 1u);
  EXPECT_EQ(reply["portfolio"]["leases"][0]["input"]["framework"], "ifrsSme");
  EXPECT_EQ(register_file(dir.path()).leases.size(), 2u);
}

TEST_F(ImportLeases, TakeOnDifferencesAboveOneCentAreWarnedNotRefused) {
  // At a rate of 0 a twelve-month lease taken on for its last six months: the level
  // payment of 600.01 or 600.02 over six months is 100.00, so the engine expects a
  // liability and a right-of-use asset of 600.00 each.
  const auto row = [](const std::string& number, const std::string& amount) {
    return std::vector<std::string>{number, "P", "2024-01-01", "2024-12-31", "2024-07-01", amount, amount, "0"};
  };
  const OrderedJson reply = ok("import_leases", request(import_workbook({row("C-1", "600.01"), row("C-2", "600.02")})));
  EXPECT_EQ(reply["importedCount"], 2);
  EXPECT_EQ(reply["warnings"],
            OrderedJson({"Row 3: liability_at_import (600.02) differs from engine expected balance at import date "
                         "(600.00) \xE2\x80\x94 review before committing",
                         "Row 3: roua_at_import (600.02) differs from engine expected ROU at import date (600.00) "
                         "\xE2\x80\x94 review before committing"}));
}

TEST_F(ImportLeases, IdsAreUniqueWhenManyRowsShareAMillisecond) {
  // The register already holds ids of the coming milliseconds (a clock set back).
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  LeasePortfolio seeded;
  for (int i = 0; i < 50; ++i) {
    seeded.leases.push_back(stored_lease("lease-" + std::to_string(now + i), std::string("company-other"), "X" + std::to_string(i)));
  }
  ASSERT_TRUE(save_lease_portfolio(dir.path(), seeded).ok());
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 150; ++i) rows.push_back(valid_row("BULK-" + std::to_string(i)));
  EXPECT_EQ(ok("import_leases", request(import_workbook(rows)))["importedCount"], 150);

  const LeasePortfolio stored = register_file(dir.path());
  ASSERT_EQ(stored.leases.size(), 200u);
  std::set<std::string> ids;
  for (const LeaseRecord& lease : stored.leases) {
    EXPECT_TRUE(lease.id.starts_with("lease-")) << lease.id;
    ids.insert(lease.id);
  }
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(ImportLeases, TheRegisterIsPutBackWhenTheEventsCannotBeWritten) {
  ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("OLD-1")}}}});
  const Snapshot before = snapshot();
  fs::create_directory(dir.path() / "tolvar_workspace.tmp");
  const std::string error = error_of("import_leases", request(import_workbook({valid_row("L-1")})));
  EXPECT_TRUE(error.starts_with("Leases could not be imported because the audit workspace could not be updated: Cannot "
                                "write temp file: "))
      << error;
  EXPECT_TRUE(error.ends_with(" The lease portfolio change was rolled back.")) << error;
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportLeases, UntrustedWorkbooksAreRefusedBeforeAnythingIsRead) {
  const Snapshot before = snapshot();
  // 65 MiB of one sheet packed into about 70 KiB, its header claiming 4 KiB.
  const std::string rows = text_row(1, kHeader) + R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)" +
                           std::string(65u << 20, ' ') + "</t></is></c></row>";
  auto bomb = tolvar::xlsx::testing::workbook_package({rows});
  tolvar::xlsx::testing::claim_unpacked_size(bomb, "xl/worksheets/sheet1.xml", 4096);
  EXPECT_EQ(error_of("import_leases", request(bomb)),
            "Cannot read worksheet: the part xl/worksheets/sheet1.xml unpacks to more than the 64 MiB a workbook "
            "part may have.");
  // Past the size bound (given to the command body directly: as a JSON array of
  // numbers it would take a gigabyte).
  auto huge = import_leases(ctx, ImportLeasesRequest{company, std::vector<std::uint8_t>((32u << 20) + 1, 'P')});
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error(), "Cannot read Excel file: the file is larger than the 32 MiB a workbook may have.");
  EXPECT_EQ(error_of("import_leases", request({})),
            "Cannot read Excel file: the file is not an .xlsx workbook (it is not a zip package).");
  EXPECT_EQ(snapshot(), before);
}


TEST_F(ImportLeases, AWorkbookAboveTheRowLimitIsRefusedBeforeAnyRowIsCalculated) {
  ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", short_term_input_json("OLD-1")}}}});
  const Snapshot before = snapshot();
  // One row over the limit; the last row would fail, so a refusal naming it would
  // show that the rows were read one by one first.
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < kImportRowLimit; ++i) rows.push_back(valid_row("L-" + std::to_string(i)));
  rows.push_back(valid_row("L-last", "0"));
  EXPECT_EQ(error_of("import_leases", request(import_workbook(rows))),
            "The workbook has 5,001 lease rows; one import takes at most 5,000. Split it and import the parts one "
            "after another.");
  EXPECT_EQ(snapshot(), before);
}


#if !defined(__SANITIZE_ADDRESS__)
// Run in a child process whose address space is capped a little above what it uses
// already: the rows' calculations run out of memory (the reply alone, about 50 KB a
// row, needs more than the cap leaves), and the reply says so. The child calls the
// command as the bridge does, so an import that fits answers "imported".
TEST_F(ImportLeases, RunningOutOfMemoryIsSaidAsSuchAndNothingIsWritten) {
  const Snapshot before = snapshot();
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 1200; ++i) rows.push_back(valid_row("M-" + std::to_string(i)));
  const OrderedJson args = request(import_workbook(rows));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string text;
    {
      std::ifstream status("/proc/self/statm");
      std::size_t pages = 0;
      status >> pages;
      rlimit cap{};
      cap.rlim_cur = cap.rlim_max = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + (48u << 20);
      ::setrlimit(RLIMIT_AS, &cap);
      auto reply = program.find_command("import_leases")->wire(ctx, args);
      text = reply.ok() ? "imported" : reply.error().get<std::string>();
    }
    if (::write(ends[1], text.data(), text.size()) < 0) std::_Exit(2);
    std::_Exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended abnormally";
  EXPECT_EQ(text,
            "There is not enough memory to import 1,200 lease rows; nothing was imported. Close other programs or "
            "import fewer rows at a time.");
  EXPECT_EQ(snapshot(), before);
}
#endif

}  // namespace
}  // namespace leasedesk
