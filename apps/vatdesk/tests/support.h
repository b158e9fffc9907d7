#pragma once
// vatdesk's native tests: the shared program fixture after the start-up hook, and
// vatdesk's workbook files.

#include "lib/vatdesk_program.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vatdesk::testing {

namespace fs = std::filesystem;

using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

inline constexpr const char* kActive = "vatdesk-workbook.json";
inline constexpr const char* kBackup = "vatdesk-workbook.json.bak";
inline constexpr const char* kCorrupt = "vatdesk-workbook.json.corrupt";
inline constexpr const char* kActiveTemp = "vatdesk-workbook.tmp";
inline constexpr const char* kBackupTemp = "vatdesk-workbook.json.tmp";

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = read_file(entry.path());
  return files;
}

// The bytes the atomic write gives a value: pretty, two spaces, keys sorted.
inline std::string stored(std::string_view json) { return tolvar::write_json_pretty(tolvar::Json::parse(json)); }

class ProgramFixture : public tolvar::testing::ProgramFixture {
 protected:
  ProgramFixture() : tolvar::testing::ProgramFixture({.describe = describe_vatdesk, .label = "vatdesk-test", .start_up = true}) {}

  tolvar::OrderedJson save_args(std::string_view workbook_json) {
    return {{"workbook", tolvar::OrderedJson::parse(workbook_json)}};
  }

  fs::path file(std::string_view name) const { return dir.path() / name; }
};

}  // namespace vatdesk::testing
