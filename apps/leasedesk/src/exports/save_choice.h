#pragma once
// The native save dialog as the export and archive commands use it: a chosen file
// path, none when the user cancels, or a refusal when the choice is not a usable path.

#include "native/result.h"
#include "shell/context.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace leasedesk {

struct SaveChoice {
  std::string title;
  std::string proposed_name;
  std::string filter_name;  // the one filter, for ".csv" files
};

// Shows the dialog and waits for the user (on the calling worker thread). A choice
// that is empty or not an absolute path fails with `invalid_path_message`; a dialog
// the program cannot show fails with the shell's sentence.
tolvar::Result<std::optional<std::filesystem::path>> choose_save_path(tolvar::shell::Context& ctx,
                                                                      const SaveChoice& choice,
                                                                      std::string_view invalid_path_message);

// The path as text for the page: bytes that are not valid UTF-8 are replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace leasedesk
