/*
 * Builds the first workspace around one new company and carries an older single-company document
 * into it. Staged removals are checked before anything is written; then the company document is
 * saved, the workspace file is saved, and the older document is renamed last. Saving the workspace
 * is the commit point: a failure up to there removes the new company folder and leaves the older
 * document under its own name.
 */
#include "storage/first_start.h"

#include "native/json_reader.h"
#include "native/white_space.h"
#include "storage/company_paths.h"
#include "storage/state_files.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;

namespace {

// YYYY-MM-DDTHH:MM:SS.sssZ
std::string iso_millis(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  // Rounds down rather than towards zero so that times before 1970 keep a millisecond part from 0
  // to 999. For ms = -1 this gives (-1 - 999) / 1000 = -1 second, and the fraction below gives (-1
  // + 1000) % 1000 = 999, which prints as 23:59:59.999.
  const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(((ms % 1000) + 1000) % 1000));
  return text;
}

std::string new_entity_id(std::chrono::system_clock::time_point at) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  // A clock set before 1970 yields "ent-0" instead of a minus sign and digits. The result uses
  // characters that validate_entity_id accepts.
  return "ent-" + std::to_string(ns > 0 ? ns : 0);
}

bool exists_entry(const fs::path& path) {
  std::error_code ec;
  // Looks at the entry itself, so a link counts as present even when its target is gone. A lookup
  // error gives false.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

tolvar::Status refuse_unfinished_removals(const fs::path& data_dir) {
  const fs::path staging = data_dir / kRemovalStagingFolder;
  auto state = inspect_entry(staging);
  if (!state) return fail("Cannot read the company-removal staging folder: " + state.error());
  if (*state == EntryState::kMissing) return {};
  std::error_code ec;
  fs::directory_iterator it(staging, ec);
  if (ec) return fail("Cannot read the company-removal staging folder: " + ec.message());
  // One entry is enough to refuse the start; a missing or empty staging folder passes.
  if (it != fs::directory_iterator()) {
    return fail(
        "Tolvar found unfinished company-removal data but no durable workspace to reconcile it against. No staged "
        "data was changed.");
  }
  return {};
}

std::string legacy_business_name(const tolvar::Json& document) {
  if (!document.is_object()) return {};
  const auto business = document.find("business");
  if (business == document.end() || !business->is_object()) return {};
  const auto name = business->find("name");
  if (name == business->end() || !name->is_string()) return {};
  return tolvar::trim_unicode_white_space(name->get<std::string>());
}

Result<FirstStart> first_start(const fs::path& data_dir, const tolvar::Clock& clock) {
  if (auto refused = refuse_unfinished_removals(data_dir); !refused) return fail(refused.error());
  const auto now = clock.now();
  FirstStart start;
  WorkspaceEntity company;
  company.id = new_entity_id(now);
  company.created_at = iso_millis(now);
  company.updated_at = company.created_at;
  start.workspace.schema_version = kWorkspaceSchema;
  start.workspace.revision = 0;
  start.workspace.active_entity_id = company.id;

  const fs::path legacy = data_dir / kLegacyDocument;
  const fs::path company_dir = data_dir / kEntitiesFolder / company.id;
  bool company_written = false;
  // The backup is tested as well, because recovery may still produce a document when the main file
  // is missing.
  if (exists_entry(legacy) || exists_entry(state_file(legacy).paths.backup)) {
    auto loaded = load_state_with_recovery(legacy);
    if (!loaded) return fail(loaded.error());
    // Without a recovered document the company keeps an empty name, no document is written for it,
    // and nothing counts as migrated.
    if (loaded->document) {
      auto legacy_value = tolvar::parse_json_strict(loaded->document->text);
      if (!legacy_value) return fail(legacy_value.error());
      company.name = legacy_business_name(*legacy_value);
      // The parsed value is written out again instead of the original text, so text that fails
      // strict parsing does not reach the new company folder.
      if (auto saved = save_state_with_backup(company_dir / "document.json", document_text(*legacy_value)); !saved) {
        std::error_code ignored;
        fs::remove_all(company_dir, ignored);
        return fail(saved.error());
      }
      company_written = true;
      start.migrated_legacy = true;
      start.notice = "Tolvar moved your existing diesel records into the multi-company workspace.";
      if (loaded->notice) *start.notice += " " + *loaded->notice;
    }
  }
  start.workspace.entities.push_back(std::move(company));

  if (auto saved = save_workspace_file(data_dir / kWorkspaceFile, start.workspace); !saved) {
    // Without a workspace the company folder would be an orphan: the next start
    // builds a new company and moves the older document again.
    if (company_written) {
      std::error_code ignored;
      fs::remove_all(company_dir, ignored);
    }
    return fail(saved.error());
  }
  // The older file is checked again because the migration may have started from the backup alone,
  // leaving nothing to rename.
  if (company_written && exists_entry(legacy)) {
    std::error_code ec;
    fs::rename(legacy, data_dir / (std::string(kLegacyDocument) + "." + std::string(kMigratedSuffix)), ec);
    if (ec) return fail("Cannot archive legacy document.json: " + ec.message());
  }
  return start;
}

}  // namespace fuelbook
