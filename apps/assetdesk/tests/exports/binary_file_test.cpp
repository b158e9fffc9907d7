// The export byte write: only to a path this run's save dialog answered, once.
#include "support/program_fixture.h"

#include "shell/bridge.h"
#include "native/testing/test_loop.h"

namespace assetdesk::testing {
namespace {

using BinaryFile = ProgramFixture;

constexpr std::string_view kRefused = "Cannot write file: the path was not chosen in a save dialog.";

TEST_F(BinaryFile, WritesOnceToThePathTheSaveDialogAnswered) {
  tolvar::testing::TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  const fs::path chosen = dir.path() / "exports" / "new folder" / "assets.xlsx";
  const std::string write_args = OrderedJson{{"path", chosen.string()}, {"bytes", {80, 75, 3, 4, 0, 255}}}.dump();

  // Before any dialog: refused, nothing written.
  auto refused = tolvar::testing::invoke(bridge, loop, "write_binary_file", write_args);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kRefused);
  EXPECT_FALSE(fs::exists(chosen));

  // The page asks the save dialog; the user chooses the path.
  dialogs.enqueue(chosen.string());
  auto answer = tolvar::testing::invoke(bridge, loop, "dialog:save", R"({"options":{"title":"Export"}})");
  ASSERT_TRUE(answer.ok()) << answer.error().dump();
  EXPECT_EQ(answer.value(), chosen.string());

  // Another path, then the chosen one, then the chosen one again.
  auto other = tolvar::testing::invoke(bridge, loop, "write_binary_file",
                                       OrderedJson{{"path", (dir.path() / "other.xlsx").string()}, {"bytes", {1}}}.dump());
  EXPECT_EQ(other.ok() ? "(written)" : other.error().get<std::string>(), kRefused);
  EXPECT_FALSE(fs::exists(dir.path() / "other.xlsx"));
  auto written = tolvar::testing::invoke(bridge, loop, "write_binary_file", write_args);
  ASSERT_TRUE(written.ok()) << written.error().dump();
  EXPECT_EQ(read_file(chosen), std::string("PK\x03\x04\x00\xFF", 6));
  write_file(chosen, "kept");
  auto again = tolvar::testing::invoke(bridge, loop, "write_binary_file", write_args);
  EXPECT_EQ(again.ok() ? "(written)" : again.error().get<std::string>(), kRefused);
  EXPECT_EQ(read_file(chosen), "kept");
}

TEST_F(BinaryFile, ACancelledDialogAllowsNothing) {
  dialogs.enqueue(nullptr);
  auto chosen = ctx.save_dialog({"Export", "assets.xlsx", {}});
  ASSERT_TRUE(chosen.ok());
  EXPECT_FALSE(chosen->has_value());
  EXPECT_EQ(error_of("write_binary_file", {{"path", ""}, {"bytes", OrderedJson::array()}}), kRefused);
}

}  // namespace
}  // namespace assetdesk::testing
