// delete_lease, the configuration commands, the path-named file writes and the
// register rollback rule, through their handlers on real files.
#include "commands/register_rollback.h"
#include "records/register_text.h"
#include "native/sha256.h"
#include "companies/company_state.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Starts each test with one register on disk that mixes ownership: two leases of the active
// company, one of another company and one with no company. A command that confuses any of these
// shows up in the ids that remain.
class RegisterCommands : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // The lock is a temporary that ends with this statement, and the id is copied out, so the
    // commands below do not run while it is held.
    active = ctx.state<CompanyState>().lock().value()->active_company_id;
    // Creating a company also makes it the active one, which is why the next line has to switch
    // back. It leaves one audit event behind, the one counted after the delete.
    other = ok("create_company", {{"name", "Other"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})["id"];
    ok("set_active_company", {{"id", active}});
    LeasePortfolio portfolio;
    portfolio.leases = {stored_lease("lease-1", active), stored_lease("lease-2", other),
                        stored_lease("lease-3", std::nullopt), stored_lease("lease-4", active)};
    // Written straight to the store and not through save_lease, so these leases add nothing to the
    // audit log.
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  }
  // The company is a parameter, not taken from the fixture, so that a test can send one that is no
  // longer active.
  OrderedJson delete_request(const std::string& id, const std::string& company) {
    return {{"request", {{"id", id}, {"activeCompanyId", company}}}};
  }
  std::size_t workspace_audit_size() { return ctx.state<CompanyState>().lock().value()->audit_log.size(); }
  std::string active, other;
};

// The file and the reply differ on purpose: three leases stay in the register, but the reply lists
// just lease-4, since lease-2 is another company's and lease-3 has none.
TEST_F(RegisterCommands, DeleteLeaseRemovesOnlyThatLeaseAndAnswersTheActiveCompanysRest) {
  const OrderedJson reply = ok("delete_lease", delete_request("lease-1", active));
  EXPECT_EQ(lease_ids(register_file(dir.path())), (std::vector<std::string>{"lease-2", "lease-3", "lease-4"}));
  // Collecting the keys in order and comparing the whole list pins their order and also proves
  // that the readiness members of a get_leases view are absent here.
  std::vector<std::string> keys;
  for (auto it = reply.begin(); it != reply.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "registerName", "leases"}));
  ASSERT_EQ(reply["leases"].size(), 1u);
  EXPECT_EQ(reply["leases"][0]["id"], "lease-4");
  EXPECT_FALSE(reply["leases"][0].contains("resultReadiness"));
  // Switching the active company back in SetUp and the delete itself both leave the count at 1.
  EXPECT_EQ(workspace_audit_size(), 1u) << "no audit event: only the create of the second company";
}

TEST_F(RegisterCommands, DeleteLeaseRefusalsLeaveTheRegisterAsItWas) {
  const std::string before = read_file(register_path(dir.path()));
  struct Case {
    std::string id;
    std::string company;
    std::string error;
  };
  // lease-1 does not belong to the other company either, yet the answer is about the changed
  // company, so a stale request is reported ahead of ownership. lease-3 shows that a lease without
  // a company is refused like a foreign one.
  for (const Case& c : {Case{"lease-1", other, "Active company changed. Refresh the workspace and try again."},
                        Case{"lease-9", active, "Lease 'lease-9' not found in portfolio."},
                        Case{"lease-2", active, "Lease does not belong to the active company."},
                        Case{"lease-3", active, "Lease does not belong to the active company."}}) {
    EXPECT_EQ(error_of("delete_lease", delete_request(c.id, c.company)), c.error) << c.id;
  }
  // Comparing bytes, not parsed leases, also catches a refusal that rewrites the same values in
  // another layout.
  EXPECT_EQ(read_file(register_path(dir.path())), before);
}

