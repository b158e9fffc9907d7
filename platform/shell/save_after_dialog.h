#pragma once
// An export written where the user chooses in the program's native save dialog: the
// dialog, the check of the chosen path, then the program's own write.

#include "native/result.h"
#include "shell/context.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tolvar {

// Shows the dialog and waits for the user (on the calling worker thread). Answers
// the chosen path, or none when the user cancels. A choice that is empty, not an
// absolute path or without a file name fails with `invalid_path_text`; a dialog the
// program does not declare fails with the shell's sentence.
Result<std::optional<std::filesystem::path>> choose_save_path(shell::Context& ctx,
                                                              const shell::SaveDialogOptions& dialog,
                                                              std::string_view invalid_path_text);

// choose_save_path, then `write` at the chosen path. Answers the path written, none
// when the user cancelled (nothing is written), or the first error unchanged.
Result<std::optional<std::filesystem::path>> save_after_dialog(
    shell::Context& ctx, const shell::SaveDialogOptions& dialog, std::string_view invalid_path_text,
    const std::function<Status(const std::filesystem::path&)>& write);

}  // namespace tolvar
