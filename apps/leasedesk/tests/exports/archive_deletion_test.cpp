// Deleting a lease or a company after its CSV archive is saved: the archive comes
// first and holds what is removed, the removal follows the store's write order with
// its audit event, and a cancel or a failed archive changes nothing. A change saved
// while the dialog is open is kept.
#include "exports/archive_deletion.h"
#include "exports/entity_archive.h"
#include "exports/lease_case_csv.h"
#include "native/file_write.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include "exports_test_support.h"

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Two companies share one register of five leases: lease-1 and lease-4 belong to the active
// company, lease-2 and lease-5 to the other, and lease-3 to none. A test queues the dialog's
// answer, runs a delete command, then compares the files on disk, the workspace and the recorded
// dialog requests.
class ArchiveDeletion : public ExportsFixture {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    // Read before the second company exists, so this is the id of the company the base fixture
    // starts with.
    active = active_company();
    other = ok("create_company", {{"name", "Other Co"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
    // Makes the first company active whichever one the create left active; the lease deletions
    // below depend on it.
    ok("set_active_company", {{"id", active}});
    LeasePortfolio portfolio;
    // The leases are saved straight to the register and not through commands, so they add no audit
    // events. The blank number of lease-4 is for the file name test.
    portfolio.leases = {stored_lease("lease-1", active, "LS-001/A"), stored_lease("lease-2", other, "O-1"),
                        stored_lease("lease-3", std::nullopt, "N-1"), stored_lease("lease-4", active, "  "),
                        stored_lease("lease-5", other, "O-2")};
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  }
  OrderedJson lease_args(const std::string& id, const std::string& company) {
    return {{"leaseId", id}, {"activeCompanyId", company}};
  }
  // The register and workspace files as bytes, to show that nothing changed.
  std::string store_files() {
    return read_file(register_path(dir.path())) + "|" + read_file(workspace_path(dir.path()));
  }
  // Copies the log into the fixture so that the returned reference outlives the workspace value.
  // The next call replaces the copy, and with it what an earlier reference points to.
  const AuditEvent& last_event() {
    events = workspace().audit_log;
    return events.back();
  }

  std::string active, other;
  // Backs the reference that last_event() returns and holds the whole log as of that call.
  std::vector<AuditEvent> events;
};

TEST_F(ArchiveDeletion, ALeaseIsArchivedThenRemovedWithItsEvent) {
  // Taken before the command, since the lease is gone from the register afterwards and the
  // expected archive is built from it.
  const LeaseRecord lease = register_file(dir.path()).leases[0];
  dialogs.answer(saved("lease.csv"));
  const OrderedJson reply = ok("delete_lease_with_archive", lease_args("lease-1", active));

  EXPECT_EQ(read_file(saved("lease.csv")), kBom + build_lease_case_csv(lease));
  EXPECT_EQ(lease_ids(register_file(dir.path())), (std::vector<std::string>{"lease-2", "lease-3", "lease-4", "lease-5"}));
  // The register now holds lease-2, lease-3, lease-4 and lease-5, so index 2 is lease-4. The reply
  // lists that one alone, being the active company's only remaining lease.
  EXPECT_EQ(reply.dump(), R"({"schemaVersion":1,"registerName":"Lease Register","leases":[)" +
                              to_compact_json(register_file(dir.path()).leases[2]) + "]}");
  // This call also fills events, which the comparison with the file on disk needs.
  const AuditEvent& event = last_event();
  EXPECT_EQ(event.action_type, AuditActionType::kDeleteLease);
  EXPECT_EQ(event.target_id, "lease-1");
  EXPECT_EQ(event.description, "Deleted lease LS-001/A \xE2\x80\x94 CSV archive saved before removal");
  EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value().audit_log, events)
      << "the event is on disk";

  const auto requests = dialogs.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Save lease archive before deletion");
  // The slash of LS-001/A becomes an underscore, as it would otherwise split the name into a
  // folder and a file.
  EXPECT_EQ(requests[0].proposed_name, "Archive_LS-001_A.csv");
  ASSERT_EQ(requests[0].filters.size(), 1u);
  EXPECT_EQ(requests[0].filters[0].name, "CSV archive");
  EXPECT_EQ(requests[0].filters[0].extensions, std::vector<std::string>{"csv"});
}

TEST_F(ArchiveDeletion, ABlankLeaseNumberIsProposedAsUnnamedAndAuditedByItsId) {
  dialogs.answer(saved("blank.csv"));
  ok("delete_lease_with_archive", lease_args("lease-4", active));
  EXPECT_EQ(dialogs.requests().at(0).proposed_name, "Archive_Unnamed.csv");
  EXPECT_EQ(last_event().description, "Deleted lease lease-4 \xE2\x80\x94 CSV archive saved before removal");
  // Only a blank number falls back to Unnamed. One made up of punctuation alone does not, and
  // nothing of it is left after the underscore.
  EXPECT_EQ(lease_archive_file_name("#!?"), "Archive_.csv");
}

TEST_F(ArchiveDeletion, CancelInvalidPathAndUnwritableArchiveChangeNothing) {
  const std::string before = store_files();
  const std::size_t events_before = workspace().audit_log.size();
  fs::create_directories(saved("folder"));
  // A plain file, so a path inside it asks for a folder that cannot be created.
  write_file(saved("a-file"), "x");
  struct Case {
    // No value is a cancel; an empty path is an answer, and an invalid one.
    std::optional<fs::path> answer;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {std::nullopt, "Deletion aborted: Archive not saved."},
           {fs::path("relative.csv"), "Invalid archive save path."},
           {fs::path(), "Invalid archive save path."},
           {saved("a-file") / "inside.csv", "Cannot write archive CSV: Cannot create directory: "},
       }) {
    // The answer is set anew for each command, so both deletions meet the same outcome.
    dialogs.answer(c.answer);
    const std::string lease_error = error_of("delete_lease_with_archive", lease_args("lease-1", active));
    // Compared by prefix because the directory error goes on with text that depends on the
    // machine.
    EXPECT_EQ(lease_error.substr(0, c.error.size()), c.error);
    dialogs.answer(c.answer);
    const std::string entity_error = error_of("delete_entity_with_archive", {{"entityId", other}});
    EXPECT_EQ(entity_error.substr(0, c.error.size()), c.error);
  }
  // Checked once after all eight attempts, so a change made by any of them would show.
  EXPECT_EQ(store_files(), before);
  EXPECT_EQ(workspace().audit_log.size(), events_before);
  EXPECT_EQ(workspace().companies.size(), 2u);
}

