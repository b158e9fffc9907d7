// Start-up on damaged, missing and misplaced store files, on real files through the
// real start-up hook and commands: what the window is told, which files exist
// afterwards with which bytes, and the restore the user agrees to.
#include "lib/store_recovery.h"

#include "companies/company_state.h"
#include "records/workspace.h"
#include "store/backups.h"
#include "store/register_store.h"
#include "store/store_files.h"
#include "store/workspace_store.h"

#include "../support/native_test_support.h"

#include <sys/stat.h>

#include <chrono>
#include <set>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using std::chrono::system_clock;
using tolvar::OrderedJson;

const system_clock::time_point kGoodStart = system_clock::from_time_t(1738333205);  // 2025-01-31T14:20:05Z
// Backups made at this time carry 152005 in their names, so the tests can tell them from those of
// the good start, which carry 142005.
const system_clock::time_point kNextStart = kGoodStart + std::chrono::hours(1);
constexpr std::string_view kGoodRegisterBackup = "register_backup_20250131_142005.json";
constexpr std::string_view kGoodWorkspaceBackup = "workspace_backup_20250131_142005.json";
// Opens like a register and then breaks off, with a raw 0x01 byte where a key should stand and no
// closing brackets. The odd byte also helps to show that a kept copy holds the bytes themselves
// and not a tidied text.
constexpr std::string_view kDamaged = "{\"leases\": [ {\"id\": \"lease-1\", \x01 truncated";

// Gives the start-up hook a fixed time in place of the system clock, so that the names of the
// backups it makes are known in advance.
class FixedClock : public tolvar::Clock {
 public:
  explicit FixedClock(system_clock::time_point at) : at_(at) {}
  system_clock::time_point now() const override { return at_; }

 private:
  system_clock::time_point at_;
};

std::set<std::string> backup_names(const fs::path& dir) {
  std::set<std::string> names;
  // directory_iterator throws on a path that does not exist, so a folder without backups is
  // answered with an empty set first.
  if (!fs::exists(backups_path(dir))) return names;
  for (const auto& entry : fs::directory_iterator(backups_path(dir))) names.insert(entry.path().filename().string());
  return names;
}

// A practice's folder after one good start: the workspace with one company, the
// register with its lease, and a backup of each.
class StoreRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    WorkspaceState workspace;
    workspace.active_company_id = "company-1";
    // The id must be the one the lease below is stored under and the active id above. The tests
    // read the lease through get_leases, which shows it once this company is loaded.
    workspace.companies.push_back({"company-1", "Karoo Logistics", AccountingFramework::kFullIfrs, 2});
    ASSERT_TRUE(save_workspace(dir.path(), workspace).ok());
    LeasePortfolio portfolio;
    portfolio.leases.push_back(stored_lease("lease-1", "company-1", "LSE-001"));
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
    std::vector<StoreProblem> problems;
    // Both files are saved before this start, so it finds both and backs up both under names with
    // 142005. The empty problem list confirms that later problems come from the damage a test does
    // and not from the setup.
    ASSERT_TRUE(prepare_store(dir.path(), kGoodStart, &problems).ok());
    ASSERT_TRUE(problems.empty());
    good_register = read_file(register_path(dir.path()));
    good_workspace = read_file(workspace_path(dir.path()));
    // The restore tests compare the register with good_register. Checking the backup here keeps a
    // bad backup from looking like a failed restore.
    ASSERT_EQ(read_file(backups_path(dir.path()) / kGoodRegisterBackup), good_register);
  }

  // The real start-up hook at the next start; the window's first questions.
  void start() {
    // The context carries the fixed clock, so this start runs at 15:20:05. A failed ASSERT in a
    // helper leaves the helper but not the test that called it, so the test's next lines still
    // run.
    auto started = start_up(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }
  // Runs the command through its own handler, as the program registers it. A refused command fails
  // the test and gives a null value, so the checks that follow fail as well instead of reading an
  // old reply.
  OrderedJson call_ok(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = program.find_command(name)->handler(ctx, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : OrderedJson();
  }
  // Fits commands whose error is plain text: get throws if the error is a JSON object.
  std::string call_error(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = program.find_command(name)->handler(ctx, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded";
    return reply.ok() ? "" : reply.error().get<std::string>();
  }
  // Asks the command anew on each call, so a test sees the list as it stands after a restore and
  // not as it was at the start.
  OrderedJson problems() { return call_ok("get_store_recovery")["problems"]; }
  // A file without a problem gives a null value. The tests therefore check is_object before they
  // read members, and print the whole list when that fails.
  OrderedJson problem_of(const std::string& file) {
    for (const auto& problem : problems()) {
      if (problem["file"] == file) return problem;
    }
    return OrderedJson();
  }

  TempDir dir;
  std::string good_register;
  std::string good_workspace;
  FixedClock clock{kNextStart};
  tolvar::shell::Program program = describe_leasedesk();
  // Members are initialised in the order they are declared and destroyed in reverse. The folder,
  // the clock and the program must stay above the context, which is built from them and is given a
  // pointer to the clock.
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.data_dir_override = dir.path(), .clock = &clock}};
};

