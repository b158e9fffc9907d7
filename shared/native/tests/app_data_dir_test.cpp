/*
 * Checks which folder app_data_dir picks, that it creates it, and which error it gives when it
 * can't. The tests steer it through XDG_DATA_HOME and HOME, pointed into a temporary folder. Those
 * variables belong to the whole process, so ScopedEnv puts the earlier values back when a scope
 * ends, even after a failed ASSERT returns early.
 */
#include "native/app_data_dir.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace tolvar {
namespace {
namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, which may invalidate getenv's pointer; nullopt records "was
    // unset", distinct from an empty value.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class AppDataDirTest : public ::testing::Test {
 protected:
  tolvar::testing::TempDir temp_{"tolvar-appdata"};
  // Initialised from temp_, so it must stay declared after it.
  fs::path dir_ = temp_.path();
};

TEST_F(AppDataDirTest, UsesXdgDataHomeAndCreatesPrivateFolder) {
  ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str());
  auto dir = app_data_dir("com.tolvar.leasedesk");
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(*dir, dir_ / "xdg" / "com.tolvar.leasedesk");
  EXPECT_TRUE(fs::is_directory(*dir));
  // The mask drops the set-id and sticky bits; the rest must be exactly 0700.
  EXPECT_EQ(fs::status(*dir).permissions() & fs::perms::all, fs::perms::owner_all);

  // Deleted while running: the next call makes it again.
  fs::remove_all(*dir);
  ASSERT_TRUE(app_data_dir("com.tolvar.leasedesk").ok());
  EXPECT_TRUE(fs::is_directory(*dir));
}

TEST_F(AppDataDirTest, FallsBackToHomeLocalShare) {
  struct Case {
    const char* xdg;
    const char* why;
  };
  const Case cases[] = {{nullptr, "unset"}, {"", "empty"}, {"relative/path", "relative paths are ignored"}};
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", dir_.c_str());
    auto dir = app_data_dir("com.tolvar.vatdesk");
    ASSERT_TRUE(dir.ok()) << c.why;
    EXPECT_EQ(*dir, dir_ / ".local" / "share" / "com.tolvar.vatdesk") << c.why;
  }
}

TEST_F(AppDataDirTest, ReportsResolveAndCreateFailures) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    auto dir = app_data_dir("com.tolvar.leasedesk");
    ASSERT_FALSE(dir.ok());
    EXPECT_EQ(dir.error().rfind("Cannot resolve app data directory: ", 0), 0u) << dir.error();
  }
  {
    // The temporary stream closes with this statement, leaving a regular file where a parent
    // folder is needed, which stops even root.
    std::ofstream(dir_ / "blocker") << "x";
    ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "blocker").c_str());
    auto dir = app_data_dir("com.tolvar.leasedesk");
    ASSERT_FALSE(dir.ok());
    EXPECT_EQ(dir.error().rfind("Cannot create app data directory: ", 0), 0u) << dir.error();
  }
}

}  // namespace
}  // namespace tolvar
