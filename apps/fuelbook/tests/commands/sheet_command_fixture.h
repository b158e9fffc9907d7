#pragma once
// fuelbook's command tests: the program on the shared program fixture, its data folder
// made and its start-up run before each test, and what the opener was asked to open.

#include "lib/fuelbook_program.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/program_fixture.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fuelbook::testing {

namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

// Every entry below `dir`, as paths relative to it.
inline std::set<std::string> entries_below(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(entry.path(), dir).string());
  return names;
}

class SheetCommandFixture : public tolvar::testing::ProgramFixture {
 protected:
  SheetCommandFixture()
      : tolvar::testing::ProgramFixture(
            {.describe = describe_fuelbook, .label = "fuelbook-sheet-test", .data_folder = "data", .recording_opener = true}) {}

  void SetUp() override {
    fs::create_directories(data);
    auto started = program.start_up()(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  // What the opener was asked to open, in order.
  std::vector<std::string> opened_paths() const {
    std::vector<std::string> paths;
    for (const auto& entry : recorded("open_path")) paths.push_back(entry["path"].get<std::string>());
    return paths;
  }

  // The app data folder (the context's, inside the temporary folder).
  const fs::path data = ProgramFixture::data();
};

}  // namespace fuelbook::testing
