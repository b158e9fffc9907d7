/*
 * Prepares the staging folder for company removals and settles what an interrupted removal left in
 * it. Each staged folder is matched by name against the live entities folder and the workspace
 * entries passed in, which decide its fate: restored if listed, deleted if not, left alone if a
 * live entry exists too. The entries must come from the workspace as saved on disk, because a
 * company absent from them loses its staged folder for good. Outcomes are gathered as notices,
 * while an entry that cannot be interpreted ends the run with an error.
 */
#include "storage/removal_staging.h"

#include "native/utf8.h"
#include "storage/company_paths.h"
#include "storage/first_start.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;

namespace {

// The staging folder's entry names in ascending byte order.
Result<std::vector<std::string>> staged_names(const fs::path& staging) {
  std::error_code ec;
  fs::directory_iterator it(staging, ec);
  if (ec) return fail("Cannot read the company-removal staging folder: " + ec.message());
  std::vector<std::string> names;
  // A failed increment sets ec and turns the iterator into the end iterator, so the loop stops and
  // the check after it tells an error from a normal end.
  for (; it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
  if (ec) return fail("Cannot read a company-removal staging entry: " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

Result<std::optional<fs::path>> ensure_removal_staging_dir(const fs::path& data_dir, bool create) {
  constexpr std::string_view kCannotInspect = "Cannot inspect the company-removal staging folder: ";
  const fs::path staging = data_dir / kRemovalStagingFolder;
  auto state = inspect_entry(staging);
  if (!state) return fail(std::string(kCannotInspect) + state.error());
  if (*state == EntryState::kMissing) {
    // An empty optional inside a successful result means there is no staging folder, which callers
    // must keep apart from a failure.
    if (!create) return std::optional<fs::path>();
    std::error_code ec;
    fs::create_directory(staging, ec);
    if (ec) return fail("Cannot create the company-removal staging folder: " + ec.message());
    // Inspected again after creation so that the real-directory check below rests on what is on
    // disk now, not on the earlier "missing" answer.
    state = inspect_entry(staging);
    if (!state) return fail(std::string(kCannotInspect) + state.error());
  }
  if (*state != EntryState::kRealDirectory) {
    return fail("The company-removal staging folder is not a regular directory; no company data was changed.");
  }
  auto canonical_data = canonical_of(data_dir, "Cannot verify the Diesel data directory: ");
  if (!canonical_data) return fail(canonical_data.error());
  auto canonical_staging = canonical_of(staging, "Cannot verify the company-removal staging folder: ");
  if (!canonical_staging) return fail(canonical_staging.error());
  // The canonical parent must be the data directory itself; a staging folder that resolves any
  // deeper or elsewhere is refused.
  if (canonical_staging->parent_path() != *canonical_data) {
    return fail("The company-removal staging folder is outside the Diesel data directory; no company data was changed.");
  }
  return std::optional<fs::path>(*canonical_staging);
}

Result<std::vector<std::string>> reconcile_unfinished_removals(const fs::path& data_dir,
                                                              const std::vector<WorkspaceEntity>& entries) {
  auto staging = ensure_removal_staging_dir(data_dir, false);
  if (!staging) return fail(staging.error());
  std::vector<std::string> notices;
  // Returns before the entities folder is resolved, so a missing entities folder is no error here
  // when there is nothing staged.
  if (!*staging) return notices;
  auto entities = resolve_entities_dir(data_dir);
  if (!entities) return fail(entities.error());
  auto names = staged_names(**staging);
  if (!names) return fail(names.error());

  for (const std::string& name : *names) {
    if (!tolvar::is_valid_utf8(name)) {
      return fail("An unfinished company-removal folder has a non-UTF-8 name; no staged data was changed.");
    }
    auto id = validate_entity_id(name);
    if (!id) return fail("An unfinished company-removal folder has an invalid company id; no staged data was changed.");
    // Validation trims white space, so a folder named "ent-5 " would pass as "ent-5". Comparing
    // with the raw name refuses it, because the name is used below both as a path and as the id to
    // look up.
    if (*id != name) {
      return fail("An unfinished company-removal folder has a non-canonical company id; no staged data was changed.");
    }
    const fs::path staged = **staging / name;
    auto staged_state = inspect_entry(staged);
    if (!staged_state) return fail("Cannot inspect an unfinished company removal: " + staged_state.error());
    if (*staged_state != EntryState::kRealDirectory) {
      return fail("An unfinished company-removal entry is not a regular directory; no staged data was changed.");
    }
    const fs::path live = *entities / name;
    auto live_state = inspect_entry(live);
    if (!live_state) {
      return fail("Cannot inspect the company folder while recovering an unfinished removal: " + live_state.error());
    }
    // Tested before the workspace lookup, so an existing live entry of whatever kind prevents both
    // the restore and the delete.
    if (*live_state != EntryState::kMissing) {
      notices.push_back("Tolvar found both the live and protected staged folders for company '" + name +
                        "'. Neither folder was changed; review the local data before removing this company again.");
      continue;
    }
    const bool listed =
        std::any_of(entries.begin(), entries.end(), [&](const WorkspaceEntity& e) { return e.id == name; });
    if (listed) {
      // A staged "ent-5" that is still listed moves back to entities/ent-5 in one rename, without
      // copying. Failure ends the run, since the workspace would otherwise list a company whose
      // folder is still in staging.
      if (std::rename(staged.c_str(), live.c_str()) != 0) {
        return fail("Cannot restore company '" + name + "' after an interrupted removal: " + std::strerror(errno));
      }
      notices.push_back("Tolvar restored company '" + name + "' after an interrupted removal. No company data was deleted.");
      continue;
    }
    std::error_code ec;
    // The workspace no longer lists this company, so its folder is leftover data. A failed delete
    // becomes a notice, not an error, and whatever stays in staging is met again on the next run.
    fs::remove_all(staged, ec);
    if (ec) {
      notices.push_back("Company '" + name + "' remains in a protected cleanup folder because local cleanup could not finish: " +
                        ec.message());
    } else {
      notices.push_back("Tolvar completed protected cleanup for company '" + name +
                        "', which was already removed after backup.");
    }
  }
  return notices;
}

}  // namespace fuelbook
