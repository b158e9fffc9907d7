// The lease case export through its handler: a saved, verified lease of the active
// company is written where the user chooses; everything else is blocked or refused,
// and nothing but the chosen file is ever written.
#include "exports/case_export.h"
#include "exports/lease_case_csv.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include "exports_test_support.h"

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Runs the export_lease_case_csv command in a started program with a scripted save dialog,
// comparing replies and files on disk. Setup saves one lease numbered "=1" under the active
// company, so the tests begin with a result that verifies. Company, lease and readiness are
// settled before the dialog opens, which is why blocked replies leave its request list empty. A
// cancel is still a successful reply, while a bad path or a failed write is an error. Each dialog
// answer is used once and has to be queued before the call that needs it.
class CaseExport : public ExportsFixture {
 protected:
  void SetUp() override {
    // The base start-up comes first, because the active company and the save_lease command below
    // both work on the started context.
    ExportsFixture::SetUp();
    active = active_company();
    const OrderedJson view =
        ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", active}, {"input", lease_input_json("=1")}}}});
    lease_id = view["leases"][0]["id"];
  }
  OrderedJson args(const std::string& company, const std::string& id) {
    return {{"activeCompanyId", company}, {"leaseId", id}};
  }
  OrderedJson outcome(std::string status, OrderedJson path, OrderedJson reason, OrderedJson code, OrderedJson message) {
    return {{"status", status}, {"path", path}, {"blockReason", reason}, {"readinessCode", code}, {"message", message}};
  }
  std::string active, lease_id;
};

TEST_F(CaseExport, AVerifiedLeaseIsSavedWithAByteOrderMark) {
  dialogs.answer(saved("case.csv"));
  const OrderedJson reply = ok("export_lease_case_csv", args(active, lease_id));
  EXPECT_EQ(reply, outcome("saved", saved("case.csv").string(), nullptr, "verifiedCurrent", nullptr));
  const std::string written = read_file(saved("case.csv"));
  // The expected text is built from the register as read back from disk, so the export has to
  // agree with what was stored.
  EXPECT_EQ(written, kBom + build_lease_case_csv(register_file(dir.path()).leases[0]));
  EXPECT_TRUE(written.starts_with(kBom + "LEASE EXPORT BUNDLE v1\r\nLEASE DETAILS\r\n"));
  EXPECT_NE(written.find("\r\nLease number,'=1\r\n"), std::string::npos) << "the stored number =1 is guarded";
  EXPECT_NE(written.find("\r\nINITIAL MEASUREMENT\r\n"), std::string::npos);

  // This is a copy taken before the second export, so it holds exactly one request.
  const auto requests = dialogs.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Export lease case CSV");
  EXPECT_EQ(requests[0].proposed_name, "1-case-export.csv");
  ASSERT_EQ(requests[0].filters.size(), 1u);
  EXPECT_EQ(requests[0].filters[0].name, "CSV");
  EXPECT_EQ(requests[0].filters[0].extensions, std::vector<std::string>{"csv"});

  // An existing file is replaced.
  write_file(saved("case.csv"), std::string(100000, 'x'));
  // The first call consumed its answer. Without a new one the script would be empty and the dialog
  // would cancel.
  dialogs.answer(saved("case.csv"));
  ok("export_lease_case_csv", args(active, lease_id));
  // Equality with the first export also shows that nothing of the 100000 old bytes remains behind
  // the new text.
  EXPECT_EQ(read_file(saved("case.csv")), written);
}

