#pragma once
// taxdesk's native tests: the shared program fixture with a clock the test sets and
// commands sent through the real bridge, and taxdesk's workbook files.

#include "lib/taxdesk_program.h"
#include "native/json_writer.h"
#include "native/testing/files.h"
#include "native/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace taxdesk::testing {

namespace fs = std::filesystem;

using tolvar::Json;
using tolvar::OrderedJson;
using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

// Every file of a folder by name, with its bytes (folders as "<folder>").
inline std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : read_file(entry.path());
  }
  return files;
}

// The bytes the atomic write gives a value: pretty, two spaces, keys sorted.
inline std::string stored(const Json& value) { return tolvar::write_json_pretty(value); }

// A valid workbook file's JSON.
inline Json file_json(const std::string& id, const std::string& updated_at, Json workbook = Json::object()) {
  return Json{{"id", id},
              {"entityName", "Acme"},
              {"yearOfAssessment", "2026-02-28"},
              {"schemaVersion", "v0.1.1"},
              {"createdAt", "2025-01-01T00:00:00Z"},
              {"updatedAt", updated_at},
              {"workbook", std::move(workbook)}};
}

class ProgramFixture : public tolvar::testing::ProgramFixture {
 protected:
  ProgramFixture()
      : tolvar::testing::ProgramFixture({.describe = describe_taxdesk,
                                         .label = "taxdesk-test",
                                         .clock_millis = 1'765'764'184'567,  // 2025-12-15T02:03:04.567Z
                                         .through_bridge = true}) {}

  // The save dialogs shown so far.
  std::vector<OrderedJson> dialogs_shown() const { return recorded("save_dialog"); }

  fs::path workbooks() const { return dir.path() / "Workbooks"; }
  fs::path file(std::string_view name) const { return workbooks() / name; }
};

}  // namespace taxdesk::testing
