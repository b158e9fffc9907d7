// The company commands through their handlers on real files: replies equal to what
// the files hold, the five-company limit, the audit log, removal with the register,
// and a workspace that cannot be written changing nothing.
#include "companies/company_state.h"
#include "records/workspace.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Runs the company commands against a real data folder and compares three views of the workspace:
// the file, the state in memory and the command's reply. Replies and files go through the same
// reader, so the views can be compared as whole values.
class CompanyCommands : public ProgramFixture {
 protected:
  WorkspaceState workspace_on_disk() {
    auto workspace = read_workspace_state(read_json_file(workspace_path(dir.path())));
    EXPECT_TRUE(workspace.ok());
    // The failed expectation is already recorded; an empty state lets the test carry on without
    // dereferencing an error.
    return workspace.ok() ? *workspace : WorkspaceState{};
  }
  WorkspaceState workspace_in_memory() { return copy_workspace(ctx.state<CompanyState>()).value(); }
  WorkspaceState from_reply(const OrderedJson& reply) {
    auto workspace = read_workspace_state(to_record(reply));
    EXPECT_TRUE(workspace.ok()) << reply.dump();
    return workspace.ok() ? *workspace : WorkspaceState{};
  }
  // Goes through text because the reply is an OrderedJson, while the record reader is given a
  // tolvar::Json.
  static tolvar::Json to_record(const OrderedJson& value) { return tolvar::Json::parse(value.dump()); }
  OrderedJson create(std::string name, std::string framework = "fullIfrs", int month = 2) {
    return ok("create_company", {{"name", name}, {"framework", framework}, {"financialYearEndMonth", month}});
  }
  // The workspace's temporary sibling made a folder: the next workspace write fails.
  void break_workspace_writes() { fs::create_directory(dir.path() / "tolvar_workspace.tmp"); }
};

TEST_F(CompanyCommands, GetCompaniesAnswersTheWorkspaceAsStored) {
  const OrderedJson reply = ok("get_companies");
  EXPECT_EQ(reply.dump(), OrderedJson::parse(reply.dump()).dump());
  std::vector<std::string> keys;
  for (auto it = reply.begin(); it != reply.end(); ++it) keys.push_back(it.key());
  // Compares the keys in sequence, so a reordered reply fails even when its content is right.
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "activeCompanyId", "companies", "auditLog"}));
  EXPECT_EQ(from_reply(reply), workspace_on_disk());
  EXPECT_EQ(reply["companies"][0]["name"], "Default Entity");
}

TEST_F(CompanyCommands, CreatesUpToFiveCompaniesEachRecordedAndActive) {
  // Starts at 2 because the fixture's workspace already holds one company, which makes n the
  // expected total after each pass.
  for (int n = 2; n <= 5; ++n) {
    // For n = 2 the name " Entity 2 " must come back trimmed and "ifrs-16" must become "fullIfrs";
    // for n = 3 "IFRS for SMEs" must become "ifrsSme".
    const OrderedJson profile = create(" Entity " + std::to_string(n) + " ", n % 2 ? "IFRS for SMEs" : "ifrs-16", n);
    std::vector<std::string> keys;
    for (auto it = profile.begin(); it != profile.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "accountingFramework", "financialYearEndMonth"}));
    EXPECT_EQ(profile["name"], "Entity " + std::to_string(n));
    EXPECT_EQ(profile["accountingFramework"], n % 2 ? "ifrsSme" : "fullIfrs");

    const WorkspaceState disk = workspace_on_disk();
    EXPECT_EQ(disk, workspace_in_memory());
    ASSERT_EQ(disk.companies.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(disk.companies.back().id, profile["id"]);
    EXPECT_EQ(disk.active_company_id, profile["id"]);
    // One event per created company: the company that was there at the start has none, so after n
    // = 5 the log holds 4.
    ASSERT_EQ(disk.audit_log.size(), static_cast<std::size_t>(n - 1));
    EXPECT_EQ(disk.audit_log.back().action_type, AuditActionType::kCreateEntity);
    EXPECT_EQ(disk.audit_log.back().target_id, profile["id"]);
    EXPECT_EQ(disk.audit_log.back().description, "Created new entity Entity " + std::to_string(n));
  }
  const WorkspaceState five = workspace_on_disk();
  // The arguments are otherwise valid, so the limit is the only reason left to refuse them.
  EXPECT_EQ(error_of("create_company", {{"name", "A Sixth"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}}),
            "Maximum of 5 company profiles allowed.");
  EXPECT_EQ(workspace_on_disk(), five);
  EXPECT_EQ(workspace_in_memory(), five);
}

