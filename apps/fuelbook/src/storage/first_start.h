#pragma once
// The first start: no `workspace.json` yet. A new workspace with one company is
// built; an older one-company `document.json` (or only its backup) in the data
// directory becomes that company's document. A half-done company removal refuses
// the start, since there is no workspace to finish it against.

#include "native/clock.h"
#include "native/result.h"
#include "storage/workspace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fuelbook {

inline constexpr std::string_view kRemovalStagingFolder = "retention-delete-staging";
inline constexpr std::string_view kLegacyDocument = "document.json";
inline constexpr std::string_view kMigratedSuffix = "migrated";

struct FirstStart {
  DieselWorkspace workspace;
  std::optional<std::string> notice;
  bool migrated_legacy = false;
};

// Fails when the company-removal staging folder holds an entry; nothing is created.
tolvar::Status refuse_unfinished_removals(const std::filesystem::path& data_dir);

// The older document's business name, trimmed; empty when it has none.
std::string legacy_business_name(const tolvar::Json& document);

// Builds and writes the first workspace (under the storage lock). The company's
// document is written before the workspace, and the older file is renamed to
// `document.json.migrated` only once the workspace is on disk: a failed workspace
// write removes the company folder it made and leaves the older file where it was,
// so the next start moves it again into exactly one company.
tolvar::Result<FirstStart> first_start(const std::filesystem::path& data_dir, const tolvar::Clock& clock);

}  // namespace fuelbook
