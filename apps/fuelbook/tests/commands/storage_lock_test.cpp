// The storage lock across processes and inside one: a command waits while another
// process holds the lock file (also after that process closed another descriptor of
// it), the data-directory command never waits, and an abnormal end inside a locked
// section makes this process's later locks fail while another copy carries on.
#include "commands/sheet_command_fixture.h"
#include "commands/workspace_samples.h"

#include "native/testing/lock_holder.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "storage/storage_lock.h"

#include <chrono>
#include <future>
#include <stdexcept>

namespace fuelbook::testing {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;
using tolvar::testing::LockHolder;

constexpr auto kStillWaiting = std::chrono::milliseconds(300);


class StorageLockAcrossProcesses : public SheetCommandFixture, public ::testing::WithParamInterface<bool> {};

// The other copy writes the workspace while it holds the lock; the load that waited
// reads what it wrote (had it not waited it would have started a new workspace).
TEST_P(StorageLockAcrossProcesses, ALoadWaitsForTheOtherCopy) {
  LockHolder holder(TOLVAR_FILE_LOCK_HOLDER, data / ".diesel-storage.lock", GetParam());
  ASSERT_TRUE(holder.start());
  auto load = std::async(std::launch::async, [&] { return call("load_diesel_workspace", OrderedJson::object()); });
  EXPECT_EQ(load.wait_for(kStillWaiting), std::future_status::timeout) << "answered while another copy held the lock";
  write_file(data / "workspace.json", tolvar::write_json_pretty(workspace_json(41)));
  holder.release();
  auto reply = load.get();
  ASSERT_TRUE(reply.ok()) << reply.error().dump();
  EXPECT_EQ(reply.value()["workspace"]["revision"], 41);
}

INSTANTIATE_TEST_SUITE_P(OtherCopy, StorageLockAcrossProcesses, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ClosedAnotherDescriptor" : "Holding"; });

// Through the real bridge: an asynchronous save waits for the lock on a worker while
// the data directory's path is answered on the main loop.
TEST_F(SheetCommandFixture, TheDataDirectoryIsAnsweredWhileASaveWaitsForTheLock) {
  write_file(data / "workspace.json", tolvar::write_json_pretty(workspace_json(2)));
  LockHolder holder(TOLVAR_FILE_LOCK_HOLDER, data / ".diesel-storage.lock");
  ASSERT_TRUE(holder.start());
  tolvar::testing::TestLoop loop;
  tolvar::shell::Bridge bridge(program, ctx, loop);
  bool saved = false;
  tolvar::shell::Reply save_reply = OrderedJson(nullptr);
  bridge.invoke("save_diesel_document",
                R"({"entityId":"ent-1","expectedWorkspaceRevision":2,"allowUnregisteredEntity":false,"document":{"a":1}})",
                [&](const tolvar::shell::Reply& r) {
                  save_reply = r;
                  saved = true;
                });
  const auto path = tolvar::testing::invoke(bridge, loop, "get_diesel_data_dir", "{}");
  ASSERT_TRUE(path.ok()) << path.error().dump();
  EXPECT_EQ(path.value(), data.string());
  EXPECT_FALSE(saved) << "the save did not wait for the lock";
  holder.release();
  ASSERT_TRUE(loop.pump_until([&] { return saved; }));
  EXPECT_TRUE(save_reply.ok()) << save_reply.error().dump();
  EXPECT_EQ(Json::parse(read_file(data / "entities" / "ent-1" / "document.json")), (Json{{"a", 1}}));
}

// An abnormal end while the lock is held: this process's later commands answer the
// unavailable sentence; another copy of the program over the same folder still works,
// since the lock file was let go.
TEST_F(SheetCommandFixture, AnAbnormalEndInALockedSectionLeavesTheLockUnavailable) {
  try {
    auto guard = acquire_storage_lock(ctx, data);
    ASSERT_TRUE(guard.ok()) << guard.error();
    throw std::runtime_error("ended abnormally");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(error_of("load_diesel_workspace", OrderedJson::object()), "Fuelbook storage lock is unavailable.");
  EXPECT_EQ(error_of("load_diesel_document", {{"entityId", "ent-1"}}), "Fuelbook storage lock is unavailable.");
  EXPECT_EQ(ok("get_diesel_data_dir", OrderedJson::object()), data.string());

  tolvar::shell::Program other_program = describe_fuelbook();
  tolvar::shell::Context other{other_program, tolvar::shell::Platform{.data_dir_override = data}};
  ASSERT_TRUE(other_program.start_up()(other).ok());
  auto reply = other_program.find_command("load_diesel_workspace")->handler(other, OrderedJson::object());
  ASSERT_TRUE(reply.ok()) << reply.error().dump();
  EXPECT_EQ(reply.value()["workspace"]["revision"], 0);
}

}  // namespace
}  // namespace fuelbook::testing