TEST_F(CompanyCommands, RefusalsOfCreateCompanyChangeNothing) {
  create("ACME (PTY) LTD");
  const WorkspaceState before = workspace_on_disk();
  struct Case {
    std::string name;
    std::string framework;
    int month;
    std::string error;
  };
  // The first case differs from the existing name only in letter case. The fourth also has an
  // empty name and month 0, yet expects the framework error, which fixes that check as the first
  // of the three; its message quotes the framework with its spaces kept. Months 0 and 13 lie just
  // outside the range.
  for (const Case& c : {
           Case{"Acme (Pty) Ltd", "fullIfrs", 2, "A company with this name already exists."},
           Case{"   ", "fullIfrs", 2, "Company name is required."},
           Case{"Other", "ifrs17", 2,
                "Unknown framework 'ifrs17'. Use 'fullIfrs' (Full IFRS / IFRS 16) or 'ifrsSme' (IFRS for SMEs)."},
           Case{"", " IFRS 17 ", 0,
                "Unknown framework ' IFRS 17 '. Use 'fullIfrs' (Full IFRS / IFRS 16) or 'ifrsSme' (IFRS for SMEs)."},
           Case{"Other", "fullIfrs", 0, "Financial year-end month must be between 1 and 12."},
           Case{"Other", "fullIfrs", 13, "Financial year-end month must be between 1 and 12."},
       }) {
    EXPECT_EQ(error_of("create_company", {{"name", c.name}, {"framework", c.framework}, {"financialYearEndMonth", c.month}}),
              c.error);
  }
  EXPECT_EQ(workspace_on_disk(), before);
  EXPECT_EQ(workspace_in_memory(), before);
}

TEST_F(CompanyCommands, SwitchesTheActiveCompanyWithoutAnAuditEvent) {
  const std::string first = workspace_on_disk().companies[0].id;
  create("Second");
  // Taken after the creation, which adds an event of its own, so that any further growth would
  // come from the switch.
  const auto log_size = workspace_on_disk().audit_log.size();
  const OrderedJson reply = ok("set_active_company", {{"id", first}});
  EXPECT_EQ(reply["activeCompanyId"], first);
  EXPECT_EQ(from_reply(reply), workspace_on_disk());
  EXPECT_EQ(workspace_on_disk().audit_log.size(), log_size);

  EXPECT_EQ(error_of("set_active_company", {{"id", "company-404"}}), "Company 'company-404' not found.");
  // A trailing space makes a different id: ids are matched exactly, not trimmed as company names
  // are.
  EXPECT_EQ(error_of("set_active_company", {{"id", first + " "}}), "Company '" + first + " ' not found.");
  EXPECT_EQ(workspace_on_disk().active_company_id, first);
  EXPECT_EQ(workspace_in_memory().active_company_id, first);
}

