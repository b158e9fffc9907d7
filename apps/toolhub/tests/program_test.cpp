// toolhub's description for the shell: identity, window, policy,
// permission set, command table and the embedded files.
#include "toolhub_program.h"

#include "shell/context.h"
#include "launch.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tolvar;
using namespace tolvar::toolhub;

namespace {

// The order counts as much as the names: a test below compares this list with the command table as
// whole vectors, so a command moved, added or dropped there fails until the same change is made
// here.
const std::vector<std::string> kCommands = {"launch_adk",       "launch_lease", "launch_tax",       "launch_sanitizer",
                                            "launch_vat",       "launch_diesel", "tool_availability"};

}  // namespace

TEST(ToolhubProgram, IdentityWindowAndPolicy) {
  shell::Program program = describe_toolhub();
  // Stops on an invalid description; the second validate() call runs only on that failure, to
  // supply its message.
  ASSERT_TRUE(program.validate()) << program.validate().error();
  EXPECT_EQ(program.name(), "toolhub");
  EXPECT_EQ(program.product_name(), "Tolvar Tools");
  EXPECT_EQ(program.identifier(), "com.tolvar.tools");
  EXPECT_EQ(program.version(), "0.2.1");
  const shell::WindowConfig& window = program.window();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Tolvar Tools");
  EXPECT_EQ(window.width, 1120);
  EXPECT_EQ(window.height, 720);
  EXPECT_EQ(window.min_width, 720);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_EQ(window.page, "/index.html");
  // Painted without compositing: an animation then costs no software GL frame.
  EXPECT_FALSE(window.composited);
  // Compared as one string, so even a reordered directive or a changed space fails. Inline styles
  // are allowed, while script-src stays at 'self', which keeps inline scripts out.
  EXPECT_EQ(program.csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "connect-src 'self'");
  // Programs are started through the shell; no dialog, no opener.
  EXPECT_TRUE(program.offers(shell::Service::ProcessStart));
  EXPECT_FALSE(program.offers(shell::Service::Opener));
  EXPECT_FALSE(program.offers(shell::Service::SaveDialog));
}

TEST(ToolhubProgram, AnswersExactlyItsSevenCommands) {
  shell::Program program = describe_toolhub();
  std::vector<std::string> names;
  for (const auto& spec : program.commands()) {
    names.push_back(spec.name);
    EXPECT_EQ(spec.run_on, shell::RunOn::MainLoop) << spec.name;
  }
  EXPECT_EQ(names, kCommands);
  for (const auto& name : kCommands) EXPECT_TRUE(program.permits(name)) << name;
  // Near misses of real names: other case, a longer name, a bare prefix, and a command the table
  // does not have. Permission and lookup are separate queries, so both must turn each of them
  // down.
  for (const char* other : {"LAUNCH_TAX", "Launch_tax", "launch_taxdesk", "launch", "open_url"}) {
    EXPECT_FALSE(program.permits(other)) << other;
    EXPECT_EQ(program.find_command(other), nullptr) << other;
  }
}

// Runs handlers straight from the command table. The context's executable is this test binary, so
// the tools are looked for in its own folder, and the expected replies hold as long as no
// assetdesk or fuelbook lies there.
TEST(ToolhubProgram, AvailabilityReplyFromTheCommandTable) {
  shell::Program program = describe_toolhub();
  shell::Context context(program, shell::Platform{});
  const shell::CommandSpec* spec = program.find_command("tool_availability");
  ASSERT_NE(spec, nullptr);
  // Arguments the page sends are ignored.
  shell::Reply reply = spec->handler(context, OrderedJson{{"ignored", true}});
  ASSERT_TRUE(reply.ok());
  const OrderedJson& rows = reply.value();
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 6u);
  const auto folder = context.executable_path().value().parent_path();
  EXPECT_EQ(context.executable_path().value().filename(), "toolhub_program_tests");
  // Comparing the compact text rather than single members also pins their order: command,
  // available, reason.
  EXPECT_EQ(write_json_compact(rows[0]),
            R"({"command":"launch_adk","available":false,"reason":"Could not find Assetdesk at ')" +
                (folder / "assetdesk").string() + R"('. Reinstall or rebuild the complete Tolvar Tools suite."})");

  const shell::CommandSpec* launch = program.find_command("launch_diesel");
  ASSERT_NE(launch, nullptr);
  shell::Reply refused = launch->handler(context, OrderedJson::object());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), OrderedJson("Could not find Fuelbook at '" + (folder / "fuelbook").string() +
                                         "'. Reinstall or rebuild the complete Tolvar Tools suite."));
}

TEST(ToolhubProgram, EmbedsThePageItsAssetsTheMarkAndFourFonts) {
  shell::Program program = describe_toolhub();
  const embed::FileTable* files = program.files();
  ASSERT_NE(files, nullptr);
  auto index = files->read("/index.html");
  ASSERT_TRUE(index) << index.error();
  const std::string& html = index.value();
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"UTF-8\" />"), std::string::npos);
  EXPECT_NE(html.find("width=device-width, initial-scale=1"), std::string::npos);
  EXPECT_NE(html.find("<title>Tolvar Tools</title>"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);

  // Both matches hold iterators into html, which refers to the string inside index, so index has
  // to stay alive and unchanged until the last use of style below.
  std::smatch script, style;
  // The group captures the path without its leading "./": src="./assets/app.js" gives
  // assets/app.js, looked up as /assets/app.js. The backslash before the closing quote is needed,
  // since a bare quote right after the group's parenthesis would end the raw string.
  ASSERT_TRUE(std::regex_search(html, script, std::regex(R"(<script type="module"[^>]* src="\./(assets/[^"]+\.js)\")")));
  ASSERT_TRUE(std::regex_search(html, style, std::regex(R"(<link rel="stylesheet"[^>]* href="\./(assets/[^"]+\.css)\")")));
  EXPECT_NE(files->find("/" + script[1].str()), nullptr);
  EXPECT_NE(files->find("/" + style[1].str()), nullptr);
  EXPECT_NE(files->find("/brand/tolvar-tools-mark.svg"), nullptr);
  for (const char* font : {"/fonts/IBMPlexMono-Regular.woff2", "/fonts/IBMPlexMono-SemiBold.woff2",
                           "/fonts/SourceSans3-Variable.woff2", "/fonts/SourceSerif4-ExtraBold.woff2"}) {
    const embed::FileEntry* entry = files->find(font);
    ASSERT_NE(entry, nullptr) << font;
    auto bytes = files->read(*entry);
    ASSERT_TRUE(bytes);
    // A WOFF2 file starts with these four bytes, so this catches an entry that has the right name
    // but other content.
    EXPECT_EQ(bytes.value().substr(0, 4), "wOF2") << font;
  }
  EXPECT_EQ(files->find("/fonts/Outfit-Regular.woff2"), nullptr);
  // index.html, script, style sheet, brand mark and the four fonts: nothing else.
  EXPECT_EQ(files->file_count(), 8u);
  // The style sheet sits in /assets, so ../fonts/ leads to /fonts/, where the table holds the font
  // checked above.
  auto css = files->read("/" + style[1].str());
  ASSERT_TRUE(css);
  EXPECT_NE(css.value().find("url(../fonts/SourceSans3-Variable.woff2)"), std::string::npos);
}