TEST_F(ArchiveDeletion, RefusalsComeBeforeTheDialog) {
  const std::string before = store_files();
  struct Case {
    std::string id;
    std::string company;
    std::string error;
  };
  // In order: a company id that is no longer the active one, an unknown lease, a lease of the
  // other company and a lease with no company. The last counts as not belonging, just like the
  // third.
  for (const Case& c : {Case{"lease-1", other, "Active company changed. Refresh the workspace and try again."},
                        Case{"lease-9", active, "Lease 'lease-9' not found in portfolio."},
                        Case{"lease-2", active, "Lease does not belong to the active company."},
                        Case{"lease-3", active, "Lease does not belong to the active company."}}) {
    EXPECT_EQ(error_of("delete_lease_with_archive", lease_args(c.id, c.company)), c.error) << c.id;
  }
  EXPECT_EQ(error_of("delete_entity_with_archive", {{"entityId", "company-0"}}), "Entity 'company-0' not found.");
  // No answer was queued and no request was recorded, so the user is not asked for a place for an
  // archive that would then be refused.
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_EQ(store_files(), before);
}

TEST_F(ArchiveDeletion, ChangesSavedWhileTheDialogIsOpenAreKept) {
  // Another command saves a new lease while the user picks the archive's place.
  dialogs.answer(saved("lease.csv"), [&] {
    ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", active}, {"input", lease_input_json("NEW-1")}}}});
  });
  const OrderedJson reply = ok("delete_lease_with_archive", lease_args("lease-1", active));
  const LeasePortfolio after = register_file(dir.path());
  // Five leases, plus NEW-1, less lease-1. A command that wrote back the portfolio it read before
  // the dialog would lose NEW-1.
  ASSERT_EQ(after.leases.size(), 5u);
  EXPECT_EQ(after.leases.back().input.contract.lease_number, "NEW-1") << "the lease saved meanwhile is kept";
  // The active company's lease-4 and NEW-1.
  EXPECT_EQ(reply["leases"].size(), 2u);
  EXPECT_EQ(workspace().audit_log.size(), 3u);  // second company, new lease, deletion
  EXPECT_EQ(workspace().audit_log[1].action_type, AuditActionType::kCreateLease);

  // The same for the entity deletion: a lease of the company saved meanwhile is
  // removed with it and is in the archive, which is written again.
  ok("set_active_company", {{"id", other}});
  dialogs.answer(saved("entity.csv"), [&] {
    // Goes to the company being deleted, which was made active just before so that the save names
    // the active company.
    ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", other}, {"input", lease_input_json("LATE-1")}}}});
  });
  ok("delete_entity_with_archive", {{"entityId", other}});
  const std::string archive = read_file(saved("entity.csv"));
  EXPECT_NE(archive.find("Lease number,LATE-1"), std::string::npos);
  // lease-2, lease-5 and LATE-1; the count would be 2 had the archive kept the state from before
  // the dialog.
  EXPECT_NE(archive.find("LEASES (3)"), std::string::npos);
  for (const LeaseRecord& lease : register_file(dir.path()).leases) EXPECT_NE(lease.company_id, other) << lease.id;
  // lease-1 went in the first half and lease-2 with its company, which leaves lease-3 in front.
  EXPECT_EQ(lease_ids(register_file(dir.path()))[0], "lease-3");
}

