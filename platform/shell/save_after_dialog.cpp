/*
 * Asks the user for a save path, checks it and hands it to the caller's write, keeping three
 * outcomes apart throughout: an error, a success without a path after a cancel, and a success with
 * the path.
 */
#include "shell/save_after_dialog.h"

namespace tolvar {

Result<std::optional<std::filesystem::path>> choose_save_path(shell::Context& ctx,
                                                              const shell::SaveDialogOptions& dialog,
                                                              std::string_view invalid_path_text) {
  auto chosen = ctx.save_dialog(dialog);
  if (!chosen) return fail(chosen.error());
  if (!*chosen) return std::optional<std::filesystem::path>();
  const std::filesystem::path& path = **chosen;
  if (path.empty() || !path.is_absolute() || !path.has_filename()) return fail(std::string(invalid_path_text));
  return std::optional<std::filesystem::path>(path);
}

Result<std::optional<std::filesystem::path>> save_after_dialog(
    shell::Context& ctx, const shell::SaveDialogOptions& dialog, std::string_view invalid_path_text,
    const std::function<Status(const std::filesystem::path&)>& write) {
  auto chosen = choose_save_path(ctx, dialog, invalid_path_text);
  // The first test catches an error, the second a cancel; either way write never runs.
  if (!chosen || !*chosen) return chosen;
  if (auto written = write(**chosen); !written) return fail(written.error());
  return chosen;
}

}  // namespace tolvar
