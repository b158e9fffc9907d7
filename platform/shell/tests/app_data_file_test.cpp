// A program's file in its app data folder: the folder is made, the file is not.
#include "shell/app_data_file.h"

#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tolvar {
namespace {

namespace fs = std::filesystem;

TEST(AppDataFile, JoinsTheNameToTheFolderItCreates) {
  testing::TempDir dir;
  // Two folder levels are missing here, so the call has to make the parent as well as the folder
  // itself.
  const fs::path data = dir.path() / "nested" / "data";
  shell::Program program("files");
  shell::Context ctx{program, shell::Platform{.data_dir_override = data}};
  auto file = app_data_file(ctx, "app_config.json");
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(*file, data / "app_config.json");
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_FALSE(fs::exists(*file));
}

TEST(AppDataFile, AnswersTheFolderError) {
  testing::TempDir dir;
  const fs::path blocker = dir.path() / "plain-file";
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
  shell::Program program("files");
  // A plain file stands where the parent folder would have to be, so making a folder below it must
  // fail.
  shell::Context ctx{program, shell::Platform{.data_dir_override = blocker / "data"}};
  auto file = app_data_file(ctx, "app_config.json");
  ASSERT_FALSE(file.ok());
  // Searching back from position 0 can match only at the very start, so this compares the prefix
  // and leaves the rest open.
  EXPECT_EQ(file.error().rfind("Cannot create app data directory: ", 0), 0u) << file.error();
}

}  // namespace
}  // namespace tolvar
