// Printing a weekly sheet: the print file's name from the sheet id, the file replaced
// (never written through a link), the opener given the one path, and the save-as form.
#include "commands/sheet_command_fixture.h"

#include <unistd.h>

namespace fuelbook::testing {
namespace {

using tolvar::OrderedJson;

class PrintCommands : public SheetCommandFixture {
 protected:
  // Goes through ok(), so it is for prints expected to succeed; the result is the path of the file
  // written.
  OrderedJson print(const std::string& html, const std::string& name) {
    return ok("open_sheet_print_html", {{"html", html}, {"suggestedName", name}});
  }
  fs::path prints() const { return data / "prints"; }
};

TEST_F(PrintCommands, TheFileIsNamedFromTheSuggestedName) {
  struct Case {
    std::string suggested;
    std::string file;
  };
  // Forbidden characters turn into blanks, and those at the ends are dropped; a name with nothing
  // left falls back to the default. As with the exports, a mixed-case extension is kept as part of
  // the name. The invisible direction mark U+202E is removed outright, not replaced by a blank, so
  // "na" and "me" join up.
  const Case cases[] = {
      {"ACME:T01/2026-W27?", "ACME T01 2026-W27.html"},
      {" */:<>| ", "diesel-week-sheet.html"},
      {"", "diesel-week-sheet.html"},
      {"ACME-T01-2026-W27.html", "ACME-T01-2026-W27.html"},
      {"ACME-T01-2026-W27.HTML", "ACME-T01-2026-W27.html"},
      {"ACME-T01-2026-W27.Html", "ACME-T01-2026-W27.Html.html"},
      {"na\u202Eme", "name.html"},
  };
  for (const Case& c : cases) {
    // Each page holds its own suggested name because some cases end in the same file. Both the
    // blank and the empty name give diesel-week-sheet.html, and only the content shows that the
    // later print was written.
    const OrderedJson path = print("<p>" + c.suggested + "</p>", c.suggested);
    EXPECT_EQ(path, (prints() / c.file).string()) << c.suggested;
    EXPECT_EQ(read_file(prints() / c.file), "<p>" + c.suggested + "</p>") << c.suggested;
  }
}

TEST_F(PrintCommands, APrintOpensTheOneFileItWroteAndARepeatOverwritesIt) {
  const OrderedJson first = print("<p>first</p>", "ACME T01, week 27 (copy)");
  const OrderedJson second = print("<p>second</p>", "ACME T01, week 27 (copy)");
  EXPECT_EQ(first, second);
  EXPECT_EQ(entries_below(prints()), std::set<std::string>{"ACME T01, week 27 (copy).html"});
  EXPECT_EQ(read_file(prints() / "ACME T01, week 27 (copy).html"), "<p>second</p>");
  // The opener gets the path as one argument, spaces and punctuation included.
  EXPECT_EQ(opened_paths(), (std::vector<std::string>{first.get<std::string>(), first.get<std::string>()}));
}

TEST_F(PrintCommands, BlankHtmlIsRefusedBeforeAnyFolderIsMade) {
  // The last value is a no-break space, so the blank test has to know Unicode white space and not
  // just ASCII.
  for (const std::string html : {"", "  \n\t", "\u00A0"}) {
    EXPECT_EQ(error_of("open_sheet_print_html", {{"html", html}, {"suggestedName", "S"}}), "Print HTML was empty.");
  }
  EXPECT_FALSE(fs::exists(prints()));
  EXPECT_TRUE(opened_paths().empty());
}

TEST_F(PrintCommands, PrintsMustBeARealFolder) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  // A link to a real, writable folder would work if it were followed, so the refusal has to come
  // from looking at the link itself.
  fs::create_directory_symlink(elsewhere, prints());
  EXPECT_EQ(error_of("open_sheet_print_html", {{"html", "<p>x</p>"}, {"suggestedName", "S"}}),
            "Cannot create prints folder: prints is not a regular folder");
  EXPECT_TRUE(entries_below(elsewhere).empty());
  // Removing the link leaves its target alone and frees the name for the second case, a plain
  // file.
  fs::remove(prints());
  write_file(prints(), "a file");
  EXPECT_EQ(error_of("open_sheet_print_html", {{"html", "<p>x</p>"}, {"suggestedName", "S"}}),
            "Cannot create prints folder: prints is not a regular folder");
  EXPECT_EQ(read_file(prints()), "a file");
  EXPECT_TRUE(opened_paths().empty());
}

TEST_F(PrintCommands, ALinkAtTheFilesNameIsReplacedNeverFollowed) {
  const fs::path target = dir.path() / "outside.html";
  write_file(target, "kept");
  fs::create_directories(prints());
  // Opening this name for writing would follow the link and overwrite outside.html. Putting a
  // finished file in its place replaces the link itself, so the target keeps its text.
  fs::create_symlink(target, prints() / "S.html");
  print("<p>sheet</p>", "S");
  EXPECT_EQ(read_file(target), "kept");
  EXPECT_FALSE(fs::is_symlink(prints() / "S.html"));
  EXPECT_EQ(read_file(prints() / "S.html"), "<p>sheet</p>");
  EXPECT_EQ(entries_below(prints()), std::set<std::string>{"S.html"});  // no temporary file left
}

TEST_F(PrintCommands, SaveAsWritesWhereTheUserChoseOrNothingOnCancel) {
  const fs::path chosen = dir.path() / "my sheets" / "week.html";
  fs::create_directories(chosen.parent_path());
  // The answer is queued before the call, and its folder already exists. The chosen path decides
  // where the file goes; the suggested name only fills in the dialog.
  dialogs.enqueue(chosen.string());
  EXPECT_EQ(ok("save_sheet_print_html", {{"html", "<p>w</p>"}, {"suggestedName", "ACME/T01"}}), chosen.string());
  EXPECT_EQ(read_file(chosen), "<p>w</p>");
  EXPECT_EQ(opened_paths(), std::vector<std::string>{chosen.string()});
  const OrderedJson dialog = recorder.list()[0];
  EXPECT_EQ(dialog["title"], "Save weekly sheet for print / PDF");
  EXPECT_EQ(dialog["defaultPath"], "ACME T01.html");

  // A cancel answers null and opens nothing. The blank page after it has no dialog answer queued,
  // as it must be refused before a dialog is shown, and the opener's count stays at 1 from the
  // first save.
  dialogs.enqueue(nullptr);
  EXPECT_EQ(ok("save_sheet_print_html", {{"html", "<p>w</p>"}, {"suggestedName", "x"}}), nullptr);
  EXPECT_EQ(error_of("save_sheet_print_html", {{"html", " "}, {"suggestedName", "x"}}), "Print HTML was empty.");
  EXPECT_EQ(opened_paths().size(), 1u);
}

TEST_F(PrintCommands, SaveAsReplacesTheChosenFileWholeInsteadOfTruncatingIt) {
  // A second name of the same file shows the difference: a file rewritten in place
  // changes under both names (and a failed write would leave it cut short); a
  // replacement gives the chosen name new content and leaves the old file whole.
  const fs::path chosen = dir.path() / "week.html";
  const fs::path other_name = dir.path() / "earlier copy.html";
  write_file(chosen, "<p>earlier</p>");
  // Both names now refer to the same file data, until a replacement gives one of them a new file.
  fs::create_hard_link(chosen, other_name);
  dialogs.enqueue(chosen.string());
  EXPECT_EQ(ok("save_sheet_print_html", {{"html", "<p>new</p>"}, {"suggestedName", "x"}}), chosen.string());
  EXPECT_EQ(read_file(chosen), "<p>new</p>");
  EXPECT_EQ(read_file(other_name), "<p>earlier</p>");
  EXPECT_EQ(entries_below(dir.path()).count("week.html"), 1u);
}

}  // namespace
}  // namespace fuelbook::testing