TEST_F(StoreRecoveryTest, DamagedRegisterIsKeptAndItsNewestGoodBackupOffered) {
  write_file(register_path(dir.path()), kDamaged);
  const auto backups_before = backup_names(dir.path());
  start();

  const OrderedJson problem = problem_of("register");
  ASSERT_TRUE(problem.is_object()) << problems().dump();
  const std::string message = problem["message"].get<std::string>();
  EXPECT_TRUE(message.starts_with("The lease register could not be read: Lease portfolio contains invalid JSON: "))
      << message;
  EXPECT_NE(message.find("Its bytes are kept as lease_register.json.corrupt."), std::string::npos) << message;
  EXPECT_NE(message.find("The newest good backup is register_backup_20250131_142005.json."), std::string::npos);
  // The offered name is the value the window gets apart from the message text. The damaged file
  // itself made no newer backup that could be offered instead.
  EXPECT_EQ(problem["backupName"], kGoodRegisterBackup);
  EXPECT_EQ(problems().size(), 1u);

  // Nothing restored yet: the damaged file as it was, its copy byte for byte, no
  // backup of the damage; the workspace loaded and backed up as on any start.
  EXPECT_EQ(read_file(register_path(dir.path())), kDamaged);
  EXPECT_EQ(read_file(dir.path() / "lease_register.json.corrupt"), kDamaged);
  auto backups_after = backup_names(dir.path());
  // A backup of the damage would bear the time of this start and would count towards the thirty
  // that are kept, pushing out a good one.
  EXPECT_FALSE(backups_after.contains("register_backup_20250131_152005.json"));
  EXPECT_TRUE(backups_after.contains("workspace_backup_20250131_152005.json"));
  EXPECT_EQ(ctx.state<CompanyState>().lock().value()->companies.size(), 1u);
  // Until the restore the command refuses. An empty list would look like a practice without
  // leases.
  EXPECT_NE(call_error("get_leases").find("Lease portfolio contains invalid JSON"), std::string::npos);

  // The user agrees: the backup's bytes become the register; the copy stays.
  EXPECT_TRUE(call_ok("restore_store_backup", {{"file", "register"}})["problems"].empty());
  EXPECT_EQ(read_file(register_path(dir.path())), good_register);
  EXPECT_EQ(read_file(dir.path() / "lease_register.json.corrupt"), kDamaged);
  EXPECT_EQ(call_ok("get_leases")["leases"].size(), 1u);
  // The offer ends with the restore. A repeated request is refused, so it cannot copy the old
  // backup over leases saved since then.
  EXPECT_EQ(call_error("restore_store_backup", {{"file", "register"}}), "There is no backup of the register to restore.");
}

