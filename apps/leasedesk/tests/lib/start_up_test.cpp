// Start-up on real files: the first start, the backup of every start with its audit
// event, 31 starts keeping 30 backups, the legacy company file, and a workspace that
// cannot be read kept as it is and named for the window.
#include "lib/start_up.h"

#include "companies/company_state.h"
#include "records/workspace.h"
#include "store/backups.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <chrono>
#include <map>
#include <set>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using std::chrono::system_clock;

const system_clock::time_point kFirstStart = system_clock::from_time_t(1738333205);  // 2025-01-31T14:20:05Z
// The tests compare files with this text byte for byte, so it is both the register put in place
// and the content expected of its backups. Its lease list is empty: a register file is backed up
// even with no lease in it.
constexpr std::string_view kRegister = R"({"leases":[],"registerName":"Lease Register","schemaVersion":1})";
constexpr std::string_view kTwoCompanies = R"({
  "activeCompanyId": "company-2",
  "companies": [
    {"id": "company-1", "name": "Karoo Logistics", "accountingFramework": "fullIfrs", "financialYearEndMonth": 2},
    {"id": "company-2", "name": "Umhlanga Dental", "accountingFramework": "ifrsSme", "financialYearEndMonth": 6}
  ]
})";

// Reads the workspace back from disk, so that a test can compare what prepare_store returned with
// what it wrote. A file that does not read fails the test here and gives an empty state, so the
// caller's comparison still runs.
WorkspaceState workspace_file(const fs::path& dir) {
  auto workspace = read_workspace_state(read_json_file(workspace_path(dir)));
  EXPECT_TRUE(workspace.ok()) << (workspace.ok() ? "" : workspace.error());
  return workspace.ok() ? *workspace : WorkspaceState{};
}

class StartUpTest : public ::testing::Test {
 protected:
  // Pins local time to UTC for the process, so that the expected backup names, such as 142005 for
  // 14:20:05Z, and the +00:00 offsets do not depend on the zone of the machine. tzset makes the C
  // library take up the new TZ value.
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  TempDir dir;
};

TEST_F(StartUpTest, FirstStartCreatesTheDefaultEntityAndNothingElse) {
  auto workspace = prepare_store(dir.path(), kFirstStart);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  ASSERT_EQ(workspace->companies.size(), 1u);
  const CompanyProfile& company = workspace->companies[0];
  EXPECT_EQ(company.name, "Default Entity");
  EXPECT_EQ(company.accounting_framework, AccountingFramework::kFullIfrs);
  EXPECT_EQ(company.financial_year_end_month, 12u);
  // The rest of the id is not fixed by the test, so the prefix is checked here and the active id
  // is compared with the whole value.
  EXPECT_TRUE(company.id.starts_with("company-"));
  EXPECT_EQ(workspace->active_company_id, company.id);
  EXPECT_EQ(workspace->schema_version, 1u);
  // A backup is what adds an event. There was no file to back up before this start, and the
  // workspace it creates itself is not backed up in the same run, so the log is empty and the
  // backups folder is absent.
  EXPECT_TRUE(workspace->audit_log.empty());
  EXPECT_EQ(workspace_file(dir.path()), *workspace);
  EXPECT_FALSE(fs::exists(register_path(dir.path()))) << "no register until the first lease is saved";
  EXPECT_FALSE(fs::exists(backups_path(dir.path())));
}

TEST_F(StartUpTest, EachStartWithARegisterBacksItUpAndRecordsTheBackup) {
  write_file(register_path(dir.path()), kRegister);
  ASSERT_TRUE(prepare_store(dir.path(), kFirstStart).ok());
  // The two calls share nothing but the folder, so the first event can reach this result only
  // through the workspace file. Adding 61 seconds changes both the minute and the second of the
  // name: 14:20:05 becomes 14:21:06.
  auto second = prepare_store(dir.path(), kFirstStart + std::chrono::seconds(61));
  ASSERT_TRUE(second.ok()) << second.error();

  const std::vector<std::string> names = {"register_backup_20250131_142005.json",
                                          "register_backup_20250131_142106.json"};
  ASSERT_EQ(second->audit_log.size(), 2u);
  // Events stand in the order of the starts, oldest first, so the index of an event is also the
  // index of its backup name.
  for (std::size_t i = 0; i < 2; ++i) {
    const AuditEvent& event = second->audit_log[i];
    EXPECT_EQ(event.action_type, AuditActionType::kSystemBackup);
    EXPECT_EQ(event.target_id, "system");
    EXPECT_EQ(event.description, "Automatic register backup created: " + names[i]);
    EXPECT_TRUE(event.timestamp.ends_with("+00:00")) << event.timestamp;
    EXPECT_EQ(read_file(backups_path(dir.path()) / names[i]), kRegister);
  }
  EXPECT_EQ(workspace_file(dir.path()), *second);
  EXPECT_EQ(read_file(register_path(dir.path())), kRegister);
}

