// scrubber's description for the shell: identity, window, policy, services and the
// command table.
#include "lib/scrubber_program.h"

#include <gtest/gtest.h>

namespace scrubber {
namespace {
using tolvar::shell::RunOn;
using tolvar::shell::Service;

// The literal values pin what the shell receives, so a change of version, window size or policy in
// the description needs the same change here. validate() is asserted first: a description that
// breaks the shell's own rules ends the test with that error instead of a run of mismatches below.
TEST(ScrubberProgram, IdentityWindowAndPolicy) {
  const tolvar::shell::Program program = describe_scrubber();
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "scrubber");
  EXPECT_EQ(program.product_name(), "Tolvar Scrubber");
  EXPECT_EQ(program.identifier(), "com.tolvar.scrubber");
  EXPECT_EQ(program.version(), "0.2.1");
  const auto& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Scrubber");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_EQ(window.page, "/index.html");
  // One painted surface: no software-GL compositor drawing every frame.
  EXPECT_FALSE(window.composited);
  // Compared as one string, so the order of the directives and the spaces between them count as
  // much as their contents.
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "connect-src 'self'");
  // Ties the window to its content: the path given as window.page above must also be one the
  // program serves.
  EXPECT_NE(program.served_file("/index.html"), nullptr);
}

TEST(ScrubberProgram, OffersOnlyTheServicesThePageUses) {
  const tolvar::shell::Program program = describe_scrubber();
  for (Service used : {Service::OpenDialog, Service::FolderDialog, Service::NativeAlerts, Service::ShowInFolder}) {
    EXPECT_TRUE(program.offers(used));
  }
  // Naming the services that are withheld makes the test fail when one of them is switched on,
  // which the first loop alone would not notice. A service in neither list is not checked.
  for (Service unused : {Service::SaveDialog, Service::MessageDialog, Service::Opener, Service::ProcessStart,
                         Service::Downloads, Service::Printing}) {
    EXPECT_FALSE(program.offers(unused));
  }
}

TEST(ScrubberProgram, DeclaresItsCommandsWithTheSealingOnTheTaskPool) {
  const tolvar::shell::Program program = describe_scrubber();
  // Rows stand in the order the program declares its commands, and the keys of a row in the order
  // the command declares them, because both are compared by position. The four rows that seal or
  // open with a passphrase run on the task pool. The other steps of a gathering (seal_open,
  // seal_append, seal_give_up) stay on the main loop with the file commands.
  const struct { const char* name; RunOn run_on; std::vector<std::string> keys; } expected[] = {
      {"read_file_b64", RunOn::MainLoop, {"path"}},
      {"write_file_b64", RunOn::MainLoop, {"path", "dataB64", "overwrite"}},
      {"read_text_file", RunOn::MainLoop, {"path"}},
      {"read_text_file_recoverable", RunOn::MainLoop, {"path"}},
      {"restore_text_file_from_backup", RunOn::MainLoop, {"path"}},
      {"write_text_file", RunOn::MainLoop, {"path", "contents", "overwrite"}},
      {"path_exists", RunOn::MainLoop, {"path"}},
      {"create_dir_all", RunOn::MainLoop, {"path"}},
      {"list_dir", RunOn::MainLoop, {"path"}},
      {"vault_seal", RunOn::TaskPool, {"passphrase", "plaintext"}},
      {"vault_open", RunOn::TaskPool, {"passphrase", "vaultJson"}},
      {"seal_to_file", RunOn::TaskPool, {"path", "passphrase", "plaintext", "overwrite"}},
      {"seal_open", RunOn::MainLoop, {"path", "overwrite"}},
      {"seal_append", RunOn::MainLoop, {"id", "piece"}},
      {"seal_finish", RunOn::TaskPool, {"id", "passphrase"}},
      {"seal_give_up", RunOn::MainLoop, {"id"}},
      {"show_in_folder", RunOn::MainLoop, {"path"}},
      {"app_version", RunOn::MainLoop, {}},
  };
  // An ASSERT, because the loop indexes the program's table by the length of the expected one and
  // would read past its end if a command were missing. It also catches a command that was added
  // without a row here.
  ASSERT_EQ(program.commands().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& spec = program.commands()[i];
    EXPECT_EQ(spec.name, expected[i].name);
    EXPECT_EQ(spec.run_on, expected[i].run_on) << spec.name;
    EXPECT_EQ(spec.keys, expected[i].keys) << spec.name;
    EXPECT_TRUE(program.permits(spec.name)) << spec.name;
  }
  // Command names are matched by exact case: this one differs from app_version only in its first
  // letter.
  EXPECT_FALSE(program.permits("App_version"));
}

}  // namespace
}  // namespace scrubber