TEST_F(StoreRecoveryTest, DamagedWorkspaceRunsEmptyUntilItsBackupIsRestored) {
  write_file(workspace_path(dir.path()), kDamaged);
  start();

  const OrderedJson problem = problem_of("workspace");
  ASSERT_TRUE(problem.is_object()) << problems().dump();
  const std::string message = problem["message"].get<std::string>();
  EXPECT_TRUE(message.starts_with("The workspace (companies and audit log) could not be read: Company profiles contain "
                                  "invalid JSON: "))
      << message;
  EXPECT_NE(message.find("tolvar_workspace.json.corrupt"), std::string::npos) << message;
  EXPECT_EQ(problem["backupName"], kGoodWorkspaceBackup);
  EXPECT_TRUE(ctx.state<CompanyState>().lock().value()->companies.empty());
  // Never written over at start-up; the register is backed up as on any start.
  EXPECT_EQ(read_file(workspace_path(dir.path())), kDamaged);
  EXPECT_EQ(read_file(dir.path() / "tolvar_workspace.json.corrupt"), kDamaged);
  // The two files are handled apart: damage to the workspace does not keep the register from its
  // backup, and the damaged workspace gets none.
  EXPECT_TRUE(backup_names(dir.path()).contains("register_backup_20250131_152005.json"));
  EXPECT_FALSE(backup_names(dir.path()).contains("workspace_backup_20250131_152005.json"));

  call_ok("restore_store_backup", {{"file", "workspace"}});
  EXPECT_EQ(read_file(workspace_path(dir.path())), read_file(backups_path(dir.path()) / kGoodWorkspaceBackup));
  // No new start lies between the restore and this call, so the restore must also refresh the
  // company state held in the context and not just the file.
  const OrderedJson companies = call_ok("get_companies");
  ASSERT_EQ(companies["companies"].size(), 1u);
  EXPECT_EQ(companies["companies"][0]["name"], "Karoo Logistics");
  EXPECT_EQ(call_ok("get_leases")["leases"].size(), 1u);
}

TEST_F(StoreRecoveryTest, BothDamagedAreBothOfferedAndBothKept) {
  write_file(register_path(dir.path()), kDamaged);
  // This text is well-formed JSON but lacks the required activeCompanyId, so damage covers content
  // that does not fit as well as text that does not parse.
  write_file(workspace_path(dir.path()), "{}");
  start();
  ASSERT_EQ(problems().size(), 2u);
  EXPECT_EQ(problem_of("register")["backupName"], kGoodRegisterBackup);
  EXPECT_EQ(problem_of("workspace")["backupName"], kGoodWorkspaceBackup);
  EXPECT_EQ(read_file(dir.path() / "lease_register.json.corrupt"), kDamaged);
  EXPECT_EQ(read_file(dir.path() / "tolvar_workspace.json.corrupt"), "{}");
  // Each restore names one file and settles that file alone, so it takes both calls to empty the
  // list. The lease is in view at the end because the register and its company are both back.
  call_ok("restore_store_backup", {{"file", "workspace"}});
  call_ok("restore_store_backup", {{"file", "register"}});
  EXPECT_TRUE(problems().empty());
  EXPECT_EQ(call_ok("get_leases")["leases"].size(), 1u);
}

TEST_F(StoreRecoveryTest, DeletedWorkspaceBesideLeasesTakesItsCompaniesFromTheBackup) {
  fs::remove(workspace_path(dir.path()));
  start();
  const OrderedJson problem = problem_of("workspace");
  ASSERT_TRUE(problem.is_object()) << problems().dump();
  EXPECT_EQ(problem["message"],
            "The workspace file (companies and audit log) was missing. Its companies were restored from the backup "
            "workspace_backup_20250131_142005.json.");
  // The companies are already restored, so there is nothing left for the user to agree to and no
  // backup is offered. The problem is listed just to tell what happened.
  EXPECT_TRUE(problem["backupName"].is_null());
  // Copies the state out. The lock is held until the end of this statement and is free again
  // before get_leases runs below.
  const WorkspaceState workspace = *ctx.state<CompanyState>().lock().value();
  ASSERT_EQ(workspace.companies.size(), 1u);
  EXPECT_EQ(workspace.companies[0].id, "company-1");
  EXPECT_EQ(workspace.active_company_id, "company-1");
  EXPECT_EQ(call_ok("get_leases")["leases"].size(), 1u) << "the register's lease is in view again";
  EXPECT_TRUE(fs::exists(workspace_path(dir.path())));
}

