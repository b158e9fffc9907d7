// fuelbook's description for the shell: identity, window, policy with this build's
// script hashes, the commands the page may call and their argument limits, and a
// command outside the permission set refused before any handler.
#include "commands/sheet_command_fixture.h"

#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/describe.h"

namespace fuelbook::testing {
namespace {

using tolvar::OrderedJson;

TEST(FuelbookProgram, IdentityWindowAndPolicy) {
  tolvar::shell::Program program = describe_fuelbook();
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "fuelbook");
  EXPECT_EQ(program.product_name(), "Tolvar Fuelbook");
  EXPECT_EQ(program.identifier(), "com.tolvar.fuelbook");
  EXPECT_EQ(program.version(), "0.2.1");
  const auto& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Fuelbook");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_EQ(window.page, "/index.html");
  // One painted surface: no software-GL compositor drawing every frame.
  EXPECT_FALSE(window.composited);
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self' blob:; style-src 'self' "
            "'unsafe-inline'; font-src 'self' data:; img-src 'self' data:; connect-src 'self'");
  using tolvar::shell::Service;
  for (Service s : {Service::SaveDialog, Service::OpenDialog, Service::MessageDialog, Service::NativeAlerts,
                    Service::Opener, Service::Downloads}) {
    EXPECT_TRUE(program.offers(s));
  }
  EXPECT_FALSE(program.offers(Service::ProcessStart));
  EXPECT_FALSE(program.offers(Service::FolderDialog));
}

TEST(FuelbookProgram, EveryDeclaredCommandIsGrantedAndTheExportsTakeLongerArguments) {
  tolvar::shell::Program program = describe_fuelbook();
  const OrderedJson described = tolvar::shell::describe_commands(program);
  std::vector<std::string> names;
  for (const auto& command : described["commands"]) {
    names.push_back(command["name"]);
    EXPECT_TRUE(program.permits(command["name"].get<std::string>())) << command.dump();
    const bool export_command = command["name"].get<std::string>().starts_with("export_diesel_");
    EXPECT_EQ(command.contains("maxArgumentBytes"), export_command) << command.dump();
    if (export_command) {
      // A 100 MiB workbook as Base64 with its keys and a long name fits.
      EXPECT_GE(command["maxArgumentBytes"].get<std::size_t>(), 139810136u + 4096u);
    }
  }
  EXPECT_EQ(names, page_commands());
  EXPECT_FALSE(program.permits("Load_Diesel_Workspace"));
}

TEST_F(SheetCommandFixture, AnUnlistedCommandIsRefusedBeforeAnyHandler) {
  tolvar::testing::TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  for (const char* name : {"load_Diesel_workspace", "delete_everything", "read_file_b64"}) {
    const auto reply = tolvar::testing::invoke(bridge, loop, name, "{}");
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), "Command " + std::string(name) + " not found.");
  }
  EXPECT_FALSE(fs::exists(data / "workspace.json"));
}

}  // namespace
}  // namespace fuelbook::testing
