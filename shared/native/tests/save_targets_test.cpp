// Writing to a caller-named path on real files: the folder policy with the program's
// folders and sentences, and the policy of paths the program's own save dialog
// returned or its own data folder, with links refused in both.
#include "native/save_targets.h"

#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

// Each check gets a short text of its own, so a test can tell which one refused the path and not
// just that it was refused.
const SaveRefusals kRefusals{
    .not_absolute = "not absolute",
    .parent_segments = "parent segments",
    .no_parent = "no parent",
    .folder_missing = "folder missing",
    .outside = "outside",
    .not_regular = "not regular",
    .cannot_write = "cannot write: {error}",
};

// Two allowed folders and one outside both, in one private temporary folder.
class SaveTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& folder : {first(), second(), outside(), first() / "reports"}) fs::create_directories(folder);
  }
  fs::path first() const { return dir.path() / "first"; }
  fs::path second() const { return dir.path() / "second"; }
  fs::path outside() const { return dir.path() / "outside"; }
  TempDir dir;
};

TEST_F(SaveTargetsTest, PathsWithinTheAllowedFolders) {
  // One link leads out of an allowed folder and one leads into it from outside. The cases below
  // show that the folder a path really ends in decides: "link-out" is refused, while "link-in" is
  // allowed although its text starts outside.
  fs::create_directory_symlink(outside(), first() / "link-out");
  fs::create_directory_symlink(first() / "reports", outside() / "link-in");
  struct Case {
    fs::path path;
    std::string refusal;  // empty: allowed
  };
  for (const Case& c : {
           Case{"reports/out.csv", "not absolute"},
           Case{first() / "reports" / ".." / "out.csv", "parent segments"},
           Case{"/", "no parent"},
           Case{first() / "missing" / "out.csv", "folder missing"},
           Case{first() / "reports" / "out.csv", ""},
           Case{second() / "out.csv", ""},
           Case{outside() / "out.csv", "outside"},
           Case{dir.path() / "first-and-more" / "out.csv", "folder missing"},
           Case{first() / "link-out" / "out.csv", "outside"},
           Case{outside() / "link-in" / "out.csv", ""},
       }) {
    // One allowed folder does not exist. That must neither fail the check nor keep the other two
    // from matching.
    auto checked = check_path_within(c.path, {first(), second(), dir.path() / "not-there"}, kRefusals);
    if (c.refusal.empty()) EXPECT_TRUE(checked.ok()) << c.path << ": " << (checked.ok() ? "" : checked.error());
    else EXPECT_EQ(checked.ok() ? "(allowed)" : checked.error(), c.refusal) << c.path;
  }
  // Until now this folder was missing, and the check stopped there. Once it exists the comparison
  // itself is reached, where "first" is a prefix of the text "first-and-more" but a different
  // folder.
  fs::create_directory(dir.path() / "first-and-more");
  EXPECT_EQ(check_path_within(dir.path() / "first-and-more" / "a.csv", {first()}, kRefusals).error(), "outside")
      << "folders are compared by component, not by text";
  // An empty list allows nothing; it does not mean that there is no limit.
  EXPECT_EQ(check_path_within(first() / "a.csv", {}, kRefusals).error(), "outside");
}

TEST_F(SaveTargetsTest, WritesOnlyRegularFilesAndNeverThroughALink) {
  write_file(outside() / "secret.txt", "untouched");
  fs::create_symlink(outside() / "secret.txt", first() / "to-secret.csv");
  fs::create_directory(first() / "folder.csv");
  // Opening a pipe for writing normally waits for a reader, and this one has none, so the file
  // type has to be found out without such a wait or the test would hang.
  ASSERT_EQ(::mkfifo((first() / "pipe.csv").c_str(), 0600), 0);
  for (const char* name : {"to-secret.csv", "folder.csv", "pipe.csv"}) {
    auto written = write_file_within(first() / name, "payload", {first()}, kRefusals);
    EXPECT_EQ(written.ok() ? "(written)" : written.error(), "not regular") << name;
  }
  EXPECT_EQ(read_file(outside() / "secret.txt"), "untouched");

  ASSERT_TRUE(write_file_within(first() / "out.csv", "a much longer first text", {first()}, kRefusals).ok());
  // The shorter text follows the longer one, so leftover bytes of the first write would show up in
  // the comparison.
  ASSERT_TRUE(write_file_within(first() / "out.csv", "short", {first()}, kRefusals).ok());
  EXPECT_EQ(read_file(first() / "out.csv"), "short");
}

// A context whose save dialog answers from a queue, for the dialog-or-data-folder policy.
class DialogTargetsTest : public SaveTargetsTest {
 protected:
  fs::path data_dir() const { return first(); }
  // Shows the save dialog, answered with `answer` (null: cancelled).
  void choose(const OrderedJson& answer) {
    // The answer must be queued before the dialog is shown, because the dialog takes its answer
    // from that queue.
    dialogs.enqueue(answer);
    ASSERT_TRUE(ctx.save_dialog({"Export", "out.xlsx", {{"Excel", {"xlsx"}}}}).ok());
  }
  // The allowed data folder is the one passed here, first(), and not the wider temporary folder
  // the context is given. That is why a path in second() is still refused.
  Status write(const fs::path& path, std::string_view bytes = "bytes") {
    return write_file_to_save_target(path, bytes, data_dir(), ctx.dialog_choices(), kRefusals);
  }

