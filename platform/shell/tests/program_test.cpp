/*
 * Checks what a program description says about itself before it runs: its names, whether it is
 * valid, which commands it permits and which embedded file answers a path. Tests that need a valid
 * description take a fresh one from valid() and change their own copy. Error messages are compared
 * whole, so a reworded message has to change here too.
 */
#include "shell/program.h"
#include "shell_fixture_files.h"

#include <gtest/gtest.h>

namespace tolvar::shell {
namespace {

// The "valid" case below holds this to passing validate() unchanged, so another case's error comes
// from its one change.
Program valid() {
  return Program("checked").files(embedded::shell_fixture_files()).command("one", [](Context&) { return 1; });
}

TEST(ProgramDescription, IdentityDefaultsFromTheName) {
  Program p("vatdesk");
  EXPECT_EQ(p.identifier(), "com.tolvar.vatdesk");
  EXPECT_EQ(p.product_name(), "Tolvar vatdesk");
  // No window title is set here; the title is expected to follow the product name.
  p.product_name("Tolvar Vatdesk");
  EXPECT_EQ(p.window().title, "Tolvar Vatdesk");
  p.identifier("com.tolvar.tools");
  EXPECT_EQ(p.identifier(), "com.tolvar.tools");
}

TEST(ProgramDescription, ValidateRefusesWhatCannotRun) {
  struct Case {
    const char* why;
    std::function<void(Program&)> change;
    const char* error;  // empty: valid
  } cases[] = {
      {"valid", [](Program&) {}, ""},
      {"pre-release version", [](Program& p) { p.version("1.0.0-rc.1"); }, ""},
      {"two-part version", [](Program& p) { p.version("0.2"); }, "the version 0.2 is not a semantic version"},
      {"duplicate command", [](Program& p) { p.command("one", [](Context&) { return 2; }); },
       "command one is declared twice"},
      {"permission for an unknown command", [](Program& p) { p.permission_set("set", {"one", "two"}); },
       "permission set set names unknown command two"},
      {"page not embedded", [](Program& p) { p.window({.title = "t", .page = "/missing.html"}); },
       "the window's page /missing.html is not embedded"},
  };
  for (auto& c : cases) {
    Program p = valid();
    c.change(p);
    const Status s = p.validate();
    // Success becomes an empty text, so one comparison covers both outcomes.
    EXPECT_EQ(s.ok() ? std::string() : s.error(), c.error) << c.why;
  }
  EXPECT_EQ(Program("nofiles").validate().error(), "the program has no embedded files");
}

TEST(ProgramDescription, PermissionsDefaultToEveryDeclaredCommand) {
  Program p = valid();
  EXPECT_TRUE(p.permits("one"));
  EXPECT_FALSE(p.permits("two"));
  // Naming a permission set replaces the default instead of adding to it: "one" is still declared
  // but no longer permitted.
  p.command("two", [](Context&) { return 2; }).permission_set("only-two", {"two"});
  EXPECT_FALSE(p.permits("one"));
  EXPECT_TRUE(p.permits("two"));
}

TEST(ProgramDescription, UnknownPathsAreNotFoundUnlessThePageServesThem) {
  Program exact = valid();
  const auto& files = embedded::shell_fixture_files();
  EXPECT_EQ(exact.served_file("/index.html"), files.find("/index.html"));
  EXPECT_EQ(exact.served_file("/unknown"), nullptr);
  EXPECT_EQ(exact.served_file("/"), nullptr);

  Program routed = valid();
  routed.serve_page_for_unknown_paths();
  // A path that is embedded under its exact name wins over the fallbacks below.
  EXPECT_EQ(routed.served_file("/same-a.txt"), files.find("/same-a.txt"));
  EXPECT_EQ(routed.served_file("/index"), files.find("/index.html"));  // + ".html"
  EXPECT_EQ(routed.served_file("/"), files.find("/index.html"));       // + "/index.html"
  EXPECT_EQ(routed.served_file("/unknown"), files.find("/index.html"));  // the page
}

}  // namespace
}  // namespace tolvar::shell