TEST_F(CompanyCommands, DeletingACompanyRemovesItsLeasesAndMovesTheActiveCompany) {
  const std::string first = workspace_on_disk().companies[0].id;
  // Creating a company also makes it active, so the deletion below removes the active company and
  // has to choose another.
  const std::string second = create("Second")["id"];
  LeasePortfolio portfolio;
  portfolio.register_name = "Branches";
  // Mixes leases of both companies with one that has no company, to show that removal goes by
  // owner and keeps the order of the rest.
  portfolio.leases = {stored_lease("lease-1", first), stored_lease("lease-2", second),
                      stored_lease("lease-3", std::nullopt), stored_lease("lease-4", second),
                      stored_lease("lease-5", first)};
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());

  const OrderedJson reply = ok("delete_company", {{"id", second}});
  const WorkspaceState after = workspace_on_disk();
  EXPECT_EQ(from_reply(reply), after);
  EXPECT_EQ(after, workspace_in_memory());
  ASSERT_EQ(after.companies.size(), 1u);
  EXPECT_EQ(after.active_company_id, first);
  const LeasePortfolio register_after = register_file(dir.path());
  // The lease without a company stays, since it does not belong to the deleted one.
  EXPECT_EQ(lease_ids(register_after), (std::vector<std::string>{"lease-1", "lease-3", "lease-5"}));
  EXPECT_EQ(register_after.register_name, "Branches");

  EXPECT_EQ(error_of("delete_company", {{"id", first}}), "Cannot delete the last remaining entity.");
  // With two companies again, the last-entity refusal cannot apply, so the unknown id is what gets
  // reported.
  create("Third");
  EXPECT_EQ(error_of("delete_company", {{"id", "company-404"}}), "Company 'company-404' not found.");
  EXPECT_EQ(lease_ids(register_file(dir.path())), (std::vector<std::string>{"lease-1", "lease-3", "lease-5"}));
}

TEST_F(CompanyCommands, AnAppDataFolderRemovedWhileRunningComesBackAtTheNextCommand) {
  // Removes the folder while the state in memory lives on; the next command has to recreate the
  // folder and write the whole workspace from that state.
  fs::remove_all(dir.path());
  const OrderedJson profile = create("After The Folder Went");
  EXPECT_EQ(workspace_on_disk(), workspace_in_memory());
  EXPECT_EQ(workspace_on_disk().companies.back().id, profile["id"]);
}

TEST_F(CompanyCommands, AWorkspaceThatCannotBeWrittenChangesNeitherMemoryNorFiles) {
  create("Second");
  // Taken before writes are broken, as the state that both the file and the memory must still show
  // after each failed command.
  const WorkspaceState before = workspace_on_disk();
  break_workspace_writes();
  // Covers adding a company and merely switching to another, since both have to save the workspace
  // before their change may take hold in memory.
  for (const auto& [name, args] : std::vector<std::pair<std::string, OrderedJson>>{
           {"create_company", {{"name", "Third"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}}},
           {"set_active_company", {{"id", before.companies[0].id}}}}) {
    EXPECT_TRUE(error_of(name, args).starts_with("Cannot write temp file: ")) << name;
    EXPECT_EQ(workspace_in_memory(), before) << name;
    EXPECT_EQ(workspace_on_disk(), before) << name;
  }
}

// Deleting a company changes two files. Here the register can be written but the workspace cannot,
// so the command must undo the register change and say so in its error.
TEST_F(CompanyCommands, ARemovalWhoseWorkspaceCannotBeWrittenPutsTheLeasesBack) {
  const std::string first = workspace_on_disk().companies[0].id;
  const std::string second = create("Second")["id"];
  LeasePortfolio portfolio;
  portfolio.leases = {stored_lease("lease-1", first), stored_lease("lease-2", second)};
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  // Kept as raw text, so the restored register is compared byte for byte and not merely as equal
  // leases.
  const std::string register_before = read_file(register_path(dir.path()));
  const WorkspaceState before = workspace_on_disk();
  break_workspace_writes();

  const std::string error = error_of("delete_company", {{"id", second}});
  EXPECT_TRUE(error.starts_with("Cannot write temp file: ")) << error;
  // The write error comes first and the rollback notice is appended, so the two ends are checked
  // separately and the system's own wording between them is left open.
  EXPECT_TRUE(error.ends_with(" The lease portfolio change was rolled back.")) << error;
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  EXPECT_EQ(workspace_on_disk(), before);
  EXPECT_EQ(workspace_in_memory(), before);
}

}  // namespace
}  // namespace leasedesk
