/*
 * Runs the save dialog with one csv filter and sorts its answer into three outcomes: a failure, a
 * success holding no path after a cancel, or a checked path.
 */
#include "exports/save_choice.h"

#include "store/store_files.h"

namespace leasedesk {

tolvar::Result<std::optional<std::filesystem::path>> choose_save_path(tolvar::shell::Context& ctx,
                                                                      const SaveChoice& choice,
                                                                      std::string_view invalid_path_message) {
  auto chosen = ctx.save_dialog({choice.title, choice.proposed_name, {{choice.filter_name, {"csv"}}}});
  if (!chosen) return tolvar::fail(chosen.error());
  if (!*chosen) return std::optional<std::filesystem::path>();
  const std::filesystem::path& path = **chosen;
  // A path ending in a separator, such as /exports/, has no file name and is refused too.
  if (path.empty() || !path.is_absolute() || !path.has_filename()) {
    return tolvar::fail(std::string(invalid_path_message));
  }
  return std::optional<std::filesystem::path>(path);
}

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.string()); }

}  // namespace leasedesk
