#pragma once
// The per-user folder where a program keeps its files: the roaming application-data
// folder joined with the program's identifier (e.g. "com.tolvar.leasedesk"). On
// Linux the roaming folder is $XDG_DATA_HOME, or ~/.local/share when that is unset.

#include "result.h"

#include <filesystem>
#include <string_view>

namespace tolvar {

// Resolves the folder and creates it (owner-only) with any missing parents on every
// call, so a folder deleted while the program runs comes back at the next command.
Result<std::filesystem::path> app_data_dir(std::string_view identifier);

// The roaming folder itself, without creating anything.
Result<std::filesystem::path> roaming_data_root();

}  // namespace tolvar
