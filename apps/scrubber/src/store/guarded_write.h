#pragma once
// The guarded write behind the program's write commands: the write guard, a backup
// of the last valid content for files in the private project folder, the atomic
// replacement through a ".tolvar-tmp-" sibling and the sweep of stale ones.

#include "native/folder_write.h"
#include "native/result.h"
#include "store/project_guard.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace scrubber {

// Temporary files: ".tolvar-tmp-" and six letters or digits; swept after an hour.
inline constexpr std::string_view kTempPrefix = ".tolvar-tmp-";
inline constexpr std::chrono::seconds kStaleTempAge{3600};

// The atomic replacement with the program's temporary names and sentences; `is_private`
// files are created readable by the owner only.
tolvar::FolderReplace scrubber_replace(bool is_private);

// Whether `bytes` are worth keeping as the last valid copy of a file named `name`:
// ".json" one JSON value; ".xlsx" a zip local header; anything else at least a byte.
bool is_valid_for_backup(std::string_view name, std::string_view bytes);

// Writes `bytes` to `path` (already split by the guard): refuses an existing entry
// unless `overwrite`, refuses a link at or below the guarded folder with the guard's
// sentence, creates the missing folders, sweeps stale temporary files of the file's
// folder (older than `now` less an hour), keeps the valid old content as ".bak" when
// `make_backup`, then replaces the file atomically. The error is one message, without
// the command's prefix.
tolvar::Status write_with_backup(const std::filesystem::path& path, const GuardedPath& where, std::string_view bytes,
                                 bool overwrite, bool make_backup,
                                 std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The guarded folder chain of `where`, opened without following links and created
// when `create`. The error is the guard's sentence for a link, else
// "Could not create folder: " and the system's description.
tolvar::Result<tolvar::OpenFolder> open_guarded_folder(const GuardedPath& where, bool create);

}  // namespace scrubber
