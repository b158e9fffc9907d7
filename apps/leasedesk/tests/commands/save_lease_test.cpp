// save_lease and get_leases through their handlers on real files: what the reply
// says is what the register holds, the audit event of a new lease, duplicates,
// updates in place, another company's lease refused, and the rollback when the
// audit event cannot be written.
#include "commands/save_lease.h"
#include "companies/company_state.h"
#include "records/lease_record.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <chrono>
#include <cstdlib>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Sends requests through the commands and checks each reply against the register and workspace
// files. The company id is read once in SetUp and does not follow a later switch, which lets a
// test send an outdated one.
class SaveLease : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    company = workspace().active_company_id;
  }
  // Returns a copy of the state, so a value taken before a command can be compared with the state
  // after it.
  WorkspaceState workspace() { return copy_workspace(ctx.state<CompanyState>()).value(); }
  // Builds the request and sends nothing; the tests hand it to ok or error_of. A null id means a
  // new lease, and an empty company id stands for the fixture's company.
  OrderedJson save(const OrderedJson& input, const OrderedJson& id = nullptr, std::string company_id = {}) {
    return {{"request", {{"id", id}, {"activeCompanyId", company_id.empty() ? company : company_id}, {"input", input}}}};
  }
  // The leases of a register view as stored records (their readiness set aside).
  static std::vector<LeaseRecord> records_of(const OrderedJson& view) {
    std::vector<LeaseRecord> records;
    for (const auto& lease : view["leases"]) {
      // Goes through text because the view is ordered JSON and the record reader takes the plain
      // kind. A lease that cannot be read is reported and left out.
      auto record = read_lease_record(tolvar::Json::parse(lease.dump()));
      EXPECT_TRUE(record.ok()) << (record.ok() ? "" : record.error());
      if (record.ok()) records.push_back(*record);
    }
    return records;
  }
  // Each reply must say exactly what the files hold.
  void expect_view_matches_files(const OrderedJson& view) {
    // The expected leases are filtered from the file by the active company at the time of the
    // call, not by the fixture's. A lease without a company equals no id and is left out, and the
    // order must match as well.
    const LeasePortfolio stored = register_file(dir.path());
    std::vector<LeaseRecord> mine;
    for (const auto& lease : stored.leases) {
      if (lease.company_id == workspace().active_company_id) mine.push_back(lease);
    }
    EXPECT_EQ(records_of(view), mine);
    EXPECT_EQ(view["registerName"], stored.register_name);
    // The blocking ids and the summary flag are worked out again from each lease's own readiness,
    // so the view cannot contradict itself.
    std::vector<std::string> blocking;
    for (const auto& lease : view["leases"]) {
      if (lease["resultReadiness"]["blocking"].get<bool>()) blocking.push_back(lease["id"]);
    }
    EXPECT_EQ(view["blockingLeaseIds"], OrderedJson(blocking));
    EXPECT_EQ(view["authoritativeSummariesAvailable"].get<bool>(), blocking.empty());
    // The workspace file must equal the state in memory, which catches an audit event that reached
    // just one of them.
    EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value(), workspace());
  }
  std::string company;
};

// Reading an absent register answers an empty view and must leave the folder without a register
// file.
TEST_F(SaveLease, EmptyRegisterViewWithoutAFile) {
  const OrderedJson view = ok("get_leases");
  EXPECT_EQ(view.dump(),
            R"({"schemaVersion":1,"registerName":"Lease Register","leases":[],"authoritativeSummariesAvailable":true,)"
            R"("blockingLeaseIds":[]})");
  EXPECT_FALSE(fs::exists(register_path(dir.path())));
}

TEST_F(SaveLease, ANewLeaseIsSealedStoredRecordedAndListedVerified) {
  // The spaces around the number are there to be trimmed: it is stored, and named in the audit
  // event, as STL-001.
  OrderedJson input = short_term_input_json("  STL-001 ", 1234.5);
  // Sent to differ from the company's own framework, which has to win.
  input["framework"] = "ifrsSme";
  const OrderedJson view = ok("save_lease", save(input));
  expect_view_matches_files(view);
  ASSERT_EQ(view["leases"].size(), 1u);
  const OrderedJson& lease = view["leases"][0];
  EXPECT_TRUE(lease["id"].get<std::string>().starts_with("lease-"));
  EXPECT_EQ(lease["companyId"], company);
  EXPECT_EQ(lease["input"]["framework"], "fullIfrs") << "the company's framework, not the page's";
  EXPECT_EQ(lease["input"]["contract"]["leaseNumber"], "STL-001");
  EXPECT_TRUE(lease.contains("resultProvenance"));
  EXPECT_FALSE(lease.contains("lastOriginalInputCorrection"));
  EXPECT_EQ(lease["resultReadiness"]["code"], "verifiedCurrent");
  EXPECT_EQ(view["authoritativeSummariesAvailable"], true);

  // Copied by value, since workspace() returns a temporary and a reference into its log would
  // dangle.
  const AuditEvent event = workspace().audit_log.back();
  EXPECT_EQ(event.action_type, AuditActionType::kCreateLease);
  EXPECT_EQ(event.target_id, lease["id"]);
  // The amount 1234.5 is written with two decimals as 1234.50, and the escaped bytes are an em
  // dash in UTF-8.
  EXPECT_EQ(event.description, "Created new lease STL-001 for entity Default Entity \xE2\x80\x94 Day 1 fair value 1234.50");
  // A fresh read must equal the save's reply, readiness included.
  EXPECT_EQ(ok("get_leases"), view);
}

