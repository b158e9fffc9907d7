#pragma once
// A file of the program's own in its app data folder (the roaming folder joined with
// the identifier, or the test host's --data-dir).

#include "native/result.h"
#include "shell/context.h"

#include <filesystem>
#include <string_view>

namespace tolvar {

// The app data folder, created with any missing parents, joined with `file_name`.
// The errors are the context's: "Cannot resolve app data directory: …" or "Cannot
// create app data directory: …". Nothing is created but the folder.
Result<std::filesystem::path> app_data_file(const shell::Context& ctx, std::string_view file_name);

}  // namespace tolvar
