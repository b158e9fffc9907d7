// assetdesk's description for the shell: identity, window, policy, services and the
// twelve commands, all granted to the page.
#include "support/program_fixture.h"

#include "shell/bridge.h"
#include "native/testing/test_loop.h"

namespace assetdesk::testing {
namespace {

TEST(AssetdeskProgram, IdentityWindowAndPolicy) {
  tolvar::shell::Program program = describe_assetdesk();
  // Asserted first, so an invalid description stops the test with its own reason instead of a run
  // of failed field checks.
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "assetdesk");
  EXPECT_EQ(program.product_name(), "Tolvar Assetdesk");
  EXPECT_EQ(program.identifier(), "com.tolvar.assetdesk");
  EXPECT_EQ(program.version(), "0.2.1");
  const tolvar::shell::WindowConfig& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Assetdesk");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_EQ(window.page, "/index.html");
  // Painted without compositing: an animation then costs no software GL frame.
  EXPECT_FALSE(window.composited);
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "connect-src 'self'");
  // The five directives with their separators add up to 20 + 19 + 34 + 22 + 18 = 113 characters,
  // so a stray or lost space shows here as well.
  EXPECT_EQ(program.csp().size(), 113u);
  using tolvar::shell::Service;
  for (Service s : {Service::SaveDialog, Service::OpenDialog, Service::FolderDialog, Service::MessageDialog,
                    Service::Opener, Service::Printing}) {
    EXPECT_TRUE(program.offers(s));
  }
  for (Service s : {Service::ProcessStart, Service::ShowInFolder, Service::Downloads, Service::NativeAlerts}) {
    EXPECT_FALSE(program.offers(s));
  }
  // The page's files: index.html and the seven fonts.
  ASSERT_NE(program.served_file("/index.html"), nullptr);
  // The bare names are expanded to paths such as /fonts/Outfit-Bold.woff2; a font that is renamed
  // has to change here too.
  for (const char* font : {"IBMPlexMono-Regular", "IBMPlexMono-SemiBold", "Outfit-Regular", "Outfit-Bold",
                           "Outfit-ExtraBold", "SourceSans3-Variable", "SourceSerif4-ExtraBold"}) {
    EXPECT_NE(program.served_file(std::string("/fonts/") + font + ".woff2"), nullptr) << font;
  }
}

TEST(AssetdeskProgram, AnswersItsTwelveCommandsOnTheMainLoop) {
  tolvar::shell::Program program = describe_assetdesk();
  std::vector<std::string> names;
  for (const auto& spec : program.commands()) {
    names.push_back(spec.name);
    EXPECT_EQ(spec.run_on, tolvar::shell::RunOn::MainLoop) << spec.name;
    EXPECT_TRUE(program.permits(spec.name)) << spec.name;
  }
  // Vector equality compares order as well as content, so moving a command in the description
  // fails unless asset_commands() moves with it. The count below catches a command added to both
  // lists at once.
  EXPECT_EQ(names, asset_commands());
  EXPECT_EQ(names.size(), 12u);
}

using AssetdeskBridge = ProgramFixture;

TEST_F(AssetdeskBridge, NamesOutsideThePermissionSetNeverRun) {
  tolvar::testing::TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  // "Load_register" differs from a real command by one capital, so names must match exactly.
  // "dialog:ask" is refused although the program offers message dialogs: offering a service does
  // not admit every name that resembles it.
  for (const char* name : {"process:start", "dialog:ask", "shell:execute", "Load_register", "launch_tax"}) {
    auto reply = tolvar::testing::invoke(bridge, loop, name, "{}");
    ASSERT_FALSE(reply.ok()) << name;
    EXPECT_EQ(reply.error(), std::string("Command ") + name + " not found.");
  }
  // Has to come before the list_registers call, which creates folders; at this point nothing on
  // disk may have been touched by the refused names.
  EXPECT_FALSE(fs::exists(data()));
  // A permitted command through the same bridge shows that the refusals came from the names and
  // not from a bridge that answers nothing.
  auto listed = tolvar::testing::invoke(bridge, loop, "list_registers", "{}");
  EXPECT_TRUE(listed.ok());
}

}  // namespace
}  // namespace assetdesk::testing