// Builds its own program and context instead of using the fixture, because the fixed clock has to
// be in place before start-up.
TEST(SaveLeaseClock, TheSealAndTheStartUpBackupReadTheContextsClock) {
  TempDir dir;
  const tolvar::FixedClock clock(std::chrono::system_clock::from_time_t(1754212542));  // 2025-08-03T09:15:42Z
  tolvar::shell::Program program = describe_leasedesk();
  // The register must exist before start-up, or there would be nothing to back up.
  write_file(register_path(dir.path()), R"({"leases":[],"registerName":"Lease Register","schemaVersion":1})");
  // The context holds a pointer to the clock, so the clock is declared first and outlives it.
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.data_dir_override = dir.path(), .clock = &clock}};
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  ASSERT_TRUE(start_up(ctx).ok());
  // With the time zone set to UTC above, the name shows the clock's own time: 09:15:42 on 3 August
  // 2025 becomes 20250803_091542.
  EXPECT_TRUE(fs::exists(backups_path(dir.path()) / "register_backup_20250803_091542.json"));

  const std::string company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
  auto saved = program.find_command("save_lease")->handler(
      ctx, {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", lease_input_json("CLK-1")}}}});
  ASSERT_TRUE(saved.ok()) << saved.error().dump();
  const LeasePortfolio stored = register_file(dir.path());
  ASSERT_EQ(stored.leases.size(), 1u);
  ASSERT_TRUE(stored.leases[0].result_provenance.has_value());
  // The seal carries the same instant as the backup's name, to the second.
  EXPECT_EQ(stored.leases[0].result_provenance->calculated_at_utc, "2025-08-03T09:15:42Z");
}

TEST_F(SaveLease, UpdatesInPlaceWithoutAnAuditEvent) {
  ok("save_lease", save(short_term_input_json("A-1")));
  const OrderedJson two = ok("save_lease", save(short_term_input_json("A-2")));
  const std::string first = two["leases"][0]["id"];
  // Counted after both creates, so the update that follows has to leave the number unchanged.
  const auto events = workspace().audit_log.size();
  OrderedJson changed = short_term_input_json("A-1");  // its own number does not collide with itself
  changed["contract"]["provider"] = "Renamed Provider";
  const OrderedJson view = ok("save_lease", save(changed, first));
  expect_view_matches_files(view);
  // The updated lease keeps its id and its first place; removing and appending it would put A-2
  // here.
  EXPECT_EQ(view["leases"][0]["id"], first);
  EXPECT_EQ(view["leases"][0]["input"]["contract"]["provider"], "Renamed Provider");
  EXPECT_EQ(view["leases"].size(), 2u);
  EXPECT_EQ(workspace().audit_log.size(), events);
}

TEST_F(SaveLease, LeaseNumbersRepeatOnlyAcrossCompanies) {
  ok("save_lease", save(short_term_input_json("LSE-001")));
  const std::string before = read_file(register_path(dir.path()));
  // The comparison ignores case and surrounding whitespace, so this clashes with LSE-001. The
  // message quotes the trimmed number in the case it was typed.
  EXPECT_EQ(error_of("save_lease", save(short_term_input_json(" lse-001\t"))),
            "A lease with number 'lse-001' already exists for this entity. Choose a different lease number.");
  // An unknown id is refused, not taken as a request to create a lease under it.
  EXPECT_EQ(error_of("save_lease", save(short_term_input_json("LSE-002"), "lease-404")),
            "Lease 'lease-404' not found in portfolio.");
  EXPECT_EQ(read_file(register_path(dir.path())), before);

  // A blank number skips the check, and the audit event names the lease by its id.
  ok("save_lease", save(short_term_input_json("   ")));
  const OrderedJson view = ok("save_lease", save(short_term_input_json(" ")));
  // LSE-001 and the two leases with blank numbers.
  EXPECT_EQ(view["leases"].size(), 3u);
  const AuditEvent event = workspace().audit_log.back();
  EXPECT_EQ(event.description, "Created new lease " + event.target_id +
                                   " for entity Default Entity \xE2\x80\x94 Day 1 fair value 54000.00");

  // The new company becomes the active one, so the request below has to name it.
  const std::string other = ok("create_company", {{"name", "Other"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
  // LSE-001 is taken in the first company and still accepted here, because numbers are compared
  // within one company.
  const OrderedJson others = ok("save_lease", save(short_term_input_json("LSE-001"), nullptr, other));
  EXPECT_EQ(others["leases"].size(), 1u) << "only the other company's leases are listed";
  expect_view_matches_files(others);
}

TEST_F(SaveLease, AnotherCompanysLeaseIsRefusedNotMoved) {
  const std::string theirs_id =
      ok("save_lease", save(short_term_input_json("THEIRS")))["leases"][0]["id"];
  // Makes the new company active, which turns the lease saved above into another company's.
  const std::string other =
      ok("create_company", {{"name", "Other"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
  LeasePortfolio portfolio = register_file(dir.path());
  portfolio.leases.push_back(stored_lease("lease-orphan", std::nullopt, "ORPHAN"));
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  const std::string before = read_file(register_path(dir.path()));

  // A lease without a company is refused as well; saving must not quietly adopt it.
  for (const std::string& id : {theirs_id, std::string("lease-orphan")}) {
    EXPECT_EQ(error_of("save_lease", save(short_term_input_json("MINE"), id, other)),
              "Lease does not belong to the active company.")
        << id;
  }
  // The fixture's company is no longer active, so even a new lease is refused when the request
  // names it.
  EXPECT_EQ(error_of("save_lease", save(short_term_input_json("MINE"), nullptr, company)),
            "Active company changed. Refresh the workspace and try saving again.");
  EXPECT_EQ(read_file(register_path(dir.path())), before);
}

TEST_F(SaveLease, AnAuditEventThatCannotBeWrittenRollsTheRegisterBack) {
  ok("save_lease", save(short_term_input_json("KEPT")));
  const std::string register_before = read_file(register_path(dir.path()));
  const WorkspaceState workspace_before = workspace();
  // A directory under the workspace's temp file name makes that write fail. The register is saved
  // before it, so a change is already on disk and has to be undone.
  fs::create_directory(dir.path() / "tolvar_workspace.tmp");

  const std::string error = error_of("save_lease", save(short_term_input_json("LOST")));
  // The start and end are checked apart, since what lies between depends on the system and the
  // folder.
  EXPECT_TRUE(error.starts_with("Lease could not be saved because the audit workspace could not be updated: Cannot "
                                "write temp file: "))
      << error;
  EXPECT_TRUE(error.ends_with(" The lease portfolio change was rolled back.")) << error;
  // The rollback must restore the earlier bytes exactly, with KEPT still in place.
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  // The event must not stay in memory either, or a later save would write it for a lease that does
  // not exist.
  EXPECT_EQ(workspace(), workspace_before);
}

TEST_F(SaveLease, AnUnreadableRegisterIsNeverOverwritten) {
  // The comma before the closing brace makes the text invalid JSON, though a person can still see
  // an empty register in it.
  write_file(register_path(dir.path()), "{\"leases\": [] ,}");
  const auto events = workspace().audit_log.size();
  for (const char* command : {"get_leases", "save_lease"}) {
    // get_leases is sent without a request, so the two commands need different calls for the same
    // expected refusal.
    const std::string error = std::string(command) == "get_leases"
                                  ? error_of(command)
                                  : error_of(command, save(short_term_input_json("NEW")));
    EXPECT_TRUE(error.starts_with("Lease portfolio contains invalid JSON: ")) << command << ": " << error;
  }
  EXPECT_EQ(read_file(register_path(dir.path())), "{\"leases\": [] ,}");
  // The refused save must not leave an audit event for a lease that was not stored.
  EXPECT_EQ(workspace().audit_log.size(), events);
}

TEST_F(SaveLease, RefusalsBeforeTheRegisterIsTouched) {
  OrderedJson negative = short_term_input_json();
  negative["financial"]["paymentAmount"] = -5;
  EXPECT_EQ(error_of("save_lease", save(negative)), "Payment amount cannot be negative.");
  // Changes the active id in memory to one that has no profile. The request names the same id, so
  // it passes the changed-company check and fails at the profile lookup.
  ctx.state<CompanyState>().lock().value()->active_company_id = "company-gone";
  EXPECT_EQ(error_of("save_lease", save(short_term_input_json(), nullptr, "company-gone")),
            "Active company profile not found.");
  // Both refusals come before any write, so the register file has not been created.
  EXPECT_FALSE(fs::exists(register_path(dir.path())));
}

}  // namespace
}  // namespace leasedesk