  shell::Program program = shell::Program("targets").uses({shell::Service::SaveDialog});
  // Members are built in this order and destroyed in reverse: the dialogs refer to the recorder,
  // and the context to the program and the dialogs, so the context has to come last.
  shell::Recorder recorder;
  shell::QueuedDialogs dialogs{recorder};
  shell::Context ctx{program, shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
};

TEST_F(DialogTargetsTest, TheDialogsChoicesOrTheDataFolder) {
  const fs::path chosen = outside() / "chosen.xlsx";
  choose(chosen.string());
  // A later cancel does not take back the earlier choice: the first case below still writes to it.
  choose(nullptr);
  fs::create_directory_symlink(outside(), first() / "link-out");
  struct Case {
    fs::path path;
    std::string refusal;  // empty: written
  };
  // A choice covers that one path as it was spelled. A neighbour in the same folder is refused,
  // and so is the same file written with a "." in between. Within the data folder any name will
  // do, as long as the path has no ".." and its folder does not lead outside through a link.
  for (const Case& c : {
           Case{chosen, ""},
           Case{outside() / "other.xlsx", "outside"},
           Case{outside() / "." / "chosen.xlsx", "outside"},
           Case{data_dir() / "report.xlsx", ""},
           Case{data_dir() / "reports" / "report.xlsx", ""},
           Case{data_dir() / ".." / "outside" / "chosen.xlsx", "parent segments"},
           Case{data_dir() / "link-out" / "other.xlsx", "outside"},
           Case{second() / "report.xlsx", "outside"},
       }) {
    auto written = write(c.path);
    if (c.refusal.empty()) {
      EXPECT_TRUE(written.ok()) << c.path << ": " << (written.ok() ? "" : written.error());
      EXPECT_EQ(read_file(c.path), "bytes");
    } else {
      EXPECT_EQ(written.ok() ? "(written)" : written.error(), c.refusal) << c.path;
    }
  }
  EXPECT_FALSE(fs::exists(outside() / "other.xlsx"));
}

TEST_F(DialogTargetsTest, ALinkAtTheChosenPathOrInTheDataFolderIsRefused) {
  write_file(second() / "secret.txt", "untouched");
  const fs::path chosen = outside() / "chosen.xlsx";
  choose(chosen.string());
  // Put in place after the dialog answered.
  fs::create_symlink(second() / "secret.txt", chosen);
  fs::create_symlink(second() / "secret.txt", data_dir() / "state.json");
  // Both paths pass the policy on location, one as the dialog's choice and one by its folder, so
  // the refusal comes from the link standing at the end of the path.
  for (const fs::path& path : {chosen, data_dir() / "state.json"}) {
    auto written = write(path);
    EXPECT_EQ(written.ok() ? "(written)" : written.error(), "not regular") << path;
  }
  EXPECT_EQ(read_file(second() / "secret.txt"), "untouched");
}

TEST_F(DialogTargetsTest, OnlyTheContextsDialogAnswersCount) {
  choose(nullptr);
  // A cancelled dialog must leave no empty path behind as if it had been chosen.
  EXPECT_FALSE(ctx.dialog_choices().contains(fs::path()));
  const fs::path chosen = outside() / "chosen.xlsx";
  choose(chosen.string());
  EXPECT_TRUE(ctx.dialog_choices().contains(chosen));
  // Another run of the program (another context) never saw that answer.
  shell::Context other{program, shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
  // The program and the dialogs are shared, so what differs is the context, and the choices belong
  // to it.
  EXPECT_EQ(write_file_to_save_target(chosen, "x", data_dir(), other.dialog_choices(), kRefusals).error(), "outside");
}

TEST_F(DialogTargetsTest, AnAnswerTakenOnceIsGone) {
  const fs::path chosen = outside() / "once.xlsx";
  EXPECT_FALSE(ctx.dialog_choices().take(chosen));
  choose(chosen.string());
  // Taking a path that was not chosen fails and leaves the real choice in place, as the next line
  // shows.
  EXPECT_FALSE(ctx.dialog_choices().take(outside() / "other.xlsx"));
  EXPECT_TRUE(ctx.dialog_choices().take(chosen));
  // The first take removed the entry, so one answer is good for one take, and contains no longer
  // finds it either.
  EXPECT_FALSE(ctx.dialog_choices().take(chosen));
  EXPECT_FALSE(ctx.dialog_choices().contains(chosen));
  // Chosen again in the dialog: usable once more.
  choose(chosen.string());
  EXPECT_TRUE(ctx.dialog_choices().take(chosen));
}

}  // namespace
}  // namespace tolvar