TEST_F(StartUpTest, ThirtyOneStartsKeepExactlyThirtyBackupsTheNewestIncluded) {
  write_file(register_path(dir.path()), kRegister);
  WorkspaceState last;
  // Backup names end in seconds, so one second is the smallest step that gives each start a name
  // of its own. The names run from 142005 for start 0 to 142035 for start 30, which makes 31
  // register backups, one more than are kept.
  for (int start = 0; start < 31; ++start) {
    auto workspace = prepare_store(dir.path(), kFirstStart + std::chrono::seconds(start));
    ASSERT_TRUE(workspace.ok()) << workspace.error();
    last = *workspace;
  }
  std::set<std::string> names;
  std::size_t workspace_backups = 0;
  for (const auto& entry : fs::directory_iterator(backups_path(dir.path()))) {
    const std::string name = entry.path().filename().string();
    // Both kinds of backup share one folder and are counted apart. A single limit of thirty for
    // the whole folder would leave fewer than thirty of at least one kind.
    if (name.starts_with("register_backup_")) names.insert(name);
    if (name.starts_with("workspace_backup_")) ++workspace_backups;
  }
  EXPECT_EQ(names.size(), 30u);
  EXPECT_EQ(workspace_backups, 30u) << "the workspace keeps its own thirty";
  // Start 30 is the newest and must survive its own pruning. Start 0 is the oldest and is the one
  // that gives way.
  EXPECT_TRUE(names.contains(backup_file_name(kFirstStart + std::chrono::seconds(30))));
  EXPECT_FALSE(names.contains(backup_file_name(kFirstStart)));
  EXPECT_EQ(last.audit_log.size(), 31u) << "the log keeps an event for every backup, pruned or not";
}

TEST_F(StartUpTest, LegacyCompanyFileIsMigratedAndLeftInPlace) {
  write_file(legacy_companies_path(dir.path()), kTwoCompanies);
  auto workspace = prepare_store(dir.path(), kFirstStart);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  EXPECT_EQ(workspace->schema_version, 1u);
  // The active company comes from the legacy file. It is the second in the list here, so a
  // migration that simply took the first company would fail.
  EXPECT_EQ(workspace->active_company_id, "company-2");
  ASSERT_EQ(workspace->companies.size(), 2u);
  EXPECT_EQ(workspace->companies[0].name, "Karoo Logistics");
  EXPECT_EQ(workspace->companies[1].accounting_framework, AccountingFramework::kIfrsSme);
  EXPECT_EQ(workspace->companies[1].financial_year_end_month, 6u);
  EXPECT_EQ(workspace_file(dir.path()), *workspace);
  EXPECT_EQ(read_file(legacy_companies_path(dir.path())), kTwoCompanies);

  // Once the workspace file exists the legacy file is never read again.
  write_file(legacy_companies_path(dir.path()), "not json at all");
  // A legacy file that does not parse stops a start that has no workspace, as the last test of
  // this class shows with other text. Success here therefore means that the broken text was not
  // read.
  auto again = prepare_store(dir.path(), kFirstStart + std::chrono::seconds(1));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(*again, *workspace);
}

TEST_F(StartUpTest, LegacyArrayFormAndAStoredWorkspaceAsTheyStand) {
  struct Case {
    std::string_view file;
    std::string_view text;
    std::string active;
    std::size_t companies;
  };
  for (const Case& c : {
           // The array form gives its values by position instead of by name. The test pins the
           // second element as the active id and the third as the list of companies, here with one
           // entry.
           Case{kLegacyCompaniesFileName, R"([3, "company-9", [["company-9", "Array Co", "ifrsSme", 3]]])",
                "company-9", 1},
           // Content is not checked further: an active id naming no company loads as it is.
           Case{kWorkspaceFileName, R"({"activeCompanyId": "company-gone", "companies": []})", "company-gone", 0},
       }) {
    // Each case has a folder of its own. The first case leaves a workspace file behind, and that
    // file would take precedence over a legacy file in a shared folder.
    TempDir here;
    write_file(here.path() / c.file, c.text);
    auto workspace = prepare_store(here.path(), kFirstStart);
    ASSERT_TRUE(workspace.ok()) << workspace.error();
    EXPECT_EQ(workspace->active_company_id, c.active);
    EXPECT_EQ(workspace->companies.size(), c.companies);
  }
}

