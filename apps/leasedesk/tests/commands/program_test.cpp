// The description handed to the shell, and the command table behind the real bridge:
// names, kinds, the page's grants, argument errors that name key and command, and the
// poisoned company-state lock.
#include "companies/company_state.h"

#include "../support/native_test_support.h"
#include "native/testing/test_loop.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::testing::invoke;
using tolvar::testing::TestLoop;
using tolvar::OrderedJson;

// The validation at the top is fatal on failure, so the exact values below are compared only for a
// description that the shell's own check accepts.
TEST(LeasedeskProgram, IdentityWindowAndPolicy) {
  tolvar::shell::Program program = describe_leasedesk();
  ASSERT_TRUE(program.validate().ok()) << program.validate().error();
  EXPECT_EQ(program.name(), "leasedesk");
  EXPECT_EQ(program.product_name(), "Tolvar");
  EXPECT_EQ(program.identifier(), "com.tolvar.leasedesk");
  EXPECT_EQ(program.version(), "0.2.1");
  const auto& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Leasedesk");
  // Width and height are compared as one pair, so a failure shows both numbers together, here and
  // for the minimum size.
  EXPECT_EQ(std::pair(window.width, window.height), std::pair(1200, 800));
  EXPECT_EQ(std::pair(window.min_width, window.min_height), std::pair(900, 600));
  EXPECT_TRUE(window.centered);
  EXPECT_TRUE(window.resizable);
  EXPECT_EQ(window.page, "/index.html");
  // The policy is compared as one exact string. The two literals join into one, and the space that
  // ends the first keeps img-src and connect-src apart, so a changed order or spacing fails as
  // surely as a changed source.
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "connect-src 'self'");
  EXPECT_NE(program.served_file("/index.html"), nullptr);
  // The save dialog of the archive and export commands, and the dialog and opener
  // services the page's grants name; nothing else.
  using tolvar::shell::Service;
  for (auto service : {Service::SaveDialog, Service::OpenDialog, Service::MessageDialog, Service::Opener}) {
    EXPECT_TRUE(program.offers(service));
  }
  // A service is checked only if it stands in one of these two loops, so one that the program
  // starts or stops offering has to move between the lists.
  for (auto service : {Service::FolderDialog, Service::NativeAlerts, Service::ShowInFolder, Service::ProcessStart,
                       Service::Downloads, Service::Printing}) {
    EXPECT_FALSE(program.offers(service));
  }
}

// Names go into a vector because their order is part of the check. The task pool commands go into
// a set, since their order is already covered by the names.
TEST(LeasedeskProgram, TheWholeCatalogueInOrderWithItsKinds) {
  tolvar::shell::Program program = describe_leasedesk();
  std::vector<std::string> names;
  std::set<std::string> async;
  for (const auto& spec : program.commands()) {
    names.push_back(spec.name);
    if (spec.run_on == tolvar::shell::RunOn::TaskPool) async.insert(spec.name);
  }
  // The count is written out as well as compared through catalogue_commands(), so a command
  // dropped from both the program and that helper list still fails here.
  EXPECT_EQ(names.size(), 27u);
  EXPECT_EQ(names, catalogue_commands());
  // Equality of the sets works both ways: a listed command that leaves the task pool fails, and so
  // does an unlisted one that starts to run on it.
  EXPECT_EQ(async, (std::set<std::string>{"delete_lease_with_archive", "save_lease_import_template",
                                          "export_lease_case_csv", "export_audit_trail_csv",
                                          "delete_entity_with_archive"}));
  // Near misses of real names: other letter case, a lost last letter, a trailing space, a bare
  // prefix and an added character. Lookup and grant must both match the whole name exactly.
  for (const char* other : {"GET_COMPANIES", "Get_companies", "get_companie", "get_companies ", "get", "save_lease2"}) {
    EXPECT_EQ(program.find_command(other), nullptr) << other;
    EXPECT_FALSE(program.permits(other)) << other;
  }
}

// Walks the full catalogue and collects what the grants leave out, so a newly added command must
// be either granted or listed here as refused.
TEST(LeasedeskProgram, ThePageIsGrantedItsCommandsAndTheImport) {
  tolvar::shell::Program program = describe_leasedesk();
  std::set<std::string> refused;
  for (const auto& name : catalogue_commands()) {
    if (!program.permits(name)) refused.insert(name);
  }
  EXPECT_EQ(refused, (std::set<std::string>{"delete_lease", "delete_company", "write_text_file", "write_binary_file",
                                            "get_lease_register_path", "export_leases_to_excel"}));
  // The 27 commands of the catalogue less the 6 refused above leave 21 for the page.
  EXPECT_EQ(page_commands().size(), 21u);
}

