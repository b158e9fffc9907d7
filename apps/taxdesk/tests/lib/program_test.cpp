// taxdesk's description for the shell: identity, window, policy, the embedded page as
// built, the six granted commands and the services the page may reach.
#include "../support.h"

#include "shell/content_policy.h"
#include "shell/program.h"

#include <algorithm>

using namespace taxdesk::testing;

namespace {

TEST(TaxdeskProgram, IdentityWindowPolicyAndServices) {
  tolvar::shell::Program program = taxdesk::describe_taxdesk();
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "taxdesk");
  EXPECT_EQ(program.product_name(), "Tolvar Taxdesk");
  EXPECT_EQ(program.identifier(), "com.tolvar.taxdesk");
  EXPECT_EQ(program.version(), "0.2.1");
  const auto& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Taxdesk");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_TRUE(window.centered);
  EXPECT_EQ(window.page, "/index.html");
  // Painted without compositing: an animation then costs no software GL frame.
  EXPECT_FALSE(window.composited);
  // Its script heap collected whole: the differences' removed fields do not stay.
  EXPECT_TRUE(window.whole_heap_collections);
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'");
  using tolvar::shell::Service;
  for (Service offered : {Service::SaveDialog, Service::NativeAlerts, Service::Printing}) EXPECT_TRUE(program.offers(offered));
  for (Service refused : {Service::OpenDialog, Service::FolderDialog, Service::MessageDialog, Service::Opener,
                          Service::ShowInFolder, Service::ProcessStart, Service::Downloads}) {
    EXPECT_FALSE(program.offers(refused));
  }
  EXPECT_TRUE(program.services_native_only());
  for (const std::string& command : taxdesk::page_commands()) EXPECT_TRUE(program.permits(command)) << command;
  EXPECT_EQ(taxdesk::page_commands().size(), 6u);
}

TEST(TaxdeskProgram, ServesThisBuildsFilesAndHashesItsScripts) {
  tolvar::shell::Program program = taxdesk::describe_taxdesk();
  const fs::path dist = TAXDESK_WEB_DIST;
  std::vector<std::string> scripts;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
    const std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
    const auto* served = program.served_file(path);
    ASSERT_NE(served, nullptr) << path;
    EXPECT_EQ(program.files()->read(*served).value(), read_file(entry.path())) << path;
    ++files;
    if (path.ends_with(".js") || path.ends_with(".mjs")) {
      scripts.push_back(tolvar::shell::script_hash_source(read_file(entry.path())));
    }
  }
  EXPECT_EQ(files, program.files()->file_count());
  // Only what the page names: the page, its script and sheet, the four fonts, the
  // startup illustration and the build's manifest; the guide's script and sheet; the
  // workbook pages' script, loaded on first use, and the piece it shares with the page;
  // the ready mark's drawings, loaded once the page is drawn; the guide's 33 screenshots
  // and their manifest.
  EXPECT_EQ(files, 9u + 2u + 2u + 1u + 34u);
  ASSERT_FALSE(scripts.empty());
  std::vector<std::string> extra = program.extra_script_hashes();
  std::sort(extra.begin(), extra.end());
  std::sort(scripts.begin(), scripts.end());
  EXPECT_EQ(extra, scripts);
}

}  // namespace
