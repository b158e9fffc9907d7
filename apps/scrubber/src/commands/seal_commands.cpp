/*
 * Links a SealGathering, which holds the pieces under an identifier, to seal_and_write, which
 * produces the file. The target path and overwrite choice are stored at seal_open, so later calls
 * need only the identifier, and the passphrase arrives with the last one.
 */
#include "commands/seal_commands.h"

#include "commands/file_commands.h"
#include "native/path_check.h"
#include "store/project_guard.h"

#include <filesystem>
#include <system_error>

namespace scrubber {
namespace fs = std::filesystem;
using tolvar::fail;

tolvar::Result<std::string> seal_open(SealGathering& gathering, const std::string& path, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  if (!is_writable_project_path(path)) return fail(std::string(kOutsideProject));
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing too. A lookup that
  // fails counts as no entry here.
  if (!overwrite && fs::exists(fs::symlink_status(path, ec))) {
    return fail("Could not write file: File already exists: " + path);
  }
  return gathering.open(SealTarget{path, overwrite});
}

tolvar::Status seal_append(SealGathering& gathering, const std::string& id, std::string_view piece) {
  return gathering.append(id, piece);
}

tolvar::Status seal_finish(SealGathering& gathering, const std::string& id, std::string_view passphrase) {
  auto whole = gathering.finish(id);
  if (!whole) return fail(whole.error());
  return seal_and_write(whole->target.path, passphrase, whole->text, whole->target.overwrite);
}

void seal_give_up(SealGathering& gathering, const std::string& id) { gathering.give_up(id); }

}  // namespace scrubber
