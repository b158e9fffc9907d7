#pragma once
// Reading a whole file into memory, for the stored files the native side reads back.

#include "native/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tolvar {

// The whole file as bytes; none when it does not exist. Any other failure to reach
// it (a folder in its place, no permission) is the system's message.
Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path);

}  // namespace tolvar
