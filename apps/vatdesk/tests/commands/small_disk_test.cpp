// The workbook file on a small disk of its own: a full disk and a read-only one. The
// stored files stay whole, no debris is left, a read-only folder still loads, and a
// save there is refused with one sentence.
#include "../support.h"

#include "native/testing/small_disk.h"

#include <memory>

using namespace vatdesk::testing;
using tolvar::OrderedJson;

namespace {

class SmallDiskFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    disk = tolvar::testing::SmallDisk::mount(256);
    if (!disk) GTEST_SKIP() << "needs root to mount a small tmpfs";
    ctx = std::make_unique<tolvar::shell::Context>(
        program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = disk->path()});
    auto started = program.start_up()(*ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  tolvar::shell::Reply call(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    return program.find_command(name)->handler(*ctx, args);
  }
  std::string error_of(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded";
    return reply.ok() ? "" : reply.error().get<std::string>();
  }
  static OrderedJson workbook(std::size_t filler) {
    return {{"workbook", {{"version", 2}, {"notes", std::string(filler, 'n')}}}};
  }

  std::unique_ptr<tolvar::testing::SmallDisk> disk;
  tolvar::shell::Recorder recorder;
  tolvar::shell::QueuedDialogs dialogs{recorder};
  tolvar::shell::Program program = vatdesk::describe_vatdesk();
  std::unique_ptr<tolvar::shell::Context> ctx;
};

TEST_F(SmallDiskFixture, AFullDiskKeepsTheStoredFilesAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(call("save_vat_workbook", workbook(30 * 1024)).ok());
  ASSERT_TRUE(call("save_vat_workbook", workbook(40 * 1024)).ok());
  const auto before = folder_files(disk->path());
  ASSERT_EQ(before.size(), 2u);

  const std::string full = error_of("save_vat_workbook", workbook(200 * 1024));
  EXPECT_TRUE(full.ends_with("Cannot write temp file: No space left on device")) << full.substr(0, 200);
  // The active file is whole; the backup holds it too (kept one save behind before the
  // write that did not fit); no temporary file is left.
  const auto after = folder_files(disk->path());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(after.at(kActive) == before.at(kActive));
  EXPECT_TRUE(after.at(kBackup) == before.at(kActive));

  // The space of the failed write is free again: an ordinary save fits.
  ASSERT_TRUE(call("save_vat_workbook", workbook(50 * 1024)).ok());
  const auto loaded = call("load_vat_workbook");
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value()["workbook"]["notes"].get<std::string>().size(), 50u * 1024u);
}

TEST_F(SmallDiskFixture, AReadOnlyFolderLoadsAndRefusesSavesWithASentence) {
  ASSERT_TRUE(call("save_vat_workbook", workbook(10)).ok());
  ASSERT_TRUE(call("save_vat_workbook", workbook(20)).ok());
  const auto before = folder_files(disk->path());
  ASSERT_TRUE(disk->set_read_only(true));

  // No temporary file is there to remove: the load reads.
  auto loaded = call("load_vat_workbook");
  ASSERT_TRUE(loaded.ok()) << loaded.error().dump();
  EXPECT_EQ(loaded.value()["workbook"]["notes"], std::string(20, 'n'));
  EXPECT_EQ(loaded.value()["recoveryNotice"], nullptr);

  EXPECT_EQ(error_of("save_vat_workbook", workbook(30)),
            "Vatdesk cannot save: its data folder '" + disk->path().string() +
                "' is read-only. Your work is shown but changes are not stored until the folder can be written.");
  ASSERT_TRUE(disk->set_read_only(false));
  EXPECT_EQ(folder_files(disk->path()), before);
}

TEST_F(SmallDiskFixture, AStaleTemporaryFileInAReadOnlyFolderDoesNotStopTheLoad) {
  ASSERT_TRUE(call("save_vat_workbook", workbook(10)).ok());
  write_file(disk->path() / kActiveTemp, "left by a crash");
  write_file(disk->path() / kBackupTemp, "left by a crash");
  ASSERT_TRUE(disk->set_read_only(true));
  auto loaded = call("load_vat_workbook");
  ASSERT_TRUE(loaded.ok()) << loaded.error().dump();
  EXPECT_EQ(loaded.value()["workbook"]["notes"], std::string(10, 'n'));
  ASSERT_TRUE(disk->set_read_only(false));
  // Once the folder can be written, the next load removes the active file's leftover;
  // the backup's is truncated by the backup's next write.
  ASSERT_TRUE(call("load_vat_workbook").ok());
  EXPECT_FALSE(fs::exists(disk->path() / kActiveTemp));
}

}  // namespace
