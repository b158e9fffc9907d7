#pragma once
// Writes to a path the caller names itself, without a save dialog: only into an
// existing folder inside the user's folder or the temporary folder, and only to a
// regular file (or a new one). Every refusal begins "Refused to write: ". The checks
// and the write are the shared ones (native/save_targets.h) with these folders.

#include "native/result.h"

#include <filesystem>
#include <string_view>

namespace leasedesk {

// Checks the path and answers its parent folder in canonical form (links resolved).
// In order: absolute; no ".." component; a parent folder; that folder exists; it
// lies in (or is) the user folder ($USERPROFILE, else $HOME) or the temporary folder,
// compared component by component.
tolvar::Result<std::filesystem::path> check_save_path(const std::filesystem::path& path);

// check_save_path, then writes the bytes as given (no byte-order mark, no temporary
// file), replacing an existing regular file. The file is opened relative to the
// checked folder without following a link, and refused when it is a link or anything
// but a regular file, so a link can never carry the write outside the allowed
// folders. Write failures: "Cannot write file: …".
tolvar::Status write_file_in_allowed_folder(const std::filesystem::path& path, std::string_view bytes);

}  // namespace leasedesk
