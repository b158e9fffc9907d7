/*
 * The steps of loading and saving a state document that do not depend on its type; the templates
 * load_state and save_state call them in order and stop at the first failed status. Several steps
 * are switched by their sentence: an empty text turns the step off.
 */
#include "native/state_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

#include "native/file_write.h"
#include "native/read_only.h"

namespace tolvar {
namespace fs = std::filesystem;

// For /d/state.json the backup is /d/state.json.bak. The fallback name shapes just the two
// neighbours; the active path stays as given.
StatePaths state_paths_beside(const fs::path& active, std::string_view fallback_name) {
  std::string name = active.filename().string();
  if (name.empty() || !is_valid_utf8(name)) name = std::string(fallback_name);
  const fs::path folder = active.parent_path();
  return StatePaths{active, folder / (name + ".bak"), folder / (name + ".corrupt")};
}

namespace state_detail {

// stat follows links, so a link whose target is gone counts as absent.
std::optional<std::string> absence(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

// The same read-only error that a load passes over ends a save.
Status remove_stale_temp(const StatePaths& paths, const StateTexts& texts, Sweep when) {
  if (texts.cannot_remove_temp.empty()) return {};
  auto removed = remove_stale_temp_for(paths.active);
  if (removed) return {};
  // A load only reads: a leftover it cannot remove from a read-only folder is no obstacle.
  if (removed.error() == std::errc::read_only_file_system && when == Sweep::kBeforeLoad) return {};
  return fail(fill_text(texts.cannot_remove_temp,
                        {{"path", path_text(temp_path_for(paths.active))}, {"error", removed.error().message()}}));
}

Status refuse_read_only(const StatePaths& paths, const StateTexts& texts) {
  if (texts.read_only.empty()) return {};
  // A bare file name has no parent path, so the current folder is tested.
  const fs::path folder = paths.active.parent_path().empty() ? fs::path(".") : paths.active.parent_path();
  if (!folder_is_read_only(folder)) return {};
  return fail(fill_text(texts.read_only, {{"path", path_text(folder)}}));
}

Status create_folder(const StatePaths& paths, const StateTexts& texts) {
  if (texts.cannot_create_folder.empty() || paths.active.parent_path().empty()) return {};
  std::error_code ec;
  // A folder that already exists is no error.
  fs::create_directories(paths.active.parent_path(), ec);
  if (ec) return fail(fill_text(texts.cannot_create_folder, {{"error", ec.message()}}));
  return {};
}

Status keep_damaged_copy(const fs::path& active, const fs::path& copy, const StateTexts& texts) {
  std::error_code ec;
  // Overwrites the copy from an earlier recovery, so just the latest damaged file is kept; the
  // active file stays in place for the restore that follows.
  fs::copy_file(active, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail(fill_text(texts.cannot_keep_damaged, {{"error", ec.message()}}));
  return {};
}

std::string active_failure(const ReadFailure& failure, const StateTexts& texts) {
  const std::string& pattern =
      failure.kind == ReadFailure::Kind::kInvalid ? texts.active_invalid : texts.active_unreadable;
  return fill_text(pattern, {{"error", failure.text}});
}

}  // namespace state_detail
}  // namespace tolvar