TEST_F(ArchiveDeletion, TheArchiveHoldsTheLeaseAsItIsRemoved) {
  dialogs.answer(saved("lease.csv"), [&] {
    // A change of the lease itself lands while the dialog is open.
    auto register_change = hold_register_for_change();
    // Read after the hold is taken, and the hold stays in a local until the callback returns, so
    // the read, the change and the save lie within it. Index 0 is lease-1, the lease being
    // deleted.
    LeasePortfolio portfolio = register_file(dir.path());
    portfolio.leases[0].input.contract.provider = "Renamed Lessor";
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  });
  ok("delete_lease_with_archive", lease_args("lease-1", active));
  const std::string archive = read_file(saved("lease.csv"));
  EXPECT_TRUE(archive.starts_with(kBom + "LEASE EXPORT BUNDLE v1\r\n"));
  // The new provider shows that the archive matches the lease as it stood at removal, not as it
  // was when the dialog opened.
  EXPECT_NE(archive.find("Provider,Renamed Lessor\r\n"), std::string::npos);
}

TEST_F(ArchiveDeletion, ALeaseRemovedWhileTheDialogIsOpenIsNotAuditedTwice) {
  dialogs.answer(saved("lease.csv"), [&] {
    auto register_change = hold_register_for_change();
    LeasePortfolio portfolio = register_file(dir.path());
    // The first lease is lease-1, so the command's target disappears while it waits for the
    // dialog.
    portfolio.leases.erase(portfolio.leases.begin());
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  });
  const std::size_t events_before = workspace().audit_log.size();
  // The same sentence as for an id that was unknown from the start: the lease is looked up again
  // after the dialog.
  EXPECT_EQ(error_of("delete_lease_with_archive", lease_args("lease-1", active)),
            "Lease 'lease-1' not found in portfolio.");
  // The callback saves the register directly and logs nothing, so an extra event could only come
  // from the command.
  EXPECT_EQ(workspace().audit_log.size(), events_before);
}

