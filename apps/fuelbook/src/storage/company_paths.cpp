/*
 * Validates company ids and turns them into folder paths that have been checked on disk. An id is
 * trimmed and checked first, then the entities folder, then the company folder beneath it, so text
 * that is not a valid id does not become a path component. Each folder passes two tests: its own
 * entry must be a real directory, and its canonical path must sit inside the canonical data
 * directory. The functions return error text ready to show, and evidence folder creation is the
 * one step here that writes to disk.
 */
#include "storage/company_paths.h"

#include "native/no_follow_files.h"
#include "native/white_space.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;
using tolvar::Status;

namespace {

bool is_id_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// Compares whole components, not characters, so "/data/ab" is not taken to lie within "/data/a":
// the last components "ab" and "a" differ. Equal paths count as within, and an inner path that
// runs out first does not. Both paths must be canonical, since ".." is compared here as an
// ordinary component.
bool lies_within(const fs::path& outer, const fs::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

Result<fs::path> canonical_of(const fs::path& path, std::string_view failure_prefix) {
  std::error_code ec;
  fs::path canonical = fs::canonical(path, ec);
  if (ec) return fail(std::string(failure_prefix) + ec.message());
  return canonical;
}

Result<std::string> validate_entity_id(std::string_view text) {
  std::string id = tolvar::trim_unicode_white_space(text);
  if (id.empty()) return fail("Company id is required.");
  // The length is measured after trimming, so surrounding white space does not count towards the
  // limit.
  if (id.size() > kMaxEntityIdLength) return fail("Invalid company id.");
  for (char c : id) {
    if (!is_id_character(c)) return fail("Invalid company id.");
  }
  return id;
}

Result<EntryState> inspect_entry(const fs::path& path) {
  auto facts = tolvar::path_facts(path);
  if (!facts) return fail(std::move(facts).error());
  if (facts->kind == tolvar::EntryKind::kMissing) return EntryState::kMissing;
  return facts->kind == tolvar::EntryKind::kFolder ? EntryState::kRealDirectory : EntryState::kOther;
}

Result<fs::path> resolve_entities_dir(const fs::path& data_dir) {
  const fs::path entities = data_dir / kEntitiesFolder;
  auto state = inspect_entry(entities);
  if (!state) return fail("Cannot inspect the Diesel entities folder: " + state.error());
  // A missing entry is a successful inspection with no error of its own, so the system's ENOENT
  // wording is supplied here.
  if (*state == EntryState::kMissing) return fail("Cannot inspect the Diesel entities folder: " + std::string(std::strerror(ENOENT)));
  if (*state != EntryState::kRealDirectory) {
    return fail("The Diesel entities folder is not a regular directory; no company data was changed.");
  }
  auto canonical_data = canonical_of(data_dir, "Cannot verify the Diesel data directory: ");
  if (!canonical_data) return fail(canonical_data.error());
  auto canonical_entities = canonical_of(entities, "Cannot verify the Diesel entities folder: ");
  if (!canonical_entities) return fail(canonical_entities.error());
  // The parent must equal the data directory exactly, which is stricter than the containment test
  // used for a company folder.
  if (canonical_entities->parent_path() != *canonical_data) {
    return fail("The Diesel entities folder is outside the Diesel data directory; no data was changed.");
  }
  return entities;
}

Result<fs::path> resolve_company_dir(const fs::path& data_dir, std::string_view id_text) {
  auto id = validate_entity_id(id_text);
  if (!id) return fail(id.error());
  auto entities = resolve_entities_dir(data_dir);
  if (!entities) return entities;
  // Joining is sound because a valid id holds no separator and no dot, so it adds exactly one
  // component and cannot be "..".
  const fs::path company = *entities / *id;
  auto state = inspect_entry(company);
  if (!state) return fail("Cannot inspect the company folder: " + state.error());
  if (*state == EntryState::kMissing) return fail("Cannot inspect the company folder: " + std::string(std::strerror(ENOENT)));
  if (*state != EntryState::kRealDirectory) {
    return fail("The company folder is not a regular directory; no company data was changed.");
  }
  auto canonical_data = canonical_of(data_dir, "Cannot verify the Diesel data directory: ");
  if (!canonical_data) return fail(canonical_data.error());
  auto canonical_company = canonical_of(company, "Cannot verify the company folder: ");
  if (!canonical_company) return fail(canonical_company.error());
  if (!lies_within(*canonical_data, *canonical_company)) {
    return fail("The company folder is outside the Diesel data directory; no data was changed.");
  }
  return company;
}

Status ensure_evidence_dir(const fs::path& path) {
  static constexpr std::string_view kNotDirectory =
      "The managed evidence folder is not a regular directory; no PDF was copied.";
  auto state = inspect_entry(path);
  if (!state) return fail("Cannot inspect the managed evidence folder: " + state.error());
  if (*state == EntryState::kRealDirectory) return {};
  if (*state == EntryState::kOther) return fail(std::string(kNotDirectory));
  std::error_code made;
  fs::create_directory(path, made);
  // An "already exists" error is tolerated because something else may have created the entry since
  // the first inspection. The second inspection then decides whether it is a real directory.
  if (made && made != std::errc::file_exists) return fail("Cannot create the managed evidence folder: " + made.message());
  auto again = inspect_entry(path);
  if (!again) return fail("Cannot inspect the managed evidence folder: " + again.error());
  if (*again != EntryState::kRealDirectory) return fail(std::string(kNotDirectory));
  return {};
}

}  // namespace fuelbook