TEST_F(RegisterCommands, AppConfigCommandsKeepWhatIsStored) {
  // With no file the defaults are answered, and the check after the read proves that asking for
  // them does not create one.
  fs::remove(app_config_path(dir.path()));
  EXPECT_EQ(ok("get_app_config").dump(),
            R"({"theme":"light","defaultCurrency":"ZAR","eulaAccepted":false,"eulaVersionAccepted":null})");
  EXPECT_FALSE(fs::exists(app_config_path(dir.path())));

  // Only the theme is sent; the other three members come back as their defaults.
  EXPECT_TRUE(call("save_app_config", {{"config", {{"theme", "dark"}}}}).ok());
  EXPECT_EQ(ok("get_app_config").dump(),
            R"({"theme":"dark","defaultCurrency":"ZAR","eulaAccepted":false,"eulaVersionAccepted":null})");
  // The array form, and a currency that is no code at all: kept exactly as given.
  EXPECT_TRUE(call("save_app_config", {{"config", {"light", "rand", true, "2"}}}).ok());
  const std::string stored = read_file(app_config_path(dir.path()));
  EXPECT_EQ(ok("get_app_config").dump(),
            R"({"theme":"light","defaultCurrency":"rand","eulaAccepted":true,"eulaVersionAccepted":"2"})");
  EXPECT_EQ(read_file(app_config_path(dir.path())), stored) << "reading never rewrites the file";

  // Unlike the other members, theme has no default when it is missing. The column is that of the
  // closing brace: the quoted key ends at 18, the colon is 19, the space 20, the quoted value 21
  // to 25, the brace 26.
  write_file(app_config_path(dir.path()), R"({"defaultCurrency": "USD"})");
  EXPECT_EQ(error_of("get_app_config"), "App config contains invalid JSON: missing field `theme` at line 1, column 26");
}

TEST_F(RegisterCommands, RegisterPathAndThePortfolioWorkbookExport) {
  EXPECT_EQ(ok("get_lease_register_path"), OrderedJson((dir.path() / "lease_register.json").string()));
  // This refusal is an object with a code and a message, not a plain sentence, so the whole error
  // is dumped and compared.
  auto refused = call("export_leases_to_excel");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().dump(),
            R"({"code":"portfolioExportUnavailable","message":"Portfolio Excel export is unavailable until the )"
            R"(production workbook controls are complete."})");
}

TEST_F(RegisterCommands, PathNamedWritesFollowThePolicy) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  // Both writers refuse a relative path with the same sentence, whatever the contents.
  EXPECT_EQ(error_of("write_text_file", {{"path", "reports/out.csv"}, {"contents", "x"}}),
            "Refused to write: the path must be an absolute path inside your user folder.");
  EXPECT_EQ(error_of("write_binary_file", {{"path", "reports/out.bin"}, {"bytes", {1, 2}}}),
            "Refused to write: the path must be an absolute path inside your user folder.");
  const fs::path target = dir.path() / "out.txt";  // the temporary folder is allowed
  EXPECT_TRUE(call("write_text_file", {{"path", target.string()}, {"contents", "h\xC3\xA9"}}).ok());
  EXPECT_EQ(read_file(target), "h\xC3\xA9");
  // The same target is used again, so this also shows that a second write replaces the first
  // file's contents.
  EXPECT_TRUE(call("write_binary_file", {{"path", target.string()}, {"bytes", {0, 255, 10}}}).ok());
  // The explicit length of 3 is needed: built from the literal alone, the string would end at the
  // leading zero byte and be empty.
  EXPECT_EQ(read_file(target), std::string("\x00\xFF\n", 3));
}

// Walks one folder through the four outcomes in turn: restored, skipped because the register
// changed, skipped because it cannot be read, and failed while writing. Each step sets up the
// register file it needs, so the steps must keep their order.
TEST(RegisterRollback, RestoresOnlyWhenTheFileStillHoldsTheChange) {
  TempDir dir;
  LeasePortfolio previous, written, newer;
  previous.leases = {stored_lease("lease-1", "c")};
  written.leases = {stored_lease("lease-1", "c"), stored_lease("lease-2", "c")};
  newer.leases = {stored_lease("lease-9", "c")};

  ASSERT_TRUE(save_lease_portfolio(dir.path(), written).ok());
  // The sentence starts with a space because it is appended to the error of the command that
  // failed.
  EXPECT_EQ(roll_back_register(dir.path(), previous, written), " The lease portfolio change was rolled back.");
  EXPECT_EQ(register_file(dir.path()), previous);

  ASSERT_TRUE(save_lease_portfolio(dir.path(), newer).ok());
  EXPECT_EQ(roll_back_register(dir.path(), previous, written),
            " The lease portfolio changed after this save attempt, so rollback was skipped to protect a newer write.");
  EXPECT_EQ(register_file(dir.path()), newer);

  // A register that does not parse cannot be compared with the written one, so it is left alone,
  // byte for byte.
  write_file(register_path(dir.path()), "{");
  const std::string skipped = roll_back_register(dir.path(), previous, written);
  EXPECT_TRUE(skipped.starts_with(" The current lease portfolio could not be verified before rollback: Lease portfolio "
                                  "contains invalid JSON: "))
      << skipped;
  EXPECT_TRUE(skipped.ends_with(" Rollback was skipped to protect any newer write.")) << skipped;
  EXPECT_EQ(read_file(register_path(dir.path())), "{");

  ASSERT_TRUE(save_lease_portfolio(dir.path(), written).ok());
  // A directory under the temp file's name makes the write fail while the register itself stays
  // readable, so the comparison passes and the restore is what breaks.
  fs::create_directory(dir.path() / "lease_register.tmp");
  const std::string failed = roll_back_register(dir.path(), previous, written);
  EXPECT_TRUE(failed.starts_with(" The lease portfolio rollback also failed: Cannot write temp file: ")) << failed;
}