// The program behind the real bridge, after its start-up, in a temporary folder.
class BridgeTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // program that did not start.
  void SetUp() override { ASSERT_TRUE(start_up(ctx).ok()); }
  tolvar::shell::Reply call(const std::string& name, const std::string& args = "{}") {
    return invoke(bridge, loop, name, args);
  }
  // Gives the bare text when the error is a JSON string, without the quotes that dump() would add,
  // and the dumped JSON for other errors. A reply that succeeded is recorded as a failure and
  // gives an empty string, so the caller can go on to its next case.
  std::string error_text(const tolvar::shell::Reply& reply) {
    EXPECT_FALSE(reply.ok()) << (reply.ok() ? reply.value().dump() : "");
    return reply.ok() ? "" : (reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump());
  }

  // The order of these members matters: ctx is built from program and the path of dir, and bridge
  // from program, ctx and loop. Destruction runs the other way, so the bridge goes first and the
  // folder last.
  TempDir dir;
  tolvar::shell::Program program = describe_leasedesk();
  // The override puts the program's data in the temporary folder, which is where the tests look
  // for the workspace and register files.
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.data_dir_override = dir.path()}};
  TestLoop loop;
  tolvar::shell::Bridge bridge{program, ctx, loop};
};

// Refused calls are judged by their message and also by their effects: the workspace file, the
// companies in memory and the files on disk must all be as they were.
TEST_F(BridgeTest, UnknownAndUngrantedCommandsNeverReachABody) {
  // Start-up leaves one company, so this makes two. The count of 2 at the end then shows that no
  // delete got through.
  ASSERT_TRUE(call("create_company", R"({"name":"Second","framework":"fullIfrs","financialYearEndMonth":2})").ok());
  // Read after the second company is created, so the comparison at the end covers only the refused
  // calls.
  const std::string workspace_before = read_file(dir.path() / "tolvar_workspace.json");
  // The id is copied out, and the guard is a temporary that ends with this statement, so the lock
  // is free again before the calls below.
  const std::string active = ctx.state<CompanyState>().lock().value()->active_company_id;
  const std::string register_path = (dir.path() / "lease_register.json").string();

  struct Case {
    std::string name;
    std::string args;
    std::string error;
  };
  // A command that exists but is not granted is "not allowed", while a name outside the table is
  // "not found", even if it differs only in case or by one letter. The arguments are spliced from
  // raw strings: with the id a, the first case sends {"id":"a"}. It names the real active company,
  // so the refusal cannot come from an unknown id.
  for (const Case& c : {
           Case{"delete_company", R"({"id":")" + active + R"("})",
                "Command delete_company is not allowed by this program's permissions."},
           Case{"delete_lease", R"({"request":{"id":"x","activeCompanyId":")" + active + R"("}})",
                "Command delete_lease is not allowed by this program's permissions."},
           Case{"write_text_file", R"({"path":")" + (dir.path() / "x.txt").string() + R"(","contents":"x"})",
                "Command write_text_file is not allowed by this program's permissions."},
           Case{"write_binary_file", R"({"path":")" + (dir.path() / "x.bin").string() + R"(","bytes":[1]})",
                "Command write_binary_file is not allowed by this program's permissions."},
           Case{"DELETE_COMPANY", R"({"id":")" + active + R"("})", "Command DELETE_COMPANY not found."},
           Case{"delete_compan", R"({"id":")" + active + R"("})", "Command delete_compan not found."},
           Case{"remove_everything", "{}", "Command remove_everything not found."},
       }) {
    EXPECT_EQ(error_text(call(c.name, c.args)), c.error);
  }
  EXPECT_EQ(read_file(dir.path() / "tolvar_workspace.json"), workspace_before);
  EXPECT_EQ(ctx.state<CompanyState>().lock().value()->companies.size(), 2u);
  EXPECT_FALSE(fs::exists(dir.path() / "x.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "x.bin"));
  EXPECT_FALSE(fs::exists(register_path));
}

// Covers three kinds of message: a missing key, a value of the wrong type or range, and a field
// missing inside an object. In the last kind the outer key is named first and the inner field
// follows in backticks.
TEST_F(BridgeTest, ArgumentErrorsNameTheKeyAndTheCommand) {
  // Every command that takes arguments, called with none: its first key is named.
  struct Case {
    std::string name;
    std::string args;
    std::string error;
  };
  // The write cases name this path but each fails on another argument, so the file must still be
  // absent at the end.
  const std::string x = (dir.path() / "x").string();
  // Arguments are read in order and the first bad one is reported. With no keys write_text_file
  // names path, and once path is given it names contents. The values 256 and -1 lie just outside
  // the byte range 0 to 255, and a null id counts as a wrong type, not as a missing key.
  std::vector<Case> cases = {
      {"compile_lease", "{}", "Invalid argument 'input' for command compile_lease: the key is missing."},
      {"save_lease", "{}", "Invalid argument 'request' for command save_lease: the key is missing."},
      {"delete_lease", "{}", "Invalid argument 'request' for command delete_lease: the key is missing."},
      {"delete_lease_with_archive", "{}",
       "Invalid argument 'leaseId' for command delete_lease_with_archive: the key is missing."},
      {"delete_lease_with_archive", R"({"leaseId":"l"})",
       "Invalid argument 'activeCompanyId' for command delete_lease_with_archive: the key is missing."},
      {"modify_lease", "{}", "Invalid argument 'request' for command modify_lease: the key is missing."},
      {"generate_consolidated_disclosure", "{}",
       "Invalid argument 'request' for command generate_consolidated_disclosure: the key is missing."},
      {"write_text_file", "{}", "Invalid argument 'path' for command write_text_file: the key is missing."},
      {"write_text_file", R"({"path":")" + x + R"("})",
       "Invalid argument 'contents' for command write_text_file: the key is missing."},
      {"write_binary_file", R"({"path":")" + x + R"(","bytes":[1,256]})",
       "Invalid argument 'bytes' for command write_binary_file: expected an array of integers from 0 to 255."},
      {"write_binary_file", R"({"path":")" + x + R"(","bytes":[-1]})",
       "Invalid argument 'bytes' for command write_binary_file: expected an array of integers from 0 to 255."},
      {"import_leases", "{}", "Invalid argument 'request' for command import_leases: the key is missing."},
      {"export_lease_case_csv", "{}",
       "Invalid argument 'activeCompanyId' for command export_lease_case_csv: the key is missing."},
      {"export_audit_trail_csv", "{}",
       "Invalid argument 'contents' for command export_audit_trail_csv: the key is missing."},
      {"export_audit_trail_csv", R"({"contents":"a","suggestedName":7})",
       "Invalid argument 'suggestedName' for command export_audit_trail_csv: expected a string."},
      {"save_app_config", "{}", "Invalid argument 'config' for command save_app_config: the key is missing."},
      {"save_app_config", R"({"config":{}})",
       "Invalid argument 'config' for command save_app_config: missing field `theme`."},
      {"create_company", R"({"name":"N","framework":"fullIfrs"})",
       "Invalid argument 'financialYearEndMonth' for command create_company: the key is missing."},
      {"create_company", R"({"name":"N","framework":"fullIfrs","financialYearEndMonth":-1})",
       "Invalid argument 'financialYearEndMonth' for command create_company: expected an integer from 0 to "
       "4294967295."},
      {"create_company", R"({"name":7,"framework":"fullIfrs","financialYearEndMonth":1})",
       "Invalid argument 'name' for command create_company: expected a string."},
      {"set_active_company", R"({"id":null})",
       "Invalid argument 'id' for command set_active_company: expected a string."},
      {"delete_company", "{}", "Invalid argument 'id' for command delete_company: the key is missing."},
      {"delete_entity_with_archive", "{}",
       "Invalid argument 'entityId' for command delete_entity_with_archive: the key is missing."},
      {"delete_lease", R"({"request":{"id":"x"}})",
       "Invalid argument 'request' for command delete_lease: missing field `activeCompanyId`."},
  };
  // Ungranted commands never get as far as their arguments through the bridge, so
  // those are read by their handlers directly, as the bridge would after the grant.
  for (const Case& c : cases) {
    // Many commands appear more than once, so the trace adds the name and the arguments to a
    // failure.
    SCOPED_TRACE(c.name + " " + c.args);
    tolvar::shell::Reply reply = program.permits(c.name)
                                     ? call(c.name, c.args)
                                     : program.find_command(c.name)->handler(ctx, tolvar::parse_json_strict_ordered(c.args).value());
    EXPECT_EQ(error_text(reply), c.error);
  }
  EXPECT_FALSE(fs::exists(x));
  // Each create_company case failed on its arguments, so only the company from start-up remains.
  EXPECT_EQ(ctx.state<CompanyState>().lock().value()->companies.size(), 1u);
}

// Builds its own program instead of using BridgeTest, because the extra command and its grant are
// added before the context and the bridge are constructed.
TEST(PoisonedLock, LockCommandsRefuseWhileTheOthersKeepWorking) {
  TempDir dir;
  tolvar::shell::Program program = describe_leasedesk();
  // A fault injected into a command while it holds the company-state lock.
  program.command("fault_while_holding_the_lock", [](tolvar::shell::Context& ctx) -> tolvar::Status {
    // The guard stays in scope until the throw below unwinds it, and a lock released that way is
    // left poisoned. Were the guard released before the throw, the later calls would not be
    // refused.
    auto held = ctx.state<CompanyState>().lock();
    if (!held) return tolvar::fail(held.error());
    (*held)->active_company_id = "half-done";
    throw std::runtime_error("injected fault");
  });
  // The page's commands are passed along with the extra one, so the cases below still get past the
  // grant check and reach the lock.
  std::vector<std::string> granted = page_commands();
  granted.push_back("fault_while_holding_the_lock");
  program.permission_set("lease-app-commands", granted);
  tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir.path()});
  ASSERT_TRUE(start_up(ctx).ok());
  TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  // Taken before the fault, so the comparison near the end would show both a half-done id written
  // to disk and any change by a refused command.
  const std::string workspace_before = read_file(dir.path() / "tolvar_workspace.json");

  // The exception does not escape the bridge. It comes back as an error reply that holds the
  // command's name and the exception's text.
  auto fault = invoke(bridge, loop, "fault_while_holding_the_lock", "{}");
  ASSERT_FALSE(fault.ok());
  EXPECT_EQ(fault.error(), OrderedJson("Command fault_while_holding_the_lock ended unexpectedly: injected fault"));

  struct Case {
    std::string name;
    std::string args;
  };
  // Already JSON text, so it is spliced into the arguments below without quotes and arrives as an
  // object.
  const std::string input = lease_input_json().dump();
  // The arguments are complete and well formed, since a bad one could give an argument error in
  // place of the lock's message. Several use half-done, the id the fault left in memory, so a
  // command that ignored the poisoning would find it as the active company.
  for (const Case& c : {Case{"get_companies", "{}"},
                        Case{"create_company", R"({"name":"After","framework":"ifrsSme","financialYearEndMonth":2})"},
                        Case{"set_active_company", R"({"id":"half-done"})"},
                        Case{"get_leases", "{}"},
                        Case{"get_lease_register", "{}"},
                        Case{"get_lease", R"({"leaseId":"l"})"},
                        Case{"compile_lease", R"({"input":)" + input + "}"},
                        Case{"save_lease", R"({"request":{"id":null,"activeCompanyId":"half-done","input":)" + input + "}}"},
                        Case{"modify_lease",
                             R"({"request":{"leaseId":"l","activeCompanyId":"half-done","modification":)"
                             R"({"modificationType":"cpiIndexEscalation","effectiveDate":"2025-02-01",)"
                             R"("newPaymentAmount":1,"description":""}}})"},
                        Case{"delete_lease_with_archive", R"({"leaseId":"l","activeCompanyId":"half-done"})"},
                        Case{"delete_entity_with_archive", R"({"entityId":"half-done"})"},
                        Case{"export_lease_case_csv", R"({"activeCompanyId":"half-done","leaseId":"l"})"}}) {
    auto reply = invoke(bridge, loop, c.name, c.args);
    ASSERT_FALSE(reply.ok()) << c.name;
    EXPECT_EQ(reply.error(), OrderedJson("Company state lock poisoned.")) << c.name;
  }
  // Handlers the page is not granted take the same lock.
  for (const Case& c : {Case{"delete_company", R"({"id":"x"})"},
                        Case{"delete_lease", R"({"request":{"id":"x","activeCompanyId":"y"}})"}}) {
    // Calling the handler directly passes by the grant check, which would otherwise answer before
    // the lock is tried.
    auto reply = program.find_command(c.name)->handler(ctx, tolvar::parse_json_strict_ordered(c.args).value());
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), OrderedJson("Company state lock poisoned.")) << c.name;
  }
  // The id set by the fault stayed in memory, and none of the refused commands saved it.
  EXPECT_EQ(read_file(dir.path() / "tolvar_workspace.json"), workspace_before);

  // The config commands keep working after the fault, for writing as well as reading: the theme
  // starts as light, is saved as dark and is read back as dark.
  auto config = invoke(bridge, loop, "get_app_config", "{}");
  ASSERT_TRUE(config.ok()) << config.error().dump();
  EXPECT_EQ(config.value()["theme"], "light");
  ASSERT_TRUE(invoke(bridge, loop, "save_app_config", R"({"config":{"theme":"dark"}})").ok());
  EXPECT_EQ(invoke(bridge, loop, "get_app_config", "{}").value()["theme"], "dark");
  // Not granted to the page, so it is called through its handler. It answers with the path alone,
  // although no lease has been saved in this test.
  auto path = program.find_command("get_lease_register_path")->handler(ctx, OrderedJson::object());
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(path.value(), OrderedJson((dir.path() / "lease_register.json").string()));
}

}  // namespace
}  // namespace leasedesk
