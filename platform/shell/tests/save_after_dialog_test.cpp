// Exports after the program's save dialog: the options the dialog gets, a cancel that
// writes nothing, choices that are not usable paths, and the write's own failure.
#include "shell/save_after_dialog.h"

#include "native/file_write.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

class SaveAfterDialogTest : public ::testing::Test {
 protected:
  // Queues the dialog's answer first, because the dialog opens inside save_after_dialog and takes
  // it from the queue. The context is a parameter so that a test can pass a program with other
  // services.
  Result<std::optional<fs::path>> save(const OrderedJson& answer, shell::Context& context) {
    dialogs.enqueue(answer);
    return save_after_dialog(context, {"Export audit trail", "Audit_Trail.csv", {{"CSV", {"csv"}}}},
                             "Invalid save path.", [&](const fs::path& path) {
                               // Counted before the write is tried, so a write that fails counts
                               // as well.
                               ++writes;
                               return write_text_with_bom(path, "a,b");
                             });
  }
  Result<std::optional<fs::path>> save(const OrderedJson& answer) { return save(answer, ctx); }

  // The order matters: the members are built from top to bottom, and `ctx` uses the folder, the
  // program and the dialogs, which in turn need the recorder.
  TempDir dir;
  int writes = 0;
  shell::Program program = shell::Program("exports").uses({shell::Service::SaveDialog});
  shell::Recorder recorder;
  shell::QueuedDialogs dialogs{recorder};
  shell::Context ctx{program, shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
};

TEST_F(SaveAfterDialogTest, WritesWhereTheUserChoseAndAnswersThePath) {
  // The test does not create "exports", so the save has to.
  const fs::path target = dir.path() / "exports" / "trail.csv";
  auto saved = save(target.string());
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->value_or(""), target);
  // The literal is split because a hex escape takes in every hex digit after it: without the
  // break, the "a" would become part of \xBF.
  EXPECT_EQ(read_file(target), "\xEF\xBB\xBF" "a,b");
  const OrderedJson asked = recorder.list().at(0);
  EXPECT_EQ(asked["kind"], "save_dialog");
  EXPECT_EQ(asked["title"], "Export audit trail");
  EXPECT_EQ(asked["defaultPath"], "Audit_Trail.csv");
}

TEST_F(SaveAfterDialogTest, CancelsAndUnusableChoicesWriteNothing) {
  struct Case {
    OrderedJson answer;
    std::string outcome;  // "cancelled" or the error
  };
  // A null answer is a cancel and no error. An empty text, a relative path and a folder path
  // ending in a separator are answers, but name no file to write.
  for (const Case& c : {
           Case{nullptr, "cancelled"},
           Case{"", "Invalid save path."},
           Case{"trail.csv", "Invalid save path."},
           Case{(dir.path() / "").string(), "Invalid save path."},
       }) {
    auto saved = save(c.answer);
    // Success without a path means cancelled. "(saved)" equals no expected outcome, so an
    // unexpected save fails here.
    if (saved.ok()) EXPECT_EQ(saved->has_value() ? "(saved)" : "cancelled", c.outcome) << c.answer;
    else EXPECT_EQ(saved.error(), c.outcome) << c.answer;
  }
  EXPECT_EQ(writes, 0);
}

TEST_F(SaveAfterDialogTest, TheWritesFailureAndAnUndeclaredDialogComeBackUnchanged) {
  // A regular file stands where the target's folder should be, so the folder cannot be made.
  write_file(dir.path() / "blocker", "x");
  auto blocked = save((dir.path() / "blocker" / "trail.csv").string());
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().starts_with("Cannot create directory: ")) << blocked.error();

  // This program never declares the save dialog, so the request is refused although an answer is
  // queued.
  shell::Program plain("plain");
  shell::Context without{plain, shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
  auto refused = save((dir.path() / "trail.csv").string(), without);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "This program does not use save dialogs.");
  EXPECT_EQ(writes, 1) << "only the blocked write ran";
}

}  // namespace
}  // namespace tolvar