TEST_F(StoreRecoveryTest, DeletedWorkspaceWithNoBackupIsReplacedOnlyWithAWord) {
  fs::remove(workspace_path(dir.path()));
  // backup_names returns a finished set, so removing files inside the loop does not disturb a
  // running directory iteration. The register's backups stay where they are.
  for (const auto& name : backup_names(dir.path())) {
    if (name.starts_with("workspace_backup_")) fs::remove(backups_path(dir.path()) / name);
  }
  start();
  const std::string message = problem_of("workspace")["message"].get<std::string>();
  EXPECT_NE(message.find("no good backup of it was found"), std::string::npos) << message;
  // The outcome is the default company of a first start, but here with a message, because the
  // leases and the register backups show that a workspace once existed.
  EXPECT_EQ(ctx.state<CompanyState>().lock().value()->companies[0].name, "Default Entity");
}

TEST_F(StoreRecoveryTest, DeletedRegisterWithBackupsIsNotSilentlyEmpty) {
  fs::remove(register_path(dir.path()));
  start();
  const OrderedJson problem = problem_of("register");
  ASSERT_TRUE(problem.is_object()) << problems().dump();
  EXPECT_EQ(problem["message"],
            "The lease register file is missing, but backups of it exist. The newest good backup is "
            "register_backup_20250131_142005.json.");
  EXPECT_EQ(problem["backupName"], kGoodRegisterBackup);
  // The start reports the gap and offers the backup, but writes no register until the user agrees.
  // The restore then has to create the file and not just replace one.
  EXPECT_FALSE(fs::exists(register_path(dir.path())));
  call_ok("restore_store_backup", {{"file", "register"}});
  EXPECT_EQ(read_file(register_path(dir.path())), good_register);
}

TEST_F(StoreRecoveryTest, AFolderInTheRegistersPlaceIsNamedAndLeftAlone) {
  fs::remove(register_path(dir.path()));
  // The inner folder makes the directory non-empty, so a start or restore that cleared the path
  // would leave a visible trace.
  fs::create_directories(register_path(dir.path()) / "inside");
  start();
  const OrderedJson problem = problem_of("register");
  ASSERT_TRUE(problem.is_object()) << problems().dump();
  const std::string message = problem["message"].get<std::string>();
  EXPECT_TRUE(message.starts_with("The lease register could not be read: Cannot read lease portfolio: ")) << message;
  EXPECT_NE(message.find("It is not a file, so nothing of it could be kept."), std::string::npos) << message;
  EXPECT_EQ(problem["backupName"], kGoodRegisterBackup);
  EXPECT_TRUE(fs::is_directory(register_path(dir.path()) / "inside"));
  EXPECT_FALSE(fs::exists(dir.path() / "lease_register.json.corrupt"));
  // A restore cannot replace a folder: it says so and the folder stays.
  EXPECT_TRUE(call_error("restore_store_backup", {{"file", "register"}}).starts_with("Cannot restore the lease register: "));
  EXPECT_TRUE(fs::is_directory(register_path(dir.path()) / "inside"));
  // A failed restore does not use up the offer: the problem stays listed, so the user can try
  // again once the folder is moved away.
  EXPECT_EQ(problems().size(), 1u);
}