TEST_F(ArchiveDeletion, AnEntityIsArchivedThenRemovedWithItsLeases) {
  // The portfolio and the company are both read first, as the expected archive is built from their
  // state before the removal.
  const LeasePortfolio before = register_file(dir.path());
  const CompanyProfile company = workspace().companies[1];
  dialogs.answer(saved("entity.csv"));
  const OrderedJson reply = ok("delete_entity_with_archive", {{"entityId", other}});

  EXPECT_EQ(read_file(saved("entity.csv")), kBom + build_entity_archive_csv(company, before));
  // lease-3 has no company and stays.
  EXPECT_EQ(lease_ids(register_file(dir.path())), (std::vector<std::string>{"lease-1", "lease-3", "lease-4"}));
  const WorkspaceState after = workspace();
  EXPECT_EQ(after.companies.size(), 1u);
  EXPECT_EQ(after.active_company_id, active);
  // The reply is the whole workspace after the deletion, and the file must read back as the same
  // state.
  EXPECT_EQ(reply.dump(), to_compact_json(after));
  EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value(), after);
  const AuditEvent& event = after.audit_log.back();
  EXPECT_EQ(event.action_type, AuditActionType::kDeleteEntity);
  EXPECT_EQ(event.target_id, other);
  EXPECT_EQ(event.description, "Deleted entity Other Co and all linked leases \xE2\x80\x94 CSV archive saved before removal");
  EXPECT_EQ(dialogs.requests().at(0).title, "Save entity archive before deletion");
  EXPECT_EQ(dialogs.requests().at(0).proposed_name, "Archive_Other_Co.csv");
  EXPECT_EQ(dialogs.requests().at(0).filters.at(0).name, "CSV archive");
}

TEST_F(ArchiveDeletion, DeletingTheActiveEntityActivatesTheFirstRemaining) {
  dialogs.answer(saved("entity.csv"));
  const OrderedJson reply = ok("delete_entity_with_archive", {{"entityId", active}});
  EXPECT_EQ(reply["activeCompanyId"], other);
  EXPECT_EQ(active_company(), other);
  // Only lease-1 and lease-4 go; the company that becomes active keeps both of its leases.
  EXPECT_EQ(lease_ids(register_file(dir.path())), (std::vector<std::string>{"lease-2", "lease-3", "lease-5"}));
}

TEST_F(ArchiveDeletion, TheLastEntityIsArchivedButStays) {
  dialogs.answer(saved("entity.csv"));
  ok("delete_entity_with_archive", {{"entityId", other}});
  // Taken after the first deletion, when one company is left, so it is the baseline for the
  // refused one.
  const std::string before = store_files();
  const std::size_t events_before = workspace().audit_log.size();
  dialogs.answer(saved("last.csv"));
  EXPECT_EQ(error_of("delete_entity_with_archive", {{"entityId", active}}), "Cannot delete the last remaining entity.");
  // The refusal comes after the archive is written, so the file exists although the store is
  // unchanged.
  EXPECT_TRUE(read_file(saved("last.csv")).starts_with(kBom + "LEASE EXPORT BUNDLE v1\r\nENTITY ARCHIVE\r\n"));
  EXPECT_EQ(store_files(), before);
  EXPECT_EQ(workspace().audit_log.size(), events_before);
}

TEST_F(ArchiveDeletion, AWorkspaceThatCannotBeWrittenPutsTheRegisterBack) {
  const std::string register_before = read_file(register_path(dir.path()));
  const WorkspaceState workspace_before = workspace();
  // A folder where the workspace's temporary file goes makes its write fail.
  fs::create_directories(tolvar::temp_path_for(workspace_path(dir.path())) / "blocker");
  dialogs.answer(saved("lease.csv"));
  const std::string error = error_of("delete_lease_with_archive", lease_args("lease-1", active));
  // Only the ending is compared, because the sentence starts with the write failure itself.
  EXPECT_TRUE(error.ends_with(" The lease portfolio change was rolled back.")) << error;
  dialogs.answer(saved("entity.csv"));
  // Runs on the register that the first rollback restored, with the workspace still blocked.
  const std::string entity_error = error_of("delete_entity_with_archive", {{"entityId", other}});
  EXPECT_TRUE(entity_error.ends_with(" The lease portfolio change was rolled back.")) << entity_error;
  // The register is written before the workspace, so a failed workspace write has to restore it,
  // here byte for byte after both attempts.
  EXPECT_EQ(read_file(register_path(dir.path())), register_before);
  EXPECT_EQ(workspace(), workspace_before) << "memory follows the file";
  EXPECT_TRUE(fs::exists(saved("lease.csv")) && fs::exists(saved("entity.csv"))) << "the archives stay";
}

}  // namespace
}  // namespace leasedesk
