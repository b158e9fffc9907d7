// vatdesk's description for the shell: identity, window, policy with this build's
// script hashes, the embedded page as built, the three granted commands, and the
// storage lock that a fault leaves unusable.
#include "../support.h"

#include "commands/storage_lock.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/content_policy.h"

#include <regex>

using namespace vatdesk::testing;
using tolvar::OrderedJson;
using tolvar::testing::invoke;
using tolvar::testing::TestLoop;

namespace {

// Checks the Program from describe_vatdesk first as plain values, then against the files of the
// web build, then by sending commands through a Bridge. VATDESK_WEB_DIST has to be the build that
// was embedded, or the byte and hash comparisons fail. The last test sets up its own Program,
// Context and Bridge because it adds a command that faults while holding the storage lock, and
// then follows what later commands reply.
TEST(VatdeskProgram, IdentityWindowAndPolicy) {
  tolvar::shell::Program program = vatdesk::describe_vatdesk();
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "vatdesk");
  EXPECT_EQ(program.product_name(), "Tolvar Vatdesk");
  EXPECT_EQ(program.identifier(), "com.tolvar.vatdesk");
  EXPECT_EQ(program.version(), "0.2.1");
  const auto& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Vatdesk");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_TRUE(window.centered);
  EXPECT_EQ(window.page, "/index.html");
  // Painted without compositing: an animation then costs no software GL frame.
  EXPECT_FALSE(window.composited);
  // Written out here instead of using kContentSecurityPolicy, so a change of policy has to be made
  // in both places. The script hashes are not part of this text; they come from
  // extra_script_hashes.
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
            "img-src 'self' data:; connect-src 'self'");
  EXPECT_TRUE(program.offers(tolvar::shell::Service::SaveDialog));
  EXPECT_FALSE(program.offers(tolvar::shell::Service::Opener));
}

TEST(VatdeskProgram, ServesThisBuildsFilesAndHashesItsScripts) {
  tolvar::shell::Program program = vatdesk::describe_vatdesk();
  const fs::path dist = VATDESK_WEB_DIST;
  std::vector<std::string> scripts;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    // Files with a leading dot are left out of the count, which must equal the number of embedded
    // files below.
    if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
    // Served paths start at the build folder and use forward slashes: assets/a.js under dist
    // becomes "/assets/a.js".
    const std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
    const auto* served = program.served_file(path);
    ASSERT_NE(served, nullptr) << path;
    // An unknown path is answered with the page, so a non-null result alone does not show that
    // this file is embedded.
    EXPECT_EQ(served->path, path) << "served another file for " << path;
    EXPECT_EQ(program.files()->read(*served).value(), read_file(entry.path())) << path;
    ++files;
    if (path.ends_with(".js") || path.ends_with(".mjs")) {
      scripts.push_back(tolvar::shell::script_hash_source(read_file(entry.path())));
    }
  }
  // The loop shows that each file on disk is served; equal counts show that nothing else is
  // embedded.
  EXPECT_EQ(files, program.files()->file_count());
  // The page script, the PDF library module and its worker module, and the scripts the
  // page loads on first use (the later pages, the ready ornament, the working-paper builder).
  ASSERT_GE(scripts.size(), 4u);
  std::vector<std::string> extra = program.extra_script_hashes();
  // Directory iteration has no fixed order, so both lists are sorted before they are compared.
  std::sort(extra.begin(), extra.end());
  std::sort(scripts.begin(), scripts.end());
  EXPECT_EQ(extra, scripts);
  // The worker is among the served scripts, under a relative name of assets/.
  bool worker = false;
  for (const auto& entry : fs::directory_iterator(dist / "assets")) {
    worker = worker || std::regex_match(entry.path().filename().string(), std::regex(R"(pdf\.worker.*\.mjs)"));
  }
  EXPECT_TRUE(worker);
  // The working-paper builder, with the spreadsheet library, is a script of its own.
  bool builder = false;
  for (const auto& entry : fs::directory_iterator(dist / "assets")) {
    // regex_match needs the whole name to fit: build-x1.js does, build-x1.js.map does not.
    builder = builder || std::regex_match(entry.path().filename().string(), std::regex(R"(build-[\w-]+\.js)"));
  }
  EXPECT_TRUE(builder);
}

