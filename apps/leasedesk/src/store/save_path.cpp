/*
 * Supplies the shared path checks with this program's allowed folders and refusal sentences. Both
 * entry points build the folder list anew and pass the same sentences, so checking a path and
 * writing to it follow the same rules.
 */
#include "store/save_path.h"

#include "native/save_targets.h"

#include <cstdlib>
#include <vector>

namespace leasedesk {
namespace fs = std::filesystem;

namespace {

const tolvar::SaveRefusals kRefusals{
    .not_absolute = "Refused to write: the path must be an absolute path inside your user folder.",
    .parent_segments = "Refused to write: the path may not contain \"..\" segments.",
    .no_parent = "Refused to write: the path has no parent directory.",
    .folder_missing = "Refused to write: the destination folder does not exist or is not accessible.",
    .outside = "Refused to write: the destination is outside your user and temporary folders.",
    .not_regular = "Refused to write: the destination is a link or not a regular file.",
    .cannot_write = "Cannot write file: {error}",
};

// The user folder (only the first of the two variables that is set counts) and the
// temporary folder, read afresh for every write.
std::vector<fs::path> allowed_folders() {
  std::vector<fs::path> folders;
  for (const char* name : {"USERPROFILE", "HOME"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset: with USERPROFILE empty and HOME set to /home/u, the user
    // folder is /home/u.
    if (value == nullptr || *value == '\0') continue;
    folders.emplace_back(value);
    break;
  }
  // The error-code overload does not throw; when there is no usable temporary folder, the list
  // simply goes without it.
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (!ec) folders.push_back(temp);
  return folders;
}

}  // namespace

tolvar::Result<fs::path> check_save_path(const fs::path& path) {
  return tolvar::check_path_within(path, allowed_folders(), kRefusals);
}

tolvar::Status write_file_in_allowed_folder(const fs::path& path, std::string_view bytes) {
  return tolvar::write_file_within(path, bytes, allowed_folders(), kRefusals);
}

}  // namespace leasedesk