TEST_F(StartUpTest, AnUnreadableWorkspaceIsKeptAsItIsAndNamedForTheWindow) {
  struct Case {
    std::string_view text;
    std::string_view message_part;
  };
  // Text that is not valid UTF-8 gets another message than bad JSON. In the last case 0xC3 opens a
  // two-byte sequence, but 0x28 is no continuation byte, which would have to lie from 0x80 to
  // 0xBF. The other cases are a missing field, a cut-off object, a repeated key, text after the
  // end, a byte order mark and a value of the wrong type.
  for (const Case& c : {
           Case{"{}", "Company profiles contain invalid JSON: missing field `activeCompanyId`"},
           Case{"{\"activeCompanyId\": \"a\"", "Company profiles contain invalid JSON: "},
           Case{"{\"activeCompanyId\": \"a\", \"activeCompanyId\": \"b\"}", "Company profiles contain invalid JSON: "},
           Case{"{\"activeCompanyId\": \"a\"} x", "Company profiles contain invalid JSON: "},
           Case{"\xEF\xBB\xBF{\"activeCompanyId\": \"a\"}", "Company profiles contain invalid JSON: "},
           Case{"{\"activeCompanyId\": 7}", "Company profiles contain invalid JSON: "},
           Case{"{\"activeCompanyId\": \"\xC3\x28\"}", "Cannot read company profiles: "},
       }) {
    SCOPED_TRACE(c.text);
    TempDir here;
    write_file(register_path(here.path()), kRegister);
    write_file(workspace_path(here.path()), c.text);
    // A readable legacy file with two companies lies beside the damaged workspace. If the start
    // fell back to it, the result would hold two companies instead of none.
    write_file(legacy_companies_path(here.path()), kTwoCompanies);

    std::vector<StoreProblem> problems;
    auto workspace = prepare_store(here.path(), kFirstStart, &problems);
    // The start succeeds with an empty state, and the damage is reported through the vector passed
    // in, not through the returned error.
    ASSERT_TRUE(workspace.ok()) << workspace.error();
    EXPECT_TRUE(workspace->companies.empty()) << "the legacy file is not taken in its place";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, StoreFile::kWorkspace);
    EXPECT_NE(problems[0].message.find(c.message_part), std::string::npos) << problems[0].message;
    EXPECT_FALSE(problems[0].backup.has_value()) << "no good backup yet";
    EXPECT_EQ(read_file(workspace_path(here.path())), c.text);
    EXPECT_EQ(read_file(here.path() / "tolvar_workspace.json.corrupt"), c.text);
    EXPECT_EQ(read_file(legacy_companies_path(here.path())), kTwoCompanies);
  }
}

TEST_F(StartUpTest, AWorkspaceThatCannotBeReachedIsNamedAndNotReplaced) {
  // A folder at the workspace path exists but cannot be read as a file, which sets this case apart
  // from a first start, where the path is free and a default workspace is written.
  fs::create_directories(workspace_path(dir.path()));
  std::vector<StoreProblem> problems;
  auto workspace = prepare_store(dir.path(), kFirstStart, &problems);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("Cannot read company profiles: "), std::string::npos) << problems[0].message;
  EXPECT_TRUE(fs::is_directory(workspace_path(dir.path())));
  EXPECT_FALSE(fs::exists(legacy_companies_path(dir.path())));
}

TEST_F(StartUpTest, TheHookRegistersTheCompanyStateOnlyWhenTheStartSucceeds) {
  tolvar::shell::Program program = describe_leasedesk();
  {
    // The inner block ends the first context and the held lock before the second start, so the
    // second context has to build its state from the folder.
    tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir.path()});
    ASSERT_TRUE(start_up(ctx).ok());
    auto held = ctx.state<CompanyState>().lock();
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(**held, workspace_file(dir.path()));
  }
  // A workspace that does not read no longer ends the start: the window is told.
  write_file(workspace_path(dir.path()), "{}");
  tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir.path()});
  ASSERT_TRUE(start_up(ctx).ok());
  const auto problems = ctx.state<StoreRecovery>().problems();
  ASSERT_EQ(problems.size(), 1u);
  // The object has to be read to its closing brace before the field is known to be absent. In "{}"
  // that brace is the second character, hence column 2.
  EXPECT_NE(problems[0].message.find(
                "Company profiles contain invalid JSON: missing field `activeCompanyId` at line 1, column 2"),
            std::string::npos)
      << problems[0].message;
  // The company state is registered even when the workspace did not read, but it is empty.
  EXPECT_TRUE(ctx.state<CompanyState>().lock().value()->companies.empty());
}

TEST_F(StartUpTest, AnUnreadableLegacyFileStillStopsTheStart) {
  write_file(legacy_companies_path(dir.path()), "{}");
  auto workspace = prepare_store(dir.path(), kFirstStart);
  ASSERT_FALSE(workspace.ok());
  EXPECT_TRUE(workspace.error().starts_with("Company profiles contain invalid JSON: ")) << workspace.error();
  // Writing a default workspace here would hide the legacy companies for good, because later
  // starts read the workspace file and no longer look at the legacy one.
  EXPECT_FALSE(fs::exists(workspace_path(dir.path())));
}

}  // namespace
}  // namespace leasedesk