TEST(VatdeskProgram, UnknownPathsAnswerThePage) {
  tolvar::shell::Program program = vatdesk::describe_vatdesk();
  const auto* page = program.served_file("/index.html");
  ASSERT_NE(page, nullptr);
  // Pointers are compared, so these paths must yield the very same entry as the page, not one with
  // equal content.
  EXPECT_EQ(program.served_file("/unknown"), page);
  EXPECT_EQ(program.served_file("/clients/1/periods"), page);
  const std::string html = program.files()->read(*page).value();
  EXPECT_NE(html.find("<title>Tolvar Vatdesk</title>"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);
  // One inline script, allowed by its hash where the page is served: the start-up call
  // for the stored workbook, sent while the page's own script still loads.
  EXPECT_EQ(program.files()->inline_script_hashes(*page).size(), 1u);
  EXPECT_NE(html.find("['load_vat_workbook']"), std::string::npos);
}

class BridgeTest : public ProgramFixture {
 protected:
  // Takes raw JSON text, so a test controls the exact spelling and member order that the bridge
  // receives.
  tolvar::shell::Reply send(const std::string& name, const std::string& args = "{}") {
    return invoke(bridge, loop, name, args);
  }
  TestLoop loop;
  tolvar::shell::Bridge bridge{program, ctx, loop};
};

TEST_F(BridgeTest, OnlyTheThreeCommandsByTheirExactNames) {
  // The comparison covers the order as well as the names, and a fourth command would fail it.
  EXPECT_EQ(vatdesk::page_commands(),
            (std::vector<std::string>{"load_vat_workbook", "save_vat_workbook", "export_vat_workbook"}));
  for (const auto& name : vatdesk::page_commands()) EXPECT_TRUE(program.permits(name)) << name;
  // An answer is ready in case "dialog:save" does reach a dialog; the recorder check at the end
  // would then see it.
  dialogs.enqueue((dir.path() / "x.xlsx").string());
  // The first four differ from a real name only by case, a trailing space or a lost letter. The
  // rest are names for dialogs and the opener, which the page may not call.
  for (const std::string name : {"Load_vat_workbook", "load_vat_workbook ", "LOAD_VAT_WORKBOOK", "load_vat_workboo",
                                 "dialog:save", "dialog:open", "dialog:message", "dialog:confirm", "opener:open"}) {
    // The arguments hold keys for several kinds of command, so a refusal comes from the name and
    // not from a missing argument.
    auto reply = send(name, R"({"options":{"title":"t"},"url":"https://example.org","workbook":1})");
    ASSERT_FALSE(reply.ok()) << name;
    EXPECT_EQ(reply.error(), OrderedJson("Command " + name + " not found.")) << name;
  }
  EXPECT_TRUE(folder_files(dir.path()).empty());
  EXPECT_TRUE(recorder.list().empty()) << recorder.list().dump();
}

TEST_F(BridgeTest, LoadAndSaveRoundTrip) {
  ASSERT_TRUE(send("save_vat_workbook", R"({"workbook":{"b":[1,{"d":1,"c":2}],"a":null}})").ok());
  auto loaded = send("load_vat_workbook");
  ASSERT_TRUE(loaded.ok());
  // Compared as text to fix the order: members inside the workbook are sorted at each depth, array
  // elements stay in place, and the reply's own three members keep their fixed order.
  EXPECT_EQ(tolvar::write_json_compact(loaded.value()),
            R"({"workbook":{"a":null,"b":[1,{"c":2,"d":1}]},"recoveryNotice":null,"recoveredFromBackup":false})");
}

TEST(StorageLock, AFaultWhileHeldRefusesLaterLoadsAndSavesButNotExports) {
  TempDir dir;
  tolvar::shell::Program program = vatdesk::describe_vatdesk();
  // A fault injected into a command while it holds the storage lock.
  program.command("fault_while_holding_the_lock", [](tolvar::shell::Context& ctx) -> tolvar::Status {
    // The result has to stay alive until the throw, so that the exception leaves while the lock is
    // held.
    auto held = ctx.state<vatdesk::StorageLock>().lock();
    if (!held) return tolvar::fail(held.error());
    throw std::runtime_error("injected fault");
  });
  // Registering the command is not enough: it must also be in the permission set, next to the
  // three page commands.
  std::vector<std::string> granted = vatdesk::page_commands();
  granted.push_back("fault_while_holding_the_lock");
  program.permission_set("vat-app-commands", granted);
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs(recorder);
  tolvar::shell::Context ctx(program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()});
  ASSERT_TRUE(program.start_up()(ctx).ok());
  TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  ASSERT_TRUE(invoke(bridge, loop, "save_vat_workbook", R"({"workbook":{"kept":true}})").ok());

  auto fault = invoke(bridge, loop, "fault_while_holding_the_lock", "{}");
  ASSERT_FALSE(fault.ok());
  // The bridge turns the exception into an error reply, so the test can go on sending commands.
  EXPECT_EQ(fault.error(), OrderedJson("Command fault_while_holding_the_lock ended unexpectedly: injected fault"));
  // The second round shows that a refusal does not clear the fault.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(invoke(bridge, loop, "load_vat_workbook", "{}").error(), OrderedJson("Vatdesk storage lock is unavailable."));
    EXPECT_EQ(invoke(bridge, loop, "save_vat_workbook", R"({"workbook":{"lost":true}})").error(),
              OrderedJson("Vatdesk storage lock is unavailable."));
  }
  // The document from before the fault is intact, so neither refused save wrote its "lost" value.
  EXPECT_EQ(read_file(dir.path() / kActive), stored(R"({"kept":true})"));
  const fs::path target = dir.path() / "out.xlsx";
  dialogs.enqueue(target.string());
  // Export still works because it does not depend on the storage lock. The bytes 80 and 75 are the
  // letters P and K in the expected file.
  auto exported = invoke(bridge, loop, "export_vat_workbook", R"({"bytes":[80,75,3,4],"suggestedName":"Acme"})");
  ASSERT_TRUE(exported.ok()) << exported.error().dump();
  EXPECT_EQ(read_file(target), std::string("PK\x03\x04", 4));
}

}  // namespace