TEST_F(StoreRecoveryTest, ThirtyStartsOnADamagedRegisterStillLeaveTheGoodBackup) {
  write_file(register_path(dir.path()), kDamaged);
  // Thirty starts run from 14:21:05 to 14:50:05. If each had backed up the damage, there would be
  // 31 register backups with the good one of 14:20:05, and pruning to thirty would remove exactly
  // that one.
  for (int start = 1; start <= 30; ++start) {
    std::vector<StoreProblem> found;
    ASSERT_TRUE(prepare_store(dir.path(), kGoodStart + std::chrono::minutes(start), &found).ok());
    ASSERT_EQ(found.size(), 1u);
    // The same backup must be offered at each start, which means the search for a good one still
    // finds it after thirty runs.
    EXPECT_EQ(found[0].backup, std::string(kGoodRegisterBackup));
  }
  EXPECT_EQ(read_file(backups_path(dir.path()) / kGoodRegisterBackup), good_register);
  EXPECT_FALSE(register_file_problem(backups_path(dir.path()) / kGoodRegisterBackup).has_value());
}

TEST_F(StoreRecoveryTest, AnUnchangedRegisterIsOneFileUnderThirtyNames) {
  // With the backup of the setup this makes 32 register backups, from 14:20:05 to 14:51:05. The
  // two oldest are pruned, so the thirty left begin at 14:22:05.
  for (int start = 1; start <= 31; ++start) {
    ASSERT_TRUE(prepare_store(dir.path(), kGoodStart + std::chrono::minutes(start)).ok());
  }
  // Hard links to one file share its inode number within a file system. The number of different
  // inodes is therefore the number of copies on disk, however many names point to them.
  std::set<ino_t> inodes;
  std::size_t names = 0;
  for (const auto& name : backup_names(dir.path())) {
    if (!name.starts_with("register_backup_")) continue;
    ++names;
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat((backups_path(dir.path()) / name).c_str(), &info), 0);
    inodes.insert(info.st_ino);
    EXPECT_EQ(read_file(backups_path(dir.path()) / name), good_register);
  }
  EXPECT_EQ(names, 30u);
  EXPECT_EQ(inodes.size(), 1u) << "thirty names, one copy on disk";

  // A changed register gets a copy of its own; the linked backups keep their bytes.
  LeasePortfolio portfolio = register_file(dir.path());
  portfolio.leases.push_back(stored_lease("lease-2", "company-1", "LSE-002"));
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  ASSERT_TRUE(prepare_store(dir.path(), kGoodStart + std::chrono::minutes(40)).ok());
  const fs::path changed = backups_path(dir.path()) / "register_backup_20250131_150005.json";
  EXPECT_EQ(read_file(changed), read_file(register_path(dir.path())));
  // A count of one means that the new backup shares its bytes neither with an older backup nor
  // with the live register file.
  EXPECT_EQ(fs::hard_link_count(changed), 1u);
  // This is the newest of the linked backups, from minute 31. Writing the changed register through
  // the shared file would have altered it along with the others.
  EXPECT_EQ(read_file(backups_path(dir.path()) / "register_backup_20250131_145105.json"), good_register);
}

// A start removes what writes cut off by a crash left in the data and backups folders,
// and reads the files as they are.
TEST_F(StoreRecoveryTest, AStartRemovesLeftoverTemporaryFiles) {
  write_file(dir.path() / "lease_register.tmp", "{\"leases\": [ half");
  write_file(dir.path() / "tolvar_workspace.tmp", "{ half");
  // This leftover bears the very second of the start below, so it lies where the start's own
  // register backup is about to be made.
  write_file(backups_path(dir.path()) / "register_backup_20250131_152005.tmp", "{ half");
  std::vector<StoreProblem> problems;
  ASSERT_TRUE(prepare_store(dir.path(), kNextStart, &problems).ok());
  // Leftovers are cleared without a word. They do not count as damage, since the real files beside
  // them are whole.
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "lease_register.tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "tolvar_workspace.tmp"));
  EXPECT_FALSE(fs::exists(backups_path(dir.path()) / "register_backup_20250131_152005.tmp"));
  EXPECT_EQ(read_file(register_path(dir.path())), good_register);
}

}  // namespace
}  // namespace leasedesk