TEST_F(CaseExport, BlockedAnswersShowNoDialogAndWriteNothing) {
  const std::string other =
      ok("create_company", {{"name", "Other"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
  // The first company is made active explicitly, so that the next request, which names the other
  // one, meets a changed company.
  ok("set_active_company", {{"id", active}});
  EXPECT_EQ(ok("export_lease_case_csv", args(other, lease_id)),
            outcome("blocked", nullptr, "activeCompanyChanged", nullptr,
                    "Active company changed. Refresh the workspace and try exporting again."));
  const OrderedJson not_available = outcome("blocked", nullptr, "leaseNotAvailableForCompany", nullptr,
                                            "This saved lease is not available in the active company.");
  EXPECT_EQ(ok("export_lease_case_csv", args(active, "lease-0")), not_available);
  // With the other company active, its id passes the company check and the request gets as far as
  // looking for the lease.
  ok("set_active_company", {{"id", other}});
  EXPECT_EQ(ok("export_lease_case_csv", args(other, lease_id)), not_available) << "a lease of another company";
  EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(CaseExport, AResultThatNoLongerVerifiesIsBlockedWithItsReadiness) {
  struct Case {
    std::string name;
    std::function<void(LeaseRecord&)> change;
    std::string code;
  };
  for (const Case& c : std::vector<Case>{
           {"stored input changed", [](LeaseRecord& l) { l.input.financial.payment_amount = Decimal::from_int(1); }, "inputChanged"},
           {"no saved result",
            [](LeaseRecord& l) {
              l.result.reset();
              l.result_provenance.reset();
            },
            "missingResult"},
       }) {
    LeasePortfolio portfolio = register_file(dir.path());
    LeasePortfolio changed = portfolio;
    c.change(changed.leases[0]);
    // The change goes straight to the store and not through save_lease, so a result that no longer
    // fits its input stays on record.
    ASSERT_TRUE(save_lease_portfolio(dir.path(), changed).ok());
    const OrderedJson reply = ok("export_lease_case_csv", args(active, lease_id));
    EXPECT_EQ(reply["status"], "blocked") << c.name;
    EXPECT_EQ(reply["blockReason"], "resultNotVerified") << c.name;
    EXPECT_EQ(reply["readinessCode"], c.code) << c.name;
    EXPECT_TRUE(reply["path"].is_null());
    ASSERT_TRUE(reply["message"].is_string());
    EXPECT_GT(reply["message"].get<std::string>().size(), 10u);
    // Puts the untouched copy back, so the next case starts from a verified lease.
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  }
  EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(CaseExport, CancelInvalidPathAndWriteFailure) {
  const std::string store_before = read_file(register_path(dir.path())) + read_file(workspace_path(dir.path()));
  // A cancel still reports verifiedCurrent, since readiness was settled before the dialog opened.
  dialogs.answer(std::nullopt);
  EXPECT_EQ(ok("export_lease_case_csv", args(active, lease_id)),
            outcome("cancelled", nullptr, nullptr, "verifiedCurrent", nullptr));
  dialogs.answer(fs::path("case.csv"));
  EXPECT_EQ(error_of("export_lease_case_csv", args(active, lease_id)), "Invalid save path.");
  write_file(saved("a-file"), "x");
  // The chosen folder is an ordinary file here, so creating the directory has to fail.
  dialogs.answer(saved("a-file") / "case.csv");
  EXPECT_TRUE(error_of("export_lease_case_csv", args(active, lease_id)).starts_with("Cannot create directory: "));
  EXPECT_EQ(read_file(register_path(dir.path())) + read_file(workspace_path(dir.path())), store_before);
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1) << "only a-file";
}

// Unusable characters become underscores, which are then trimmed at the ends: "=1" turns into "_1"
// and then "1". "#/!" leaves nothing and falls back to "Lease", while a blank number gives
// "Unnamed".
TEST(CaseExportFileName, FromTheStoredLeaseNumber) {
  for (const auto& [number, name] : std::vector<std::pair<std::string, std::string>>{
           {"   ", "Unnamed-case-export.csv"},
           {"#/!", "Lease-case-export.csv"},
           {"LS-001/A", "LS-001_A-case-export.csv"},
           {"=1", "1-case-export.csv"},
       }) {
    EXPECT_EQ(case_export_file_name(number), name) << number;
  }
}

}  // namespace
}  // namespace leasedesk
