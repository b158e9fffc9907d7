#pragma once
// Whether a folder can take new files, asked before a write that should be refused
// with the program's own sentence rather than the system's.

#include <filesystem>

namespace tolvar {

// True when `folder` lies on a file system mounted read-only, or when this process
// may not create files in it. A folder that cannot be reached is not called
// read-only: the write that follows names that failure itself.
bool folder_is_read_only(const std::filesystem::path& folder);

}  // namespace tolvar