// The same rule for a register written piece by piece, known by its bytes' fingerprint.
TEST(RegisterRollback, AWrittenRegisterIsKnownByItsBytes) {
  TempDir dir;
  LeasePortfolio previous, written, newer;
  previous.leases = {stored_lease("lease-1", "c")};
  written.leases = {stored_lease("lease-1", "c"), stored_lease("lease-2", "c")};
  newer.leases = {stored_lease("lease-9", "c")};
  // The fingerprint covers the exact text a save puts on disk; the first rollback below succeeds
  // only if the two agree.
  const std::string fingerprint = tolvar::sha256_fingerprint(register_file_text(written));

  ASSERT_TRUE(save_lease_portfolio(dir.path(), written).ok());
  EXPECT_EQ(roll_back_register_written(dir.path(), previous, fingerprint), " The lease portfolio change was rolled back.");
  EXPECT_EQ(register_file(dir.path()), previous);

  // One sentence serves three situations below: a different register, the same values in other
  // bytes, and no file.
  const std::string changed =
      " The lease portfolio changed after this save attempt, so rollback was skipped to protect a newer write.";
  ASSERT_TRUE(save_lease_portfolio(dir.path(), newer).ok());
  EXPECT_EQ(roll_back_register_written(dir.path(), previous, fingerprint), changed);
  EXPECT_EQ(register_file(dir.path()), newer);
  // The same values in other bytes are another write.
  write_file(register_path(dir.path()), write_portfolio_json(written));
  EXPECT_EQ(roll_back_register_written(dir.path(), previous, fingerprint), changed);
  // A missing register counts as changed, not as unreadable, and the rollback must not bring it
  // back.
  fs::remove(register_path(dir.path()));
  EXPECT_EQ(roll_back_register_written(dir.path(), previous, fingerprint), changed);
  EXPECT_FALSE(fs::exists(register_path(dir.path())));

  // A directory in the register's place exists but cannot be read as a file, which gives the
  // unverified answer instead of the changed one. The file had to be removed first to free the
  // name.
  fs::create_directory(register_path(dir.path()));
  const std::string unread = roll_back_register_written(dir.path(), previous, fingerprint);
  EXPECT_TRUE(unread.starts_with(" The current lease portfolio could not be verified before rollback: Cannot read "
                                 "lease portfolio: "))
      << unread;
  EXPECT_TRUE(unread.ends_with(" Rollback was skipped to protect any newer write.")) << unread;
}

TEST(SameJsonValue, NumbersOfDifferentKindsDiffer) {
  using tolvar::Json;
  struct Case {
    Json a, b;
    bool same;
  };
  // 1 and 1.0 count as different although they are numerically equal. The order of object members
  // does not matter, the order of array elements does, and a null member is not the same as a
  // missing one.
  for (const Case& c : {Case{Json(1u), Json(1u), true}, Case{Json(1u), Json(1.0), false},
                        Case{Json(-1), Json(-1.0), false}, Case{Json(1.5), Json(1.5), true},
                        Case{Json::parse(R"({"a":1,"b":[1,"x"]})"), Json::parse(R"({"b":[1,"x"],"a":1})"), true},
                        Case{Json::parse(R"([1,2])"), Json::parse(R"([2,1])"), false},
                        Case{Json::parse(R"({"a":null})"), Json::parse(R"({})"), false},
                        Case{Json("x"), Json("x "), false}}) {
    EXPECT_EQ(same_json_value(c.a, c.b), c.same) << c.a.dump() << " vs " << c.b.dump();
  }
}

}  // namespace
}  // namespace leasedesk
