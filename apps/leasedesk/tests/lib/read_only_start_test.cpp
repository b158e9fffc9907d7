// A start on a data folder that cannot be written (a read-only file system of its
// own): the program starts with what it reads, tells the window so, writes nothing,
// and a change is refused while every stored file keeps its bytes.
#include "lib/start_up.h"
#include "lib/store_recovery.h"

#include "native/testing/small_disk.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <map>
#include <memory>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

std::map<std::string, std::string> every_file(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
  }
  return files;
}

class ReadOnlyStart : public ::testing::Test {
 protected:
  void SetUp() override {
    disk = tolvar::testing::SmallDisk::mount(2048);
    if (!disk) GTEST_SKIP() << "needs root to mount a small tmpfs";
  }
  // The real start-up hook in a fresh context on the disk's folder.
  tolvar::Status start() {
    ctx = std::make_unique<tolvar::shell::Context>(program, tolvar::shell::Platform{.data_dir_override = disk->path()});
    return start_up(*ctx);
  }
  tolvar::shell::Reply call(const std::string& name, const OrderedJson& args = OrderedJson::object()) {
    return program.find_command(name)->handler(*ctx, args);
  }

  std::unique_ptr<tolvar::testing::SmallDisk> disk;
  tolvar::shell::Program program = describe_leasedesk();
  std::unique_ptr<tolvar::shell::Context> ctx;
};

TEST_F(ReadOnlyStart, StartsWithWhatItReadsAndWritesNothing) {
  ASSERT_TRUE(start().ok());
  ASSERT_TRUE(call("create_company", {{"name", "Karoo Logistics"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}})
                  .ok());
  auto writable = call("get_store_recovery");
  ASSERT_TRUE(writable.ok());
  EXPECT_EQ(writable.value()["readOnly"], nullptr);

  const auto before = every_file(disk->path());
  ASSERT_TRUE(disk->set_read_only(true));
  const auto started = start();
  ASSERT_TRUE(started.ok()) << started.error();
  auto recovery = call("get_store_recovery");
  ASSERT_TRUE(recovery.ok());
  EXPECT_EQ(recovery.value()["readOnly"], std::string(kReadOnlyNotice));
  EXPECT_TRUE(recovery.value()["problems"].empty());
  auto companies = call("get_companies");
  ASSERT_TRUE(companies.ok());
  ASSERT_EQ(companies.value()["companies"].size(), 2u) << companies.value().dump();
  EXPECT_EQ(companies.value()["companies"][1]["name"], "Karoo Logistics");
  EXPECT_TRUE(call("get_leases").ok());

  // A change is refused by the folder, and nothing changes on disk.
  const auto refused = call("create_company", {{"name", "Another"}, {"framework", "fullIfrs"}, {"financialYearEndMonth", 2}});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().dump().find("Read-only file system"), std::string::npos) << refused.error().dump();
  ASSERT_TRUE(disk->set_read_only(false));
  EXPECT_EQ(every_file(disk->path()), before);
}

}  // namespace
}  // namespace leasedesk
