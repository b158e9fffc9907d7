// Lease and company commands run at once from many threads, as asynchronous commands
// will run beside the main loop: every acknowledged change must be in files that parse.
#include "companies/company_state.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

class Concurrency : public ProgramFixture {};

TEST_F(Concurrency, EveryAcknowledgedSaveIsInTheRegisterAndTheAuditLog) {
  const std::string company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
  std::mutex guard;
  std::set<std::string> saved_ids;
  std::map<std::string, std::string> updated;  // id -> provider acknowledged last
  std::vector<std::pair<std::string, std::string>> refused;  // lease number, message
  std::vector<std::thread> workers;
  for (int t = 0; t < 6; ++t) {
    workers.emplace_back([&, t] {
      std::string mine, mine_number;
      for (int i = 0; i < 4; ++i) {
        const std::string number = "C-" + std::to_string(t) + "-" + std::to_string(i);
        OrderedJson input = short_term_input_json(number);
        auto reply = call("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", input}}}});
        if (!reply.ok()) {
          std::lock_guard<std::mutex> hold(guard);
          refused.emplace_back(number, reply.error().get<std::string>());
          continue;
        }
        std::string id;
        for (const auto& lease : reply.value()["leases"]) {
          if (lease["input"]["contract"]["leaseNumber"] == number) id = lease["id"];
        }
        std::lock_guard<std::mutex> hold(guard);
        saved_ids.insert(id);
        if (mine.empty()) mine = id, mine_number = number;
      }
      // Updates of this worker's first lease, interleaved with the others' saves.
      for (int i = 0; i < 2 && !mine.empty(); ++i) {
        OrderedJson input = short_term_input_json(mine_number);
        const std::string provider = "Provider " + std::to_string(t) + "." + std::to_string(i);
        input["contract"]["provider"] = provider;
        auto reply = call("save_lease", {{"request", {{"id", mine}, {"activeCompanyId", company}, {"input", input}}}});
        if (!reply.ok()) {
          std::lock_guard<std::mutex> hold(guard);
          refused.emplace_back(provider, reply.error().get<std::string>());
          continue;
        }
        std::lock_guard<std::mutex> hold(guard);
        updated[mine] = provider;
      }
    });
  }
  workers.emplace_back([&] {
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(call("create_company", {{"name", "Parallel " + std::to_string(i)}, {"framework", "fullIfrs"},
                                          {"financialYearEndMonth", 3}}).ok());
      // Switch back so the lease saves keep their company.
      EXPECT_TRUE(call("set_active_company", {{"id", company}}).ok());
    }
  });
  for (auto& worker : workers) worker.join();

  const LeasePortfolio portfolio = register_file(dir.path());
  std::set<std::string> stored;
  for (const LeaseRecord& lease : portfolio.leases) {
    stored.insert(lease.id);
    if (updated.contains(lease.id)) {
      EXPECT_EQ(lease.input.contract.provider, updated[lease.id]);
    }
    for (const auto& [what, message] : refused) EXPECT_NE(lease.input.contract.lease_number, what);
  }
  for (const std::string& id : saved_ids) EXPECT_TRUE(stored.contains(id)) << id;
  EXPECT_EQ(stored.size(), saved_ids.size()) << "nothing stored that was not acknowledged";

  const WorkspaceState workspace = read_workspace_state_text(read_file(workspace_path(dir.path()))).value();
  EXPECT_EQ(workspace, copy_workspace(ctx.state<CompanyState>()).value());
  std::set<std::string> recorded;
  for (const AuditEvent& event : workspace.audit_log) {
    if (event.action_type == AuditActionType::kCreateLease) recorded.insert(event.target_id);
  }
  EXPECT_EQ(recorded, saved_ids);
  EXPECT_EQ(workspace.companies.size(), 4u);
  // The only refusal allowed: a company switch came between a save's check and its
  // event; the save is then answered as refused and its register change rolled back.
  const std::string changed = "Active company changed. Refresh the workspace and try saving again.";
  for (const auto& [what, message] : refused) {
    EXPECT_TRUE(message == changed ||
                message == "Lease could not be saved because the audit workspace could not be updated: " + changed +
                               " The lease portfolio change was rolled back.")
        << what << ": " << message;
  }
}

}  // namespace
}  // namespace leasedesk
