#pragma once
// Company ids and the folders fuelbook keeps under its data directory: `entities`
// with one folder per company, and a company's `evidence` folder. A folder counts
// only as a real directory (its own entry, links not followed) that lies inside the
// data directory; nothing is read or written through a link.

#include "native/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fuelbook {

inline constexpr std::string_view kEntitiesFolder = "entities";
inline constexpr std::string_view kEvidenceFolder = "evidence";
inline constexpr std::size_t kMaxEntityIdLength = 128;

// The id without the Unicode white space at its ends: 1 to 128 characters of
// A-Z, a-z, 0-9, "-" and "_". "Company id is required." / "Invalid company id.".
tolvar::Result<std::string> validate_entity_id(std::string_view text);

// Whether `inner`'s components begin with all of `outer`'s (both canonical paths).
bool lies_within(const std::filesystem::path& outer, const std::filesystem::path& inner);

// The canonical path, or `failure_prefix` followed by the system's message.
tolvar::Result<std::filesystem::path> canonical_of(const std::filesystem::path& path, std::string_view failure_prefix);

// What an entry is, read without following a link.
enum class EntryState { kMissing, kRealDirectory, kOther };
// The system's message when the entry cannot be inspected for another reason.
tolvar::Result<EntryState> inspect_entry(const std::filesystem::path& path);

// data directory / entities, when it is a real directory whose canonical parent is
// the canonical data directory. Missing counts as a failure to inspect.
tolvar::Result<std::filesystem::path> resolve_entities_dir(const std::filesystem::path& data_dir);

// data directory / entities / trimmed id, when the id is valid, entities resolves,
// and the company folder is a real directory whose canonical path lies inside the
// canonical data directory.
tolvar::Result<std::filesystem::path> resolve_company_dir(const std::filesystem::path& data_dir, std::string_view id);

// A real-directory check of `path` that creates it (one level) when it is missing:
// the company's managed evidence folder.
tolvar::Status ensure_evidence_dir(const std::filesystem::path& path);

}  // namespace fuelbook
